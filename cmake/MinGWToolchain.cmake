# cmake/MinGWToolchain.cmake — the part both Windows toolchains share: Debian's MinGW-w64 compilers with
# posix threads, static linking (no DLL beyond Windows' own) and Wine to run what the build made.
# The including file sets HALDORN_MINGW_ARCH (x86_64 or i686) and HALDORN_WINE_LOADER.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${HALDORN_MINGW_ARCH})
set(HALDORN_MINGW_TRIPLE ${HALDORN_MINGW_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${HALDORN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HALDORN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HALDORN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HALDORN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# CTest (and test discovery) run the test programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${HALDORN_WINE_LOADER})
