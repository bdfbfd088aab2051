# tests/shell/shell-includes.cmake — only the shell may include the shell's headers: the subsystems below it
# (and the tools) must build without it. Included by the test rules, this file registers the check; run with
# cmake -DTOP=<source tree> -P, it is the check: it names every include of a shell header in TOP's src/ (outside
# src/shell) and tools/, and fails when there is one.
if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE sources "${TOP}/src/*.h" "${TOP}/src/*.cpp" "${TOP}/tools/*.h" "${TOP}/tools/*.cpp")
    if(NOT sources)
        message(FATAL_ERROR "no sources under ${TOP}")
    endif()
    set(found "")
    foreach(source ${sources})
        file(RELATIVE_PATH name "${TOP}" "${source}")
        if(name MATCHES "^src/shell/")
            continue()
        endif()
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*/)?[Ss]hell/")
        foreach(line ${lines})
            string(APPEND found "  ${name}: ${line}\n")
        endforeach()
    endforeach()
    if(found)
        message(FATAL_ERROR "shell headers included outside src/shell:\n${found}")
    endif()
    return()
endif()

add_test(NAME shell_includes
    COMMAND ${CMAKE_COMMAND} -DTOP=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})

# The check must see a planted include: a small tree in the build folder whose search includes the shell.
set(HALDORN_PLANT_DIR ${CMAKE_BINARY_DIR}/shell-includes-plant)
file(WRITE ${HALDORN_PLANT_DIR}/src/shell/Shell.h "#pragma once\n")
file(WRITE ${HALDORN_PLANT_DIR}/src/shell/Input.cpp "#include \"shell/Shell.h\"\n")
file(WRITE ${HALDORN_PLANT_DIR}/src/search/Planted.cpp "#include \"search/Search.h\"\n#include \"shell/Shell.h\"\n")
add_test(NAME shell_includes_planted
    COMMAND ${CMAKE_COMMAND} -DTOP=${HALDORN_PLANT_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(shell_includes_planted PROPERTIES
    PASS_REGULAR_EXPRESSION "src/search/Planted.cpp: #include \"shell/Shell.h\""
    FAIL_REGULAR_EXPRESSION "src/shell/")
