// What the keys, the accelerators and the system menu ask of the window:
// one command function, which first adapts a shown result to the command
// and then acts by id, as the command table says.
#include <cstdio>

#include "about.h"
#include "calcwindow.h"
#include "equationlibrary.h"
#include "ids.h"
#include "keys.h"
#include "numberformat.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// Inverted sense: 1 no modifier pending, 0 pending. At most one of the two
// is pending: setting one clears the other.
std::uint8_t arcFlag = 1;
std::uint8_t hypFlag = 1;
char precisionLabel[2048];

// What a shown result becomes before a command acts.
enum class Before {
    clear,      // the field empties and switches to editing
    keep,       // the result stays shown
    continue_,  // the text stays and the field switches to editing: the
                // postfix operators and the operators with two operands take
                // the result as their left operand
    recall,     // the field shows the current history item for editing
};

HWND field(CalcWindow& window)
{
    return WinWindowFromID(window.keypad->handle(), expressionFieldId);
}

void type(CalcWindow& window, const char* text)
{
    typeText(window.keypad->handle(), expressionFieldId, text);
}

void sendVirtualKey(CalcWindow& window, USHORT virtualKey)
{
    WinSendMsg(field(window), WM_CHAR, MPFROMLONG(KC_VIRTUALKEY), MPFROM2SHORT(0, virtualKey));
}

void setLabel(CalcWindow& window, unsigned long id, const char* label)
{
    WinSetWindowText(WinWindowFromID(window.keypad->handle(), id), label);
}

// The three trigonometric keys: what each types and shows, plain, with arc
// and with hyp pending.
struct TrigKey {
    unsigned long id;
    const char* plain;
    const char* arc;
    const char* hyp;
};
const TrigKey trigKeys[] = {
    {266, "sin", "asin", "sinh"},
    {267, "cos", "acos", "cosh"},
    {268, "tan", "atan", "tanh"},
};

const char* trigForm(const TrigKey& key)
{
    return arcFlag == 0 ? key.arc : hypFlag == 0 ? key.hyp : key.plain;
}

void typeTrig(CalcWindow& window, unsigned long id)
{
    for (const TrigKey& key : trigKeys)
        if (key.id == id)
            type(window, trigForm(key));
    arcFlag = 1;
    hypFlag = 1;
    updateTrigLabels(window.keypad->handle());
}

void showAbout(CalcWindow& window)
{
    WinDlgBox(HWND_DESKTOP, window.keypad->handle(), aboutDialogProc, 0, aboutDialogId, nullptr);
}

void nextAngleMode(CalcWindow& window)
{
    static const char* const labels[] = {"deg", "rad", "grad"};
    window.angleMode = static_cast<AngleMode>((window.angleMode + 1) % 3);
    setLabel(window, 259, labels[window.angleMode]);
    setAngleMode(window.angleMode);
}

void redisplay(CalcWindow& window)
{
    if (window.showingResult)
        window.showValue(window.value);
}

void toggleExponentDisplay(CalcWindow& window)
{
    exponentDisplay = exponentDisplay == 0 ? 1 : 0;
    setLabel(window, 260, exponentDisplay == 1 ? "sci" : "fixed");
    redisplay(window);
}

void nextPrecision(CalcWindow& window)
{
    // Free (-1), then 0 to 16 digits, then free again; the label is the
    // separator alone or followed by the digits.
    displayPrecision = displayPrecision >= 16 ? -1 : displayPrecision + 1;
    if (displayPrecision == -1)
        std::snprintf(precisionLabel, sizeof precisionLabel, "%c", decimalSeparatorChar);
    else
        std::snprintf(precisionLabel, sizeof precisionLabel, "%c%d", decimalSeparatorChar,
                      displayPrecision);
    setLabel(window, 261, precisionLabel);
    redisplay(window);
}

void toggleArc(CalcWindow& window)
{
    hypFlag = 1;
    arcFlag = arcFlag == 1 ? 0 : 1;
    updateTrigLabels(window.keypad->handle());
}

void toggleHyp(CalcWindow& window)
{
    arcFlag = 1;
    hypFlag = hypFlag == 1 ? 0 : 1;
    updateTrigLabels(window.keypad->handle());
}

