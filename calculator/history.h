// The expressions evaluated since start-up, oldest first.
#pragma once

// Each item is an own copy of its text; items are only ever appended.
extern char** expressionHistory;
extern int historyCount;
// The current item, 0 to historyCount - 1.
extern int historyIndex;

// The history the program starts with: the one item "0.", current. Any
// history there was before is freed.
void seedHistory();
