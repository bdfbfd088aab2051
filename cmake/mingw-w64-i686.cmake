# cmake/mingw-w64-i686.cmake — toolchain for the 32-bit Windows haldorn.exe (tests run under wine).
set(HALDORN_MINGW_ARCH i686)
set(HALDORN_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/MinGWToolchain.cmake)
