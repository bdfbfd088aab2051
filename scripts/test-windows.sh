#!/usr/bin/env bash
# Builds the 64-bit and the 32-bit Windows haldorn.exe with MinGW-w64 and tests them under Wine: every
# unit test of both builds through CTest, and the protocol sessions through the relay, compared with
# the Linux build (build/). Run by scripts/test.sh after the Linux tests; can also run on its own.
#   test-windows.sh [64|32]...   (default: both); CTest's results go to build-winNN/test-results.xml
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" run test
jobs="$(nproc)"
words=("$@")
[ ${#words[@]} -eq 0 ] && words=(64 32)
for bits in "${words[@]}"; do
    case "$bits" in 64|32) ;; *) echo "test-windows.sh: 64 or 32, not '$bits'" >&2; exit 2 ;; esac
done

# The Linux build that the sessions and benches are compared with.
"$top/scripts/build.sh" "$top/build"

# A Wine prefix of our own. A crash must fail (not end in the debugger with status 0), and the prefix
# needs neither .NET nor the HTML engine. The wineserver is kept running and Wine's services are
# started once here, with no pipe of ours open, or CTest would wait on them after the last test.
# The cross builds need Wine too: they run the book maker to fill their run folders.
export WINEPREFIX="$top/build-wine/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true   # one left running by an earlier run of this script, in our prefix
wineserver -p
trap 'wineserver -k || true' EXIT
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1

for bits in "${words[@]}"; do
    toolchain="$top/cmake/mingw-w64-x86_64.cmake"
    loader=/usr/lib/wine/wine64
    if [ "$bits" = 32 ]; then
        toolchain="$top/cmake/mingw-w64-i686.cmake"
        loader=/usr/lib/wine/wine
    fi
    "$top/scripts/build.sh" "$top/build-win$bits" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DHALDORN_LINUX_BUILD="$top/build"
    echo "== Windows $bits-bit build under Wine"
    rm -f "$top/build-win$bits/test-results.xml"
    # On a busy host Wine now and then fails to start a program or crashes it at exit, whatever the program
    # does: a test that fails is run once more, and a run that could not even list a program's tests is
    # made once more; the stage fails only when the failure comes back.
    wine_ctest() {
        (cd "$top/build-win$bits" &&
            ctest --output-on-failure --no-tests=error -j "$jobs" --repeat until-pass:2 \
                --output-junit "$top/build-win$bits/test-results.xml")
    }
    wine_ctest || { echo "== Windows $bits-bit: the run failed; once more"; wine_ctest; }
    # What the probing library's Windows mutex costs under Wine (a figure, not a test).
    wine_ns=$("$loader" "$top/build-win$bits/bench/tbprobe.exe" 'Z:\usr\share\gaviotatb\gtb4' 2000 |
        tr -d '\r' | sed -n 's/^ns per probe //p')
    echo "Gaviota probe from the cache: ${wine_ns:-?} ns under Wine ($bits-bit)"
done
linux_ns=$("$top/build/bench/tbprobe" /usr/share/gaviotatb/gtb4 200000 | sed -n 's/^ns per probe //p')
echo "Gaviota probe from the cache: ${linux_ns:-?} ns on Linux"
echo "Windows tests passed (${words[*]}-bit)."
