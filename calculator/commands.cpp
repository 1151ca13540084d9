// What the keys, the accelerators and the system menu ask of the window:
// one command function, which first adapts a shown result to the command
// and then acts by id.
#include <cstdio>

#include "about.h"
#include "calcwindow.h"
#include "keys.h"
#include "numberformat.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// What a shown result becomes before a command acts.
enum class Before {
    clear,      // the field empties and switches to editing
    keep,       // the result stays shown
    continue_,  // the text stays and the field switches to editing: the
                // postfix operators and the operators with two operands take
                // the result as their left operand
    recall,     // the field shows the current history item for editing
};

struct CommandRule {
    unsigned long id;
    Before before;
};

// clang-format off
const CommandRule keptOrContinued[] = {
    {312, Before::recall}, {313, Before::recall}, {323, Before::recall},
    {257, Before::keep}, {259, Before::keep}, {260, Before::keep}, {261, Before::keep},
    {297, Before::keep}, {299, Before::keep}, {301, Before::keep}, {308, Before::keep},
    {309, Before::keep}, {311, Before::keep}, {314, Before::keep}, {315, Before::keep},
    {316, Before::keep}, {317, Before::keep}, {318, Before::keep}, {319, Before::keep},
    {320, Before::keep}, {321, Before::keep}, {322, Before::keep},
    {262, Before::continue_}, {272, Before::continue_}, {273, Before::continue_},
    {278, Before::continue_}, {293, Before::continue_}, {294, Before::continue_},
    {295, Before::continue_}, {296, Before::continue_}, {302, Before::continue_},
};

// The keys that type a fixed text.
struct TypedKey {
    unsigned long id;
    const char* text;
};
const TypedKey typedKeys[] = {
    {262, "!"},  {263, "abs"}, {269, "10^"}, {270, "log"}, {271, "3\xFB"}, {272, "\xFB"},
    {273, "^"},  {274, "exp"}, {275, "ln"},  {276, "1/"},  {277, "\xFB"},  {278, "\xFD"},
    {291, "("},  {292, ")"},   {293, "/"},   {294, "*"},   {295, "-"},     {296, "+"},
    {302, "E"},
};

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
// clang-format on

const char* const angleLabels[] = {"deg", "rad", "grad"};

constexpr unsigned long entryId = 257;
constexpr ULONG aboutDialogId = 257;

// Inverted sense: 1 no modifier pending, 0 pending.
std::uint8_t arcFlag = 1;
std::uint8_t hypFlag = 1;
char precisionLabel[2048];

Before beforeCommand(unsigned long id)
{
    for (const CommandRule& rule : keptOrContinued)
        if (rule.id == id)
            return rule.before;
    return Before::clear;
}

const char* typedText(unsigned long id)
{
    for (const TypedKey& key : typedKeys)
        if (key.id == id)
            return key.text;
    return nullptr;
}

const TrigKey* trigKey(unsigned long id)
{
    for (const TrigKey& key : trigKeys)
        if (key.id == id)
            return &key;
    return nullptr;
}

const char* trigForm(const TrigKey& key)
{
    return arcFlag == 0 ? key.arc : hypFlag == 0 ? key.hyp : key.plain;
}

void sendVirtualKey(HWND keypad, USHORT virtualKey)
{
    WinSendMsg(WinWindowFromID(keypad, entryId), WM_CHAR, MPFROMLONG(KC_VIRTUALKEY),
               MPFROM2SHORT(0, virtualKey));
}

// The commands that the command function acts on.
bool isCommand(unsigned long id)
{
    return id == 257 || (id >= 259 && id <= 302) || (id >= 308 && id <= 321) || id == 323;
}

}  // namespace

