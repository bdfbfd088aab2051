// haldorn-book/ListBook.cpp — a book's tree written as text, for a person to read.

#include <string>
#include <vector>

#include "BookMaker.h"
#include "book/BookInternal.h"

static std::string RecordMoveText(uint8_t fromByte, uint8_t toByte) {
    char text[5] = {(char)('a' + (fromByte & 7)), (char)('1' + ((fromByte >> 3) & 7)), (char)('a' + (toByte & 7)),
                    (char)('1' + ((toByte >> 3) & 7)), 0};
    // A move the engine would not play itself is shown in brackets.
    return toByte >= BOOK_MAY_PLAY ? std::string(text) : "(" + std::string(text) + ")";
}

static void WriteTreeRecord(FILE* out, int depth, uint8_t fromByte, uint8_t toByte) {
    std::string number = std::to_string(depth / 2 + 1) + (depth % 2 == 0 ? ". " : "... ");
    fprintf(out, "%*s%s%s\n", 2 * depth, "", number.c_str(), RecordMoveText(fromByte, toByte).c_str());
}

// Reads the records with the engine's own rules for where a line ends and where the next one joins it.
int ListBook(const char* path, FILE* out, bool linesOnly) {
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    std::vector<BookRecord> line;
    int depth = 0;
    int from, to;
    while ((from = fgetc(file)) != EOF && (to = fgetc(file)) != EOF) {
        if (from == 0xFF && to == 0xFF) break;  // a tournament book's end marker
        line.resize(depth + 1);
        line[depth] = BookRecord{(uint8_t)from, (uint8_t)to};
        if (!linesOnly) WriteTreeRecord(out, depth, line[depth].from, line[depth].to);
        if (from < BOOK_LINE_END) {
            depth++;
            continue;
        }
        if (linesOnly) {
            for (int k = 0; k <= depth; k++)
                fprintf(out, "%s%s", k ? " " : "", RecordMoveText(line[k].from, line[k].to).c_str());
            fprintf(out, "\n");
        }
        depth = FindNextBookLevel(line.data(), depth);
    }
    fclose(file);
    return 1;
}
