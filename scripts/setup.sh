#!/usr/bin/env bash
# Installs from Debian what building and testing Haldorn need: the package lists in scripts/packages/.
# Idempotent: packages already present are left alone, and apt is not touched when nothing is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

wanted=$(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=""
for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Some lists need a foreign architecture (the 32-bit Windows runtime under Wine).
for arch in $(cat "$here"/packages/*.arch 2>/dev/null | sed 's/#.*//'); do
    dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
