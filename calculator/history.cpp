/*
 * Holds the history's storage; the index is valid only once an item exists.
 */
#include "history.h"

char** expressionHistory = nullptr;
int historyCount = 0;
int historyIndex = 0;
