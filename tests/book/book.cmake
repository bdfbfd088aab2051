# tests/book/book.cmake — the book tests also build on the book maker's code and run its program.
file(GLOB HALDORN_BOOK_MAKER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/haldorn-book/*.cpp)
list(FILTER HALDORN_BOOK_MAKER_SOURCES EXCLUDE REGEX ".*/Main\\.cpp$")
target_sources(test_book PRIVATE ${HALDORN_BOOK_MAKER_SOURCES})
target_include_directories(test_book PRIVATE ${CMAKE_SOURCE_DIR}/tools/haldorn-book)
target_compile_definitions(test_book PRIVATE HALDORN_BOOK_MAKER="$<TARGET_FILE:haldorn-book>")
add_dependencies(test_book haldorn-book books)
