// haldorn-book/BookTree.cpp — the tree of opening lines and its encoding as two-byte book records.

#include <algorithm>

#include "BookMaker.h"
#include "book/BookInternal.h"

void StartBookTree(BookTree& tree) {
    tree.nodes.clear();
    tree.nodes.push_back(MakerNode{0, 0, false, 0, -1, -1});
}

// Alternatives keep the order in which the sources first showed them until they are sorted.
int FindOrAddChild(BookTree& tree, int parent, int from, int to) {
    int last = -1;
    for (int child = tree.nodes[parent].firstChild; child >= 0; child = tree.nodes[child].nextSibling) {
        if (tree.nodes[child].from == from && tree.nodes[child].to == to) return child;
        last = child;
    }
    int node = (int)tree.nodes.size();
    tree.nodes.push_back(MakerNode{(uint8_t)from, (uint8_t)to, false, 0, -1, -1});
    if (last < 0) tree.nodes[parent].firstChild = node;
    else tree.nodes[last].nextSibling = node;
    return node;
}

// Prunes, orders and marks the moves of one position, then of the positions after them.
static void FinishNode(BookTree& tree, int parent, const MakerOptions& options) {
    std::vector<int> children;
    int64_t total = 0;
    for (int child = tree.nodes[parent].firstChild; child >= 0; child = tree.nodes[child].nextSibling) {
        total += tree.nodes[child].count;
        if (tree.nodes[child].count >= options.nMinCount) children.push_back(child);
    }
    std::stable_sort(children.begin(), children.end(),
                     [&tree](int a, int b) { return tree.nodes[a].count > tree.nodes[b].count; });
    tree.nodes[parent].firstChild = children.empty() ? -1 : children[0];
    for (size_t i = 0; i < children.size(); i++) {
        MakerNode& node = tree.nodes[children[i]];
        node.nextSibling = i + 1 < children.size() ? children[i + 1] : -1;
        node.bMayPlay = total > 0 && node.count * 100 >= (int64_t)options.nPlayShare * total;
        FinishNode(tree, children[i], options);
    }
}

void FinishBookTree(BookTree& tree, const MakerOptions& options) { FinishNode(tree, 0, options); }

// Depth first: each move, then the lines that go on from it, then its next alternative.
static void EncodeNode(const BookTree& tree, int parent, std::vector<uint8_t>& bytes) {
    for (int child = tree.nodes[parent].firstChild; child >= 0; child = tree.nodes[child].nextSibling) {
        const MakerNode& node = tree.nodes[child];
        int fromByte = node.from;
        if (node.nextSibling < 0) fromByte |= BOOK_LAST_ALTERNATIVE;
        if (node.firstChild < 0) fromByte |= BOOK_LINE_END;
        bytes.push_back((uint8_t)fromByte);
        bytes.push_back((uint8_t)(node.to | (node.bMayPlay ? BOOK_MAY_PLAY : 0)));
        EncodeNode(tree, child, bytes);
    }
}

std::vector<uint8_t> EncodeBookTree(const BookTree& tree, bool tournament) {
    std::vector<uint8_t> bytes;
    EncodeNode(tree, 0, bytes);
    // The engine overwrites the last record it loads with its end marker: give it one to overwrite.
    if (tournament) bytes.insert(bytes.end(), {0xFF, 0xFF});
    return bytes;
}

int WriteBookFile(const char* path, const BookTree& tree, const MakerOptions& options) {
    std::vector<uint8_t> bytes = EncodeBookTree(tree, options.bTournament);
    if (options.bTournament && bytes.size() > (size_t)TOURNAMENT_BOOK_SIZE) {
        fprintf(stderr,
                "haldorn-book: a tournament book of %zu bytes does not fit the engine's %d; "
                "lower --depth or raise --min\n",
                bytes.size(), TOURNAMENT_BOOK_SIZE);
        return 0;
    }
    FILE* file = fopen(path, "wb");
    if (!file) {
        fprintf(stderr, "haldorn-book: cannot write %s\n", path);
        return 0;
    }
    size_t written = fwrite(bytes.data(), 1, bytes.size(), file);
    int closed = fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        fprintf(stderr, "haldorn-book: cannot write %s\n", path);
        return 0;
    }
    return 1;
}
