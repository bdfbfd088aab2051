# Haldorn as a UCI engine under a real UCI client: Debian's polyglot adapter, which xboard starts for an
# engine marked -fUCI, in two games (pondering on in one, off in the other) at 40 moves in 10 seconds
# (the clock that keeps the games shortest: polyglot passes on whole-second increments only) against
# Debian's hoichess, started as the README's UCI line has it (./haldorn in the run folder, -fUCI). Any
# fault of Haldorn's fails it, as in match_games. Games and logs stay in
# the build folder (match-uci-test/).
add_test(NAME match_uci_games
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/match.sh --uci
        --build ${CMAKE_BINARY_DIR} --opponent hoichess
        --games 2 --ponder both --mps 40 --tc 0:10 --lenient-opponent --out ${CMAKE_BINARY_DIR}/match-uci-test)
set_tests_properties(match_uci_games PROPERTIES LABELS match TIMEOUT 600 PROCESSORS 2)
