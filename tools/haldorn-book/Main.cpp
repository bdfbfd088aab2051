// haldorn-book/Main.cpp — the book maker's command line.

#include <cstdlib>
#include <cstring>

#include "BookMaker.h"
#include "PolyglotBook.h"
#include "book/BookInternal.h"

static void ShowUsage() {
    fprintf(stderr,
            "usage: haldorn-book random [FOLDER]\n"
            "       haldorn-book pgn BOOK.bin GAMES.pgn... [options]\n"
            "       haldorn-book polyglot BOOK.bin POLYGLOT.bin [options]\n"
            "       haldorn-book list BOOK.bin [--lines]\n"
            "options: --depth PLIES (1 to %d, default %d)   --min COUNT (games or weight, default 1)\n"
            "         --play PERCENT (share that lets the engine play a move, default %d)\n"
            "         --tournament (end marker; refused above %d bytes)\n",
            BOOK_MAX_LINE, DEFAULT_MAX_PLIES, DEFAULT_PLAY_SHARE, TOURNAMENT_BOOK_SIZE);
}

// Reads a whole-number option value; 0 when it is missing or not a number.
static int ReadNumber(const char* text, long long& value) {
    if (!text || !*text) return 0;
    char* end;
    value = strtoll(text, &end, 10);
    return *end == 0 && value >= 0;
}

// Splits the arguments after the command into file names and options; 0 on a bad option.
static int ReadMakerArguments(int argc, char** argv, MakerOptions& options, std::vector<const char*>& files) {
    options = MakerOptions{DEFAULT_MAX_PLIES, 1, DEFAULT_PLAY_SHARE, false};
    for (int i = 2; i < argc; i++) {
        long long value = 0;
        if (strcmp(argv[i], "--tournament") == 0) options.bTournament = true;
        else if (strcmp(argv[i], "--depth") == 0 && ReadNumber(argv[i + 1], value) && value >= 1 &&
                 value <= BOOK_MAX_LINE) {
            options.nMaxPlies = (int)value;
            i++;
        } else if (strcmp(argv[i], "--min") == 0 && ReadNumber(argv[i + 1], value)) {
            options.nMinCount = value;
            i++;
        } else if (strcmp(argv[i], "--play") == 0 && ReadNumber(argv[i + 1], value) && value <= 100) {
            options.nPlayShare = (int)value;
            i++;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            fprintf(stderr, "haldorn-book: bad option %s\n", argv[i]);
            return 0;
        } else files.push_back(argv[i]);
    }
    return 1;
}

static int MakeBookFromPgn(const std::vector<const char*>& files, const MakerOptions& options) {
    BookTree tree;
    StartBookTree(tree);
    int games = 0;
    for (size_t i = 1; i < files.size(); i++) {
        int n = AddPgnFile(files[i], tree, options, stderr);
        if (n < 0) return 1;
        games += n;
    }
    FinishBookTree(tree, options);
    if (!WriteBookFile(files[0], tree, options)) return 1;
    fprintf(stderr, "haldorn-book: %d games into %s\n", games, files[0]);
    return 0;
}

static int MakeBookFromPolyglot(const std::vector<const char*>& files, const MakerOptions& options) {
    std::vector<PolyglotEntry> entries;
    if (files.size() != 2 || !ReadPolyglotBook(files[1], entries)) {
        fprintf(stderr, "haldorn-book: cannot read the Polyglot book %s\n", files.size() > 1 ? files[1] : "");
        return 1;
    }
    BookTree tree;
    StartBookTree(tree);
    AddPolyglotLines(entries, tree, options);
    FinishBookTree(tree, options);
    return WriteBookFile(files[0], tree, options) ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        ShowUsage();
        return 2;
    }
    const char* command = argv[1];
    if (strcmp(command, "random") == 0 && argc <= 3) {
        if (WriteRandomTables(argc == 3 ? argv[2] : "")) return 0;
        fprintf(stderr, "haldorn-book: cannot write the random tables\n");
        return 1;
    }
    if (strcmp(command, "list") == 0 && (argc == 3 || (argc == 4 && strcmp(argv[3], "--lines") == 0))) {
        if (ListBook(argv[2], stdout, argc == 4)) return 0;
        fprintf(stderr, "haldorn-book: cannot read %s\n", argv[2]);
        return 1;
    }
    MakerOptions options;
    std::vector<const char*> files;
    bool known = strcmp(command, "pgn") == 0 || strcmp(command, "polyglot") == 0;
    if (!known || !ReadMakerArguments(argc, argv, options, files) || files.size() < 2) {
        ShowUsage();
        return 2;
    }
    return strcmp(command, "pgn") == 0 ? MakeBookFromPgn(files, options) : MakeBookFromPolyglot(files, options);
}
