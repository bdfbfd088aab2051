# cmake/RunTraining.cmake — the training run of profile-guided optimisation: the search bench and a perft
# run, through the cross build's emulator when there is one. Their output goes to a log file beside the
# counts (not through a pipe, which Wine's background services could hold open) and is shown when a
# program fails. Called as cmake -DEMULATOR=... -DSEARCH=... -DPERFT=... -DLOG=... -P RunTraining.cmake
foreach(run "${SEARCH}" "${PERFT};4")
    execute_process(COMMAND ${EMULATOR} ${run} RESULT_VARIABLE status OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})
    if(NOT status EQUAL 0)
        file(READ ${LOG} out)
        message(FATAL_ERROR "Training run ${run} failed (${status}):\n${out}")
    endif()
endforeach()
