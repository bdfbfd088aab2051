#!/usr/bin/env bash
# Installs from Debian what Haldorn needs, by purpose: the package lists of scripts/packages/<set>/.
#   setup.sh [SET...]   run: building and running the engine; test: what testing adds (default: both)
# Every *.txt of a set lists packages (any number a line, # starts a comment); a *.arch file names a
# foreign architecture those packages need. A new dependency goes into a list of the right set.
# Idempotent: packages already present are left alone, and apt is not touched when nothing is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=(run test)

lists=()
arches=()
for set in "${sets[@]}"; do
    [ -d "$here/packages/$set" ] || { echo "setup.sh: no package set '$set' in $here/packages" >&2; exit 2; }
    for file in "$here/packages/$set"/*.txt; do [ -e "$file" ] && lists+=("$file"); done
    for file in "$here/packages/$set"/*.arch; do [ -e "$file" ] && arches+=("$file"); done
done

wanted=$(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=""
for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Some lists need a foreign architecture (the 32-bit Windows runtime under Wine).
if [ ${#arches[@]} -gt 0 ]; then
    for arch in $(cat "${arches[@]}" | sed 's/#.*//'); do
        dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
    done
fi
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
