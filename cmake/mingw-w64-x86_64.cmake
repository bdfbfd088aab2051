# cmake/mingw-w64-x86_64.cmake — toolchain for the 64-bit Windows haldorn.exe (tests run under wine64).
set(HALDORN_MINGW_ARCH x86_64)
set(HALDORN_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/MinGWToolchain.cmake)
