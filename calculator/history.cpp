/*
 * Keeps the expression history as a heap array of heap strings; seeding it leaves one current
 * item, so index 0 is readable before any evaluation.
 */
#include "history.h"

#include <cstdlib>
#include <cstring>

char** expressionHistory = nullptr;
int historyCount = 0;
int historyIndex = 0;

void seedHistory()
{
    for (int i = 0; i < historyCount; ++i)
        std::free(expressionHistory[i]);
    std::free(expressionHistory);
    expressionHistory = static_cast<char**>(std::malloc(sizeof(char*)));
    expressionHistory[0] = static_cast<char*>(std::malloc(3));
    std::memcpy(expressionHistory[0], "0.", 3);
    historyCount = 1;
    historyIndex = 0;
}