void typePi(CalcWindow& window)
{
    type(window, piText);
}

void typeSeparator(CalcWindow& window)
{
    char separator[2] = {decimalSeparatorChar, 0};
    type(window, separator);
}

void equals(CalcWindow& window)
{
    if (window.showingResult == 0)
        window.evaluateEntry();
}

void clear(CalcWindow& window)
{
    window.entry->setText("");
}

// CUT and COPY: a shown result with nothing selected is taken whole.
void selectShownResult(CalcWindow& window)
{
    if (window.showingResult != 1)
        return;
    ULONG selection = LONGFROMMR(WinSendMsg(field(window), EM_QUERYSEL, nullptr, nullptr));
    if ((selection & 0xFFFF) == (selection >> 16))
        WinSendMsg(field(window), EM_SETSEL, MPFROM2SHORT(0, 2048), nullptr);
}

void cut(CalcWindow& window)
{
    selectShownResult(window);
    WinSendMsg(field(window), EM_CUT, nullptr, nullptr);
}

void copy(CalcWindow& window)
{
    selectShownResult(window);
    WinSendMsg(field(window), EM_COPY, nullptr, nullptr);
}

void paste(CalcWindow& window)
{
    WinSendMsg(field(window), EM_PASTE, nullptr, nullptr);
}

void toggleInsertMode(CalcWindow& window)
{
    window.insertMode = window.insertMode == 0 ? 1 : 0;
    WinSendMsg(field(window), EM_SETINSERTMODE, MPFROMSHORT(USHORT(window.insertMode)), nullptr);
}

void keysHelp(CalcWindow& window)
{
    window.helpWindow->show(IHelpWindow::keys);
}

// The Equations dialog; its "OK" leaves the call of the chosen equation,
// which is typed as the keyboard would type it.
void equations(CalcWindow& window)
{
    showEquations();
    type(window, selectedEquation());
}

void edit(CalcWindow& window)
{
    window.setResultShown(0);
}

// One row a command, in id order: what a shown result becomes first, then
// the text the command types, or else what it does.
struct Command {
    unsigned long id;
    Before before;
    const char* types;
    void (*action)(CalcWindow&);
};

