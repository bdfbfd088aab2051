# cmake/WindowsCross.cmake — what a cross build for Windows brings itself: static libraries only, the
# Gaviota and Syzygy probing libraries built from Debian's gaviotatb and fathom source packages, and
# GoogleTest built from Debian's googletest sources (Debian ships none of them for MinGW).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(HALDORN_GAVIOTA_PREFIX ${CMAKE_BINARY_DIR}/gaviota)
if(NOT EXISTS ${HALDORN_GAVIOTA_PREFIX}/lib/libgaviotatb.a)
    message(STATUS "Building the Gaviota probing library for ${CMAKE_SYSTEM_PROCESSOR}")
    execute_process(
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/build-gaviota-mingw.sh
                ${CMAKE_SYSTEM_PROCESSOR} ${HALDORN_GAVIOTA_PREFIX}
        RESULT_VARIABLE gaviota_result)
    if(NOT gaviota_result EQUAL 0)
        message(FATAL_ERROR "Building the Gaviota probing library failed")
    endif()
endif()
set(GAVIOTA_INCLUDE_DIR ${HALDORN_GAVIOTA_PREFIX}/include CACHE PATH "Gaviota header" FORCE)
set(GAVIOTA_LIBRARY ${HALDORN_GAVIOTA_PREFIX}/lib/libgaviotatb.a CACHE FILEPATH "Gaviota library" FORCE)

set(HALDORN_FATHOM_PREFIX ${CMAKE_BINARY_DIR}/fathom)
if(NOT EXISTS ${HALDORN_FATHOM_PREFIX}/lib/libfathom.a)
    message(STATUS "Building the Syzygy probing library for ${CMAKE_SYSTEM_PROCESSOR}")
    execute_process(
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/build-fathom-mingw.sh
                ${CMAKE_SYSTEM_PROCESSOR} ${HALDORN_FATHOM_PREFIX}
        RESULT_VARIABLE fathom_result)
    if(NOT fathom_result EQUAL 0)
        message(FATAL_ERROR "Building the Syzygy probing library failed")
    endif()
endif()
set(FATHOM_INCLUDE_DIR ${HALDORN_FATHOM_PREFIX}/include CACHE PATH "Syzygy header" FORCE)
set(FATHOM_LIBRARY ${HALDORN_FATHOM_PREFIX}/lib/libfathom.a CACHE FILEPATH "Syzygy library" FORCE)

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
