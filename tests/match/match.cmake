# Games under the real front end: Debian's xboard, headless under Xvfb, against Debian's fairymax
# (shielded by scripts/fairymax-shield.sh). match_checker proves that the checker catches each fault
# xboard reports (with deliberately faulty engines); match_games plays Haldorn 4 games, both colours,
# pondering on in two and off in two, on a fast incremental clock, started as the README tells a user,
# and fails on any fault of Haldorn's (an illegal move, a time forfeit, a false claim, a rejected move,
# a crash) and on any game without a result. fairymax's own faults in its games (it can overrun its
# clock on a loaded machine) are reported in the summary but do not fail Haldorn's test; an engine that
# dies stops the match at once and fails it. Games and logs stay in the build folder
# (match-checker-test/, match-test/).
add_test(NAME match_checker
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/match/checker-test.sh ${CMAKE_BINARY_DIR}/match-checker-test)
set_tests_properties(match_checker PROPERTIES LABELS match TIMEOUT 300 PROCESSORS 4)

add_test(NAME match_games
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/match.sh --build ${CMAKE_BINARY_DIR}
        --games 4 --ponder both --tc 0:15 --inc 0.25 --lenient-opponent --out ${CMAKE_BINARY_DIR}/match-test)
set_tests_properties(match_games PROPERTIES LABELS match TIMEOUT 900 PROCESSORS 2)

# The README's xboard command is the one the match starts Haldorn with (match.sh --user-command).
add_test(NAME readme_xboard_command
    COMMAND bash -c "grep -qxF -- \"$(bash scripts/match.sh --user-command)\" README.md"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