using B = Before;
// clang-format off
const Command commandTable[] = {
    {aboutCommandId, B::keep, nullptr, showAbout},
    {259, B::keep,      nullptr,  nextAngleMode},
    {260, B::keep,      nullptr,  toggleExponentDisplay},
    {261, B::keep,      nullptr,  nextPrecision},
    {262, B::continue_, "!",      nullptr},
    {263, B::clear,     "abs",    nullptr},
    {264, B::clear,     nullptr,  toggleArc},
    {265, B::clear,     nullptr,  toggleHyp},
    {266, B::clear,     nullptr,  [](CalcWindow& w) { typeTrig(w, 266); }},
    {267, B::clear,     nullptr,  [](CalcWindow& w) { typeTrig(w, 267); }},
    {268, B::clear,     nullptr,  [](CalcWindow& w) { typeTrig(w, 268); }},
    {269, B::clear,     "10^",    nullptr},
    {270, B::clear,     "log",    nullptr},
    {271, B::clear,     "3\xFB",  nullptr},  // the cube root as a root operator
    {272, B::continue_, "\xFB",   nullptr},  // the root operator, x root of y
    {273, B::continue_, "^",      nullptr},
    {274, B::clear,     "exp",    nullptr},
    {275, B::clear,     "ln",     nullptr},
    {276, B::clear,     "1/",     nullptr},
    {277, B::clear,     "\xFB",   nullptr},  // the square root of what follows
    {278, B::continue_, "\xFD",   nullptr},
    {279, B::clear,     nullptr,  typePi},
    {280, B::clear,     "0",      nullptr},
    {281, B::clear,     "1",      nullptr},
    {282, B::clear,     "2",      nullptr},
    {283, B::clear,     "3",      nullptr},
    {284, B::clear,     "4",      nullptr},
    {285, B::clear,     "5",      nullptr},
    {286, B::clear,     "6",      nullptr},
    {287, B::clear,     "7",      nullptr},
    {288, B::clear,     "8",      nullptr},
    {289, B::clear,     "9",      nullptr},
    {290, B::clear,     nullptr,  typeSeparator},
    {291, B::clear,     "(",      nullptr},
    {292, B::clear,     ")",      nullptr},
    {293, B::continue_, "/",      nullptr},
    {294, B::continue_, "*",      nullptr},
    {295, B::continue_, "-",      nullptr},
    {296, B::continue_, "+",      nullptr},
    {297, B::keep,      nullptr,  equals},
    {298, B::clear,     nullptr,  clear},
    {299, B::keep,      nullptr,  [](CalcWindow& w) { w.storeInMemory(); }},
    {300, B::clear,     nullptr,  [](CalcWindow& w) { w.recallFromMemory(); }},
    {301, B::keep,      nullptr,  [](CalcWindow& w) { w.addToMemory(); }},
    {302, B::continue_, "E",      nullptr},
    {308, B::keep,      nullptr,  cut},
    {309, B::keep,      nullptr,  copy},
    {310, B::clear,     nullptr,  paste},
    {311, B::keep,      nullptr,  [](CalcWindow& w) { w.historyBack(); }},
    {312, B::recall,    nullptr,  [](CalcWindow& w) { sendVirtualKey(w, VK_LEFT); }},
    {313, B::recall,    nullptr,  [](CalcWindow& w) { sendVirtualKey(w, VK_RIGHT); }},
    {314, B::keep,      nullptr,  toggleInsertMode},
    {315, B::keep,      nullptr,  [](CalcWindow& w) { sendVirtualKey(w, VK_DELETE); }},
    {316, B::keep,      nullptr,  keysHelp},
    {317, B::keep,      nullptr,  [](CalcWindow& w) { w.historyBack(); }},
    {318, B::keep,      nullptr,  [](CalcWindow& w) { w.historyForward(); }},
    {319, B::keep,      nullptr,  [](CalcWindow& w) { w.showMiniLayout(); }},
    {320, B::keep,      nullptr,  [](CalcWindow& w) { w.showSciLayout(); }},
    {321, B::keep,      nullptr,  [](CalcWindow& w) { w.showBaseLayout(); }},
    {322, B::keep,      nullptr,  equations},
    {323, B::recall,    nullptr,  edit},
};
// clang-format on

const Command* findCommand(unsigned long id)
{
    for (const Command& command : commandTable)
        if (command.id == id)
            return &command;
    return nullptr;
}

}  // namespace

void typeText(HWND keypad, unsigned long childId, const char* text)
{
    HWND target = WinWindowFromID(keypad, childId);
    // One character message per byte, as the keyboard would send them, so
    // that the field's handlers see each.
    for (const char* at = text; *at; ++at)
        WinSendMsg(target, WM_CHAR, MPFROMLONG(KC_CHAR | 1ul << 16),
                   MPFROM2SHORT(static_cast<unsigned char>(*at), 0));
}

void typeValue(HWND keypad, unsigned long childId, double value)
{
    typeText(keypad, childId, formatNumber(value));
}

void updateTrigLabels(HWND keypad)
{
    for (const TrigKey& key : trigKeys)
        WinSetWindowText(WinWindowFromID(keypad, key.id), trigForm(key));
}

bool CalcWindow::characterKey(IKeyboardEvent&)
{
    // A character typed at a shown result replaces it.
    if (showingResult == 1) {
        entry->setText("");
        setResultShown(0);
    }
    return false;
}

bool CalcWindow::command(ICommandEvent& event)
{
    // Commands outside the table are left alone: they reach this function
    // again when the keypad passes them on to the frame.
    const Command* command = findCommand(event.commandId());
    if (!command)
        return false;

    if (showingResult == 1) {
        switch (command->before) {
            case Before::recall:
                recallForEditing();
                break;
            case Before::keep:
                break;
            case Before::continue_:
                setResultShown(0);
                break;
            case Before::clear:
                entry->setText("");
                setResultShown(0);
                break;
        }
    }

    if (command->types)
        type(*this, command->types);
    else
        command->action(*this);
    return true;
}
