// shell/Main.cpp — program entry.
#include <cstdio>

#include "shell/Shell.h"

int main() {
    std::printf("%s\n", "Haldorn 0.84b-64 KV");
    return 0;
}
