// shell/Commands.h — helpers that the shell's command files share among themselves.
#pragma once

// Parses a decimal integer like the C library's %d (leading blanks, a sign), saturating at the int
// range instead of overflowing; advances text past it. False (value 0) when no digits follow.
bool ReadNumber(const char*& text, int& value);
// Advances text past leading blanks and the word that follows them.
const char* SkipWord(const char* text);

bool IsSearching();                 // thinking, pondering or analysing
// Postpones new, setboard, loadfen and undo while a search runs; true when the command was put off.
bool DeferWhileSearching(int command);
void LogFinished();                 // "< Finished <command>"
void ReportBusy();                  // the busy line and a prompt

// Stops pondering for a reason other than the opponent's move: the predicted reply is taken back
// so that our game is the front end's again, and the search is told `command`.
void StopPondering(int command);

void HandleMove();
void HandleSetBoard();
void HandleUndo();
void HandleRemove();
void HandlePerft();
void HandleEval();
void HandleNew();