void typeText(HWND keypad, unsigned long childId, const char* text)
{
    HWND field = WinWindowFromID(keypad, childId);
    // One character message per byte, as the keyboard would send them, so
    // that the field's handlers see each.
    for (const char* at = text; *at; ++at)
        WinSendMsg(field, WM_CHAR, MPFROMLONG(KC_CHAR | 1ul << 16),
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
    unsigned long id = event.commandId();
    if (!isCommand(id))
        return false;
    HWND pad = keypad->handle();

    if (showingResult == 1) {
        switch (beforeCommand(id)) {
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

    if (const char* text = typedText(id)) {
        typeText(pad, entryId, text);
        return true;
    }
    if (id >= 280 && id <= 289) {
        char digit[2] = {static_cast<char>(id - 232), 0};
        typeText(pad, entryId, digit);
        return true;
    }
    if (const TrigKey* key = trigKey(id)) {
        typeText(pad, entryId, trigForm(*key));
        arcFlag = 1;
        hypFlag = 1;
        updateTrigLabels(pad);
        return true;
    }

    switch (id) {
        case 257:
            WinDlgBox(HWND_DESKTOP, pad, aboutDialogProc, 0, aboutDialogId, nullptr);
            return true;
        case 259:
            angleMode = static_cast<AngleMode>((angleMode + 1) % 3);
            WinSetWindowText(WinWindowFromID(pad, 259), angleLabels[angleMode]);
            setAngleMode(angleMode);
            return true;
        case 260:
            exponentDisplay = exponentDisplay == 0 ? 1 : 0;
            WinSetWindowText(WinWindowFromID(pad, 260), exponentDisplay == 1 ? "sci" : "fixed");
            if (showingResult)
                showValue(value);
            return true;
        case 261:
            displayPrecision = displayPrecision >= 16 ? -1 : displayPrecision + 1;
            if (displayPrecision == -1)
                std::snprintf(precisionLabel, sizeof precisionLabel, "%c", decimalSeparatorChar);
            else
                std::snprintf(precisionLabel, sizeof precisionLabel, "%c%d", decimalSeparatorChar,
                              displayPrecision);
            WinSetWindowText(WinWindowFromID(pad, 261), precisionLabel);
            if (showingResult)
                showValue(value);
            return true;
        case 264:
            hypFlag = 1;
            arcFlag = arcFlag == 1 ? 0 : 1;
            updateTrigLabels(pad);
            return true;
        case 265:
            arcFlag = 1;
            hypFlag = hypFlag == 1 ? 0 : 1;
            updateTrigLabels(pad);
            return true;
        case 279:
            typeText(pad, entryId, piText);
            return true;
        case 290: {
            char separator[2] = {decimalSeparatorChar, 0};
            typeText(pad, entryId, separator);
            return true;
        }
        case 297:
            if (showingResult == 0)
                evaluateEntry();
            return true;
        case 298:
            entry->setText("");
            return true;
        case 299:
            storeInMemory();
            return true;
        case 300:
            recallFromMemory();
            return true;
        case 301:
            addToMemory();
            return true;
        case 308:
        case 309: {
            HWND field = WinWindowFromID(pad, entryId);
            // A shown result with nothing selected is taken whole.
            if (showingResult == 1) {
                ULONG selection = LONGFROMMR(WinSendMsg(field, EM_QUERYSEL, nullptr, nullptr));
                if ((selection & 0xFFFF) == (selection >> 16))
                    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 2048), nullptr);
            }
            WinSendMsg(field, id == 308 ? EM_CUT : EM_COPY, nullptr, nullptr);
            return true;
        }
        case 310:
            WinSendMsg(WinWindowFromID(pad, entryId), EM_PASTE, nullptr, nullptr);
            return true;
        case 311:
        case 317:
            historyBack();
            return true;
        case 312:
            sendVirtualKey(pad, VK_LEFT);
            return true;
        case 313:
            sendVirtualKey(pad, VK_RIGHT);
            return true;
        case 314:
            insertMode = insertMode == 0 ? 1 : 0;
            WinSendMsg(WinWindowFromID(pad, entryId), EM_SETINSERTMODE, MPFROMSHORT(insertMode),
                       nullptr);
            return true;
        case 315:
            sendVirtualKey(pad, VK_DELETE);
            return true;
        case 316:
            helpWindow->show(IHelpWindow::keys);
            return true;
        case 318:
            historyForward();
            return true;
        case 319:
            showMiniLayout();
            return true;
        case 320:
            showSciLayout();
            return true;
        case 321:
            showBaseLayout();
            return true;
        case 323:
            setResultShown(0);
            return true;
        default:
            return false;
    }
}
