# cmake/WindowsCross.cmake — what a cross build for Windows brings itself: static libraries only, the
# Gaviota and Syzygy probing libraries built from Debian's gaviotatb and fathom source packages, and
# GoogleTest built from Debian's googletest sources (Debian ships none of them for MinGW).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# The board's occupancy sets are built with SSE2 compares, which the 32-bit compiler does not assume on
# its own (every x86 processor since 2003 has them, and Windows 8 and later require them); floating
# point stays on the x87 unit as before.
# Windows promises a 32-bit function only a 4-byte aligned stack, so by default every function that keeps
# an SSE2 or 8-byte value on its stack realigns it and gives up a register to the frame: the search, the
# generator, make/unmake and the evaluation all did (9 % of the instructions). The code keeps the stack
# 16-byte aligned at every call, and the host enters it aligned: main is realigned by the compiler, and a
# helper thread's start realigns it itself (HOST_ENTRY).
# MinGW's compiler also turns on stack realignment by default whenever SSE is on, which forbids it to carry
# 64-bit set arithmetic in vector registers (its scalar-to-vector pass): the sets then live in pairs of general
# registers and spill, 7 % more instructions and 18 % more memory accesses in the search. With the incoming
# alignment assumed above nothing needs realigning, so the default is turned off (-mno-stackrealign); the
# functions that realign are the same ones as before (the C runtime's start, main and the thread wrapper).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options(-msse2 -mincoming-stack-boundary=4 -mno-stackrealign)
endif()

# Builds one probing library with its script from Debian's source package, once per build folder.
function(haldorn_cross_library name script library)
    set(prefix ${CMAKE_BINARY_DIR}/${name})
    if(NOT EXISTS ${prefix}/lib/${library})
        message(STATUS "Building ${name} for ${CMAKE_SYSTEM_PROCESSOR}")
        execute_process(
            COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/${script} ${CMAKE_SYSTEM_PROCESSOR} ${prefix}
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Building ${name} failed")
        endif()
    endif()
endfunction()

haldorn_cross_library(gaviota build-gaviota-mingw.sh libgaviotatb.a)
set(GAVIOTA_INCLUDE_DIR ${CMAKE_BINARY_DIR}/gaviota/include CACHE PATH "Gaviota header" FORCE)
set(GAVIOTA_LIBRARY ${CMAKE_BINARY_DIR}/gaviota/lib/libgaviotatb.a CACHE FILEPATH "Gaviota library" FORCE)

haldorn_cross_library(fathom build-fathom-mingw.sh libfathom.a)
set(FATHOM_INCLUDE_DIR ${CMAKE_BINARY_DIR}/fathom/include CACHE PATH "Syzygy header" FORCE)
set(FATHOM_LIBRARY ${CMAKE_BINARY_DIR}/fathom/lib/libfathom.a CACHE FILEPATH "Syzygy library" FORCE)

if(HALDORN_TESTS)
    set(HALDORN_GTEST_SOURCE /usr/src/googletest CACHE PATH "Debian's googletest sources")
    if(NOT EXISTS ${HALDORN_GTEST_SOURCE}/googletest/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest sources not found in ${HALDORN_GTEST_SOURCE} (install googletest)")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${HALDORN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    # List the tests when CTest runs, under Wine, rather than while building.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
