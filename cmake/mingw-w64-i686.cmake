# cmake/mingw-w64-i686.cmake — toolchain for the 32-bit Windows haldorn.exe (tests run under wine).
set(HALDORN_MINGW_ARCH i686)
set(HALDORN_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/MinGWToolchain.cmake)
# The board's occupancy sets are built with SSE2 compares (every x86 processor since 2003 has them, and
# Windows 8 and later require them); floating point stays on the x87 unit as before.
set(CMAKE_CXX_FLAGS_INIT "-msse2")
