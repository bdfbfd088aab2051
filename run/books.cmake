# run/books.cmake — the opening books and their random tables, made by haldorn-book into the run folder.
# The tournament book holds the named opening lines of pgn-extract's ECO file; the main book, read from disk on
# every probe, is cut from gnuchess-book's Polyglot book to a size that a probe walks in a few milliseconds.

set(HALDORN_ECO_PGN /usr/share/pgn-extract/eco.pgn CACHE FILEPATH "PGN of named opening lines for tourbook.bin")
set(HALDORN_POLYGLOT_BOOK /usr/share/games/gnuchess/book.bin CACHE FILEPATH "Polyglot book for mainbook.bin")

set(HALDORN_BOOK_FILES ${HALDORN_RUN_DIR}/random1.bin ${HALDORN_RUN_DIR}/random2.bin)
add_custom_command(OUTPUT ${HALDORN_BOOK_FILES}
    COMMAND haldorn-book random ${HALDORN_RUN_DIR}
    DEPENDS haldorn-book
    COMMENT "Making the book's random tables" VERBATIM)

if(EXISTS ${HALDORN_ECO_PGN})
    add_custom_command(OUTPUT ${HALDORN_RUN_DIR}/tourbook.bin
        COMMAND haldorn-book pgn ${HALDORN_RUN_DIR}/tourbook.bin ${HALDORN_ECO_PGN} --tournament --depth 40 --play 5
        DEPENDS haldorn-book ${HALDORN_ECO_PGN}
        COMMENT "Making tourbook.bin from ${HALDORN_ECO_PGN}" VERBATIM)
    list(APPEND HALDORN_BOOK_FILES ${HALDORN_RUN_DIR}/tourbook.bin)
else()
    message(WARNING "${HALDORN_ECO_PGN} not found (package pgn-extract): no tourbook.bin")
endif()

if(EXISTS ${HALDORN_POLYGLOT_BOOK})
    add_custom_command(OUTPUT ${HALDORN_RUN_DIR}/mainbook.bin
        COMMAND haldorn-book polyglot ${HALDORN_RUN_DIR}/mainbook.bin ${HALDORN_POLYGLOT_BOOK} --depth 24 --min 50
        DEPENDS haldorn-book ${HALDORN_POLYGLOT_BOOK}
        COMMENT "Making mainbook.bin from ${HALDORN_POLYGLOT_BOOK}" VERBATIM)
    list(APPEND HALDORN_BOOK_FILES ${HALDORN_RUN_DIR}/mainbook.bin)
else()
    message(WARNING "${HALDORN_POLYGLOT_BOOK} not found (package gnuchess-book): no mainbook.bin")
endif()

add_custom_target(books ALL DEPENDS ${HALDORN_BOOK_FILES})
