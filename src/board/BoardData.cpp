// board/BoardData.cpp — the board subsystem's globals.
#include "board/Board.h"
