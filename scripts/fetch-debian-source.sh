#!/usr/bin/env bash
# Fetches the original tarball of one of Debian's source packages and unpacks it:
#   scripts/fetch-debian-source.sh <source package> <folder>
# leaves the unpacked sources in <folder>/tree. The tarball is fetched with apt-get into <folder>, checked
# against the checksum in the package's .dsc and never kept in the repository.
set -euo pipefail
package="${1:?source package}"
folder="${2:?folder}"
mkdir -p "$folder"
cd "$folder"

# apt-get source needs a deb-src line for Debian's own archive.
have_deb_src() { grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; }
fetch_source() { apt-get source --download-only "$package" >fetch.log 2>&1 || true; }
orig() { ls "${package}"_*.orig.tar.* 2>/dev/null | head -n 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ -z "$(orig)" ]; then
    if ! have_deb_src; then
        suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
        printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$suite" | $sudo tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
        $sudo apt-get update -qq
    fi
    fetch_source
    # A fresh deb-src line may still lack its index.
    if [ -z "$(orig)" ]; then
        $sudo apt-get update -qq
        fetch_source
    fi
fi
tarball="$(orig)"
dsc="$(ls "${package}"_*.dsc 2>/dev/null | head -n 1)"
if [ -z "$tarball" ] || [ -z "$dsc" ]; then
    echo "could not fetch the $package source package (see $folder/fetch.log)" >&2
    exit 1
fi
# apt checks the .dsc against the signed archive index; the tarball is checked against the .dsc here.
want=$(awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f && $3=="'"$tarball"'"{print $1}' "$dsc")
got=$(sha256sum "$tarball" | cut -d' ' -f1)
if [ -z "$want" ] || [ "$want" != "$got" ]; then
    echo "checksum of $tarball does not match $dsc" >&2
    exit 1
fi

rm -rf tree && mkdir tree && tar -xf "$tarball" -C tree --strip-components=1
