/*
 * Builds the main window in one constructor and switches its field between result and editing.
 * Handlers, menu and help come first, then the keypad with its field and keys, the first layout
 * and the saved settings. The labels and the first value come last, since the labels need keys
 * that exist. The tables at the top decide which keys are made and in what order.
 */
#include "calcwindow.h"

#include <cstdio>
#include <cstring>

#include "about.h"
#include "keys.h"
#include "keyshelp.h"
#include "nationalsettings.h"
#include "numberformat.h"
#include "titlebar.h"
#include "ui/imessagebox.h"
#include "ui/ithread.h"

std::int16_t codePageFailed = 0;
char piText[3] = "\xE3";
IHelpWindow* mainHelpWindow = nullptr;

namespace {

constexpr unsigned long frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_AUTOICON;
constexpr unsigned long frameStyle = FS_DLGBORDER | FS_ICON | FS_ACCELTABLE | FS_TASKLIST;

// The text keys in the order they are made; the sizing text changes between
// the groups, so that the digit block gets keys of its own size.
struct KeyGroup {
    const char* sizingText;  // null: keep the one in force
    unsigned long ids[20];
    int count;
};
// The counts fill the 44 slots of textKeys exactly (20 + 14 + 5 + 5), so a key added here needs a
// larger array.
const KeyGroup textKeyGroups[] = {
    {nullptr,
     {259, 260, 261, 262, 263, 264, 265, 266, 267, 268,
      269, 270, 271, 272, 273, 274, 275, 276, 277, 278},
     20},
    {" 888 ", {279, 287, 284, 281, 280, 291, 288, 285, 282, 292, 289, 286, 283, 290}, 14},
    {nullptr, {293, 294, 295, 296, 297}, 5},
    {"fixed ", {298, 299, 300, 301, 302}, 5},
};

struct EditKeyCell {
    unsigned long id;
    unsigned long column;
};
// The edit keys in the order they are made, with their column in the panel.
const EditKeyCell editKeyCells[] = {
    {308, 2}, {309, 3}, {310, 4},  {314, 6},  {315, 7},
    {316, 8}, {312, 9}, {313, 10}, {317, 11}, {318, 12},
};

const char helpFileName[] = "qz.hlp";

}  // namespace

void showMessage(IWindow* owner, const char* text)
{
    IMessageBox(owner).show(text, MB_OK | MB_ERROR);
}

CalcWindow::CalcWindow(unsigned long windowId)
    : IFrameWindow(windowId, nullptr, nullptr, IRectangle(), frameFlags, frameStyle, "Vornic")
{
    entrySize = ISize(0, 0);
    value = 0.0;
    insertMode = 0;
    angleMode = 0;
    showingResult = 1;
    layout = 0;

    IFrameHandler::handleEventsFor(this);

    // The splash runs on by itself; nothing waits for it.
    IThread{splashThread};

    ISystemMenu systemMenu(this);
    systemMenu.addAsLast(IMenuItem(0, MIS_SEPARATOR), SC_SYSMENU);
    systemMenu.addAsLast(IMenuItem(257, MIS_TEXT).setText("About QZ ..."), SC_SYSMENU);

    helpWindow = new IHelpWindow(1, this);
    helpWindow->setAutoDeleteObject();
    mainHelpWindow = helpWindow;
    if (std::FILE* file = std::fopen(helpFileName, "rb")) {
        std::fclose(file);
        helpWindow->addLibraries(helpFileName);
    } else {
        showMessage(this, "Help File 'QZ.HLP' was not found, help will not be available");
    }
    helpWindow->setTitle("Vornic");
    (new KeysHelpHandler)->handleEventsFor(this);

    keypad = new IMultiCellCanvas(0, this, this);
    IMultiCellCanvas::setDefaultCell(ISize(0, 0));
    ICommandHandler::handleEventsFor(keypad);
    IKeyboardHandler::handleEventsFor(keypad);

    entry = new IEntryField(257, keypad, keypad);
    entry->setLimit(2048);
    // Must agree with the initial showingResult of 1, because setResultShown sets the alignment
    // only when the state changes.
    entry->setAlignment(IEntryField::right);
    IKeyboardHandler::handleEventsFor(entry);

    int next = 0;
    for (const KeyGroup& group : textKeyGroups) {
        if (group.sizingText)
            TextKey::setSizingText(group.sizingText);
        for (int i = 0; i < group.count; ++i)
            textKeys[next++] = new TextKey(group.ids[i], keypad);
    }

    editKeyPanel = new IMultiCellCanvas(1, keypad, keypad);
    IMultiCellCanvas::setDefaultCell(ISize(0, 0));
    // The slot is the id less 308: 312 goes to slot 4, and slot 3 stays null because no cell has
    // 311.
    for (const EditKeyCell& cell : editKeyCells)
        editKeys[cell.id - 308] = new BitmapKey(cell.id, editKeyPanel);
    equationsKey = new BitmapKey(322, keypad);

    for (const EditKeyCell& cell : editKeyCells)
        editKeyPanel->addToCell(editKeys[cell.id - 308], cell.column, 1);
    // The outer columns take what the panel has beyond its keys, so that the
    // row of keys stays centred.
    editKeyPanel->setColumnWidth(1, 0, true);
    editKeyPanel->setColumnWidth(14, 0, true);

    // The field spans columns 2 to 12 and the equations key takes 13; columns 1 and 14 and rows 1
    // and 3 are margins of 4.
    keypad->addToCell(entry, 2, 2, 11, 1);
    keypad->addToCell(equationsKey, 13, 2);
    keypad->setColumnWidth(1, 4);
    keypad->setColumnWidth(14, 4);
    keypad->setRowHeight(1, 4);
    keypad->setRowHeight(3, 4);

    showSciLayout();
    entrySize = entry->size();
    setClient(keypad);

    restoreSettings();

    {
        NationalSettings national;
        // The reference comes from national, so it is used only inside this block. IString counts
        // from 1: separator[1] is the first character, which the numbers use, while the key labels
        // take the whole string.
        const IString& separator = national.decimalSeparator();
        // An empty separator would leave the numbers without a point.
        decimalSeparatorChar = separator.empty() ? '.' : separator[1];
        setDecimalPoint(decimalSeparatorChar);
        const char* label = separator.empty() ? "." : static_cast<const char*>(separator);
        textKey(290)->setText(label);
        textKey(261)->setText(label);
    }

    // The two letters and their terminator fill all 3 bytes of piText. typePi sends the same
    // buffer, so the key types what its label shows.
    if (codePageFailed == 1)
        std::strcpy(piText, "pi");
    textKey(279)->setText(piText);

    showValue(0.0);
    setResultShown(showingResult);

    addTitleBarExtensions(this);

    show();
    IWindow::setFocus();
    entry->setFocus();
}

CalcWindow::~CalcWindow() = default;

TextKey* CalcWindow::textKey(unsigned long id) const
{
    for (TextKey* key : textKeys)
        if (key && key->id() == id)
            return key;
    return nullptr;
}

// The parameter hides the member value, which stays as it was. redisplay formats the member, so a
// number meant to survive a change of format must be stored there too.
void CalcWindow::showValue(double value)
{
    entry->setText(formatNumber(value));
}

// Results stand at the right, text being edited at the left. The field's text is untouched, so a
// caller that wants it empty clears it separately.
void CalcWindow::setResultShown(std::uint8_t shown)
{
    if (shown != showingResult)
        entry->setAlignment(shown ? IEntryField::right : IEntryField::left);
    showingResult = shown;
}
