#!/usr/bin/env bash
# Builds the Gaviota probing library for one Windows target from Debian's gaviotatb source package:
#   scripts/build-gaviota-mingw.sh <x86_64|i686> <prefix>
# leaves <prefix>/include/gtb-probe.h and <prefix>/lib/libgaviotatb.a. The original tarball is fetched
# with apt-get into <prefix>/source and checked against the package's .dsc (fetch-debian-source.sh); it is
# never kept in the repository. zlib is Debian's libz-mingw-w64-dev (the tarball carries none of its own).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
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

bash "$here/fetch-debian-source.sh" gaviotatb "$prefix/source"
cd "$prefix/source/tree"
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
