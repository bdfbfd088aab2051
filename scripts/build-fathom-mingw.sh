#!/usr/bin/env bash
# Builds the Syzygy probing library (fathom) for one Windows target from Debian's fathom source package:
#   scripts/build-fathom-mingw.sh <x86_64|i686> <prefix>
# leaves <prefix>/include/tbprobe.h, tbconfig.h and <prefix>/lib/libfathom.a. The original tarball is
# fetched with apt-get into <prefix>/source and checked against the package's .dsc (fetch-debian-source.sh);
# it is never kept in the repository. It is compiled as Debian compiles it (one thread, no popcount
# instruction), with one difference: its set-up call tb_init is renamed fathom_tb_init, since the Gaviota
# library, linked into the same program, has a tb_init of its own.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
arch="${1:?target: x86_64 or i686}"
prefix="${2:?install prefix}"
case "$arch" in
    x86_64 | i686) ;;
    *) echo "unknown target $arch" >&2; exit 2 ;;
esac
cc="$arch-w64-mingw32-gcc-posix"
ar="$arch-w64-mingw32-ar"
[ -f "$prefix/lib/libfathom.a" ] && [ -f "$prefix/include/tbprobe.h" ] && exit 0

bash "$here/fetch-debian-source.sh" fathom "$prefix/source"
cd "$prefix/source/tree"
"$cc" -std=gnu99 -O2 -DNDEBUG -DTB_NO_THREADS -DTB_NO_HW_POP_COUNT -Dtb_init=fathom_tb_init -Isrc \
    -c src/tbprobe.c -o tbprobe.o
mkdir -p "$prefix/lib" "$prefix/include"
rm -f "$prefix/lib/libfathom.a"
"$ar" rcs "$prefix/lib/libfathom.a" tbprobe.o
cp src/tbprobe.h src/tbconfig.h "$prefix/include/"
echo "Syzygy probing library for $arch: $prefix/lib/libfathom.a"
