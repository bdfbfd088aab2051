# cmake/RunTraining.cmake — the training run of profile-guided optimisation: the search bench and a perft
# run, through the cross build's emulator when there is one. Their output is kept out of the build log
# unless a program fails. Called as cmake -DEMULATOR=... -DSEARCH=... -DPERFT=... -P RunTraining.cmake
foreach(run "${SEARCH}" "${PERFT};4")
    execute_process(COMMAND ${EMULATOR} ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Training run ${run} failed (${status}):\n${out}")
    endif()
endforeach()
