# cmake/ProfileGuided.cmake — profile-guided optimisation of the engine's code, driven by scripts/build.sh.
# HALDORN_PROFILE=generate: the engine's library counts what runs, and the target haldorn_train runs the
#   search and perft benches to write those counts into HALDORN_PROFILE_DATA (and its stamp file).
# HALDORN_PROFILE=use: the library is compiled with those counts; it is rebuilt whenever they are new.
# The counts are named by each object's path inside its build folder, so a training folder and the
# folder that uses its counts must be built from the same source tree.
set(HALDORN_PROFILE "" CACHE STRING "Profile-guided optimisation: empty, generate or use")
set(HALDORN_PROFILE_DATA "${CMAKE_BINARY_DIR}/pgo-data" CACHE PATH "Folder of the training counts")
set(HALDORN_PROFILE_STAMP "${HALDORN_PROFILE_DATA}/trained.stamp")

if(HALDORN_PROFILE STREQUAL "generate")
    target_compile_options(haldorn_core PRIVATE -fprofile-generate=${HALDORN_PROFILE_DATA}
        -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-update=single)
    add_link_options(-fprofile-generate)
elseif(HALDORN_PROFILE STREQUAL "use")
    if(NOT EXISTS ${HALDORN_PROFILE_STAMP})
        message(FATAL_ERROR "No training counts in ${HALDORN_PROFILE_DATA}: build haldorn_train first")
    endif()
    target_compile_options(haldorn_core PRIVATE -fprofile-use=${HALDORN_PROFILE_DATA}
        -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-correction -Wno-missing-profile)
    set_property(SOURCE ${HALDORN_SOURCES} ${HALDORN_PLATFORM} APPEND PROPERTY OBJECT_DEPENDS
        ${HALDORN_PROFILE_STAMP})
elseif(NOT HALDORN_PROFILE STREQUAL "")
    message(FATAL_ERROR "HALDORN_PROFILE must be empty, generate or use")
endif()

# The training run: old counts go first, so that the new ones come from this build's code alone.
function(haldorn_add_training)
    if(NOT HALDORN_PROFILE STREQUAL "generate")
        return()
    endif()
    add_custom_command(OUTPUT ${HALDORN_PROFILE_STAMP}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${HALDORN_PROFILE_DATA}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${HALDORN_PROFILE_DATA}
        COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DSEARCH=$<TARGET_FILE:bench_search> -DPERFT=$<TARGET_FILE:bench_perft>
            -DLOG=${CMAKE_BINARY_DIR}/training.log
            -P ${CMAKE_SOURCE_DIR}/cmake/RunTraining.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${HALDORN_PROFILE_STAMP}
        DEPENDS bench_search bench_perft
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        COMMENT "Training run for profile-guided optimisation"
        VERBATIM)
    add_custom_target(haldorn_train DEPENDS ${HALDORN_PROFILE_STAMP})
endfunction()
