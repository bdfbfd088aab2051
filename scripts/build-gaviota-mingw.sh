#!/usr/bin/env bash
# Builds the Gaviota probing library for one Windows target from Debian's gaviotatb source package:
#   scripts/build-gaviota-mingw.sh <x86_64|i686> <prefix>
# leaves <prefix>/include/gtb-probe.h and <prefix>/lib/libgaviotatb.a. The original tarball is fetched
# with apt-get into <prefix>/source, checked against the checksum in the package's .dsc and never kept
# in the repository. zlib is Debian's libz-mingw-w64-dev (the tarball carries none of its own).
set -euo pipefail
arch="${1:?target: x86_64 or i686}"
prefix="${2:?install prefix}"
case "$arch" in
    x86_64) defines="-DMINGW -D_int64=__int64" ;;  # lzf spells the 64-bit type the MSVC way
    i686) defines="-DMINGW" ;;
    *) echo "unknown target $arch" >&2; exit 2 ;;
esac
cc="$arch-w64-mingw32-gcc-posix"
ar="$arch-w64-mingw32-ar"
[ -f "$prefix/lib/libgaviotatb.a" ] && [ -f "$prefix/include/gtb-probe.h" ] && exit 0

mkdir -p "$prefix/source"
cd "$prefix/source"

# apt-get source needs a deb-src line for Debian's own archive.
have_deb_src() { grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; }
fetch_source() { apt-get source --download-only gaviotatb >fetch.log 2>&1 || true; }
orig() { ls gaviotatb_*.orig.tar.* 2>/dev/null | head -n 1; }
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
dsc="$(ls gaviotatb_*.dsc 2>/dev/null | head -n 1)"
if [ -z "$tarball" ] || [ -z "$dsc" ]; then
    echo "could not fetch the gaviotatb source package (see $prefix/source/fetch.log)" >&2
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
cd tree
sources="gtb-probe.c gtb-dec.c gtb-att.c sysport/sysport.c compression/wrap.c compression/huffman/hzip.c
    compression/lzma/LzmaEnc.c compression/lzma/LzmaDec.c compression/lzma/Alloc.c compression/lzma/LzFind.c
    compression/lzma/Lzma86Enc.c compression/lzma/Lzma86Dec.c compression/lzma/Bra86.c
    compression/liblzf/lzf_c.c compression/liblzf/lzf_d.c"
includes="-Isysport -Icompression -Icompression/liblzf -Icompression/lzma -Icompression/huffman"
objects=""
for src in $sources; do
    obj="$(echo "$src" | tr '/' '_' | sed 's/\.c$/.o/')"
    # shellcheck disable=SC2086
    "$cc" -O2 -DNDEBUG $defines $includes -c "$src" -o "$obj" &
    objects="$objects $obj"
done
wait
for obj in $objects; do [ -f "$obj" ] || { echo "compiling the Gaviota library failed" >&2; exit 1; }; done
mkdir -p "$prefix/lib" "$prefix/include"
rm -f "$prefix/lib/libgaviotatb.a"
# shellcheck disable=SC2086
"$ar" rcs "$prefix/lib/libgaviotatb.a" $objects
cp gtb-probe.h "$prefix/include/"
echo "Gaviota probing library for $arch: $prefix/lib/libgaviotatb.a"
