// Evaluation of the expression field, the history of evaluated
// expressions and the memory keys.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calcwindow.h"
#include "history.h"
#include "pm/win.h"

namespace {

const char* currentItem()
{
    return expressionHistory[historyIndex];
}

// Appends a copy of the text; false, with the history as it was, when there
// is no memory for it.
bool appendToHistory(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy)
        return false;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    auto* grown = static_cast<char**>(
        std::realloc(expressionHistory, sizeof(char*) * (std::size_t(historyCount) + 1)));
    if (!grown) {
        std::free(copy);
        return false;
    }
    expressionHistory = grown;
    expressionHistory[historyCount] = copy;
    ++historyCount;
    return true;
}

// A text the user edited and is stepping away from is kept as the newest
// item, unless it is the current item unchanged.
void keepEditedText(const std::string& text)
{
    if (text != currentItem())
        appendToHistory(text);
}

}  // namespace

void CalcWindow::evaluateEntry()
{
    std::string text = entry->text().str();
    if (text.empty()) {
        value = 0.0;
        return;
    }
    std::string expression = text + "~";
    double result = evaluate(expression.c_str());
    if (result == HUGE_VAL) {
        value = 0.0;
        WinAlarm(HWND_DESKTOP, WA_ERROR);
        showMessage(this, errorText());
        return;
    }
    while (!expression.empty() && expression.back() == '~')
        expression.pop_back();
    if (expression != currentItem()) {
        int newest = historyCount;
        if (appendToHistory(expression))
            historyIndex = newest;
    }
    value = result;
    setResultShown(1);
    showValue(value);
}

void CalcWindow::recallForEditing()
{
    entry->setText(expressionHistory[historyIndex >= 1 ? historyIndex : historyCount - 1]);
    setResultShown(0);
}

void CalcWindow::historyBack()
{
    stepHistory(-1);
}

void CalcWindow::historyForward()
{
    stepHistory(+1);
}

void CalcWindow::stepHistory(int direction)
{
    // Either end beeps; the test is made before an edited text is kept.
    bool atEnd = direction < 0 ? historyIndex == 0 : historyIndex >= historyCount - 1;
    if (atEnd) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    // The first step from a result brings back the expression that gave it.
    if (showingResult == 1) {
        setResultShown(0);
        entry->setText(currentItem());
        return;
    }
    keepEditedText(entry->text().str());
    historyIndex += direction;
    entry->setText(currentItem());
}

void CalcWindow::storeInMemory()
{
    if (showingResult == 0)
        evaluateEntry();
    storeMemory(0, value);
}

void CalcWindow::recallFromMemory()
{
    value = recallMemory(0);
    typeValue(keypad->handle(), expressionFieldId, value);
}

void CalcWindow::addToMemory()
{
    if (showingResult == 0)
        evaluateEntry();
    // A sum beyond the double range would trap: the register keeps its value
    // and the warning beep says the sum was not stored.
    long double sum = static_cast<long double>(recallMemory(0)) + value;
    if (std::fabs(sum) > DBL_MAX) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    storeMemory(0, static_cast<double>(sum));
}
