/*
 * Builds the calculator's main window and keeps its display in step with its state. The
 * constructor runs the private steps in turn, and later ones rely on controls made earlier: the
 * canvas is parent to the field and the keys, and labels are set once the text keys exist. The one
 * object is also attached as command handler to the keypad and as keyboard handler to both keypad
 * and field. After that the display changes through showValue and setResultShown, with
 * showingResult telling a result from an expression being edited.
 */
#include "calcwindow.h"

#include <cstdio>
#include <cstring>

#include "about.h"
#include "equationlibrary.h"
#include "keys.h"
#include "keyshelp.h"
#include "nationalsettings.h"
#include "numberformat.h"
#include "titlebar.h"
#include "ui/imessagebox.h"
#include "ui/ithread.h"

std::int16_t codePageFailed = 0;
// Three bytes hold one glyph with its terminator, or "pi" with its terminator, which fills the
// array exactly; a longer name would overflow in labelPiKey.
char piText[3] = "\xE3";

namespace {

constexpr unsigned long frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_AUTOICON;
constexpr unsigned long frameStyle = FS_DLGBORDER | FS_ICON | FS_ACCELTABLE | FS_TASKLIST;

const char helpFileName[] = "qz.hlp";

}  // namespace

void showMessage(IWindow* owner, const char* text)
{
    IMessageBox(owner).show(text, MB_OK | MB_ERROR);
}

// The construction follows the order the window's parts depend on: the
// keypad is laid out before the settings restore moves the frame, the
// title-bar extensions come after the initial display, and the equation
// library, which needs the help window, is made last.
CalcWindow::CalcWindow(unsigned long windowId)
    : IFrameWindow(windowId, nullptr, nullptr, IRectangle(), frameFlags, frameStyle, "Vornic")
{
    IFrameHandler::handleEventsFor(this);
    startSplash();
    addAboutItem();
    createHelp();
    createKeypad();
    createEntry();
    createTextKeys();
    createEditKeys();
    placeKeys();
    showFirstLayout();
    restoreSettings();
    applyNationalSettings();
    labelPiKey();
    showInitialValue();
    addTitleBarExtensions(this);
    createEquationLibrary(this);
    showAndFocus();
}

void CalcWindow::startSplash()
{
    // The splash runs on by itself; nothing waits for it.
    IThread{splashThread};
}

void CalcWindow::addAboutItem()
{
    ISystemMenu systemMenu(this);
    systemMenu.addAsLast(IMenuItem(0, MIS_SEPARATOR), SC_SYSMENU);
    systemMenu.addAsLast(IMenuItem(aboutCommandId, MIS_TEXT).setText("About QZ ..."), SC_SYSMENU);
}

void CalcWindow::createHelp()
{
    // Made whether or not the help file is found, so helpWindow is set when the keys-help command
    // uses it.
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
}

void CalcWindow::createKeypad()
{
    keypad = new IMultiCellCanvas(0, this, this);
    IMultiCellCanvas::setDefaultCell(ISize(0, 0));
    ICommandHandler::handleEventsFor(keypad);
    IKeyboardHandler::handleEventsFor(keypad);
}

void CalcWindow::createEntry()
{
    entry = new IEntryField(expressionFieldId, keypad, keypad);
    // selectShownResult selects 0 to 2048 to take the whole text, so a larger limit here needs a
    // larger range there.
    entry->setLimit(2048);
    entry->setAlignment(IEntryField::right);
    // typeText sends its characters to this field, so characterKey sees key commands' text as well
    // as real typing.
    IKeyboardHandler::handleEventsFor(entry);
}

void CalcWindow::createTextKeys()
{
    // Runs on across the groups: they start at 0, 20, 34 and 39 and fill 44 places. The sizing
    // text is shared by the class and read in the TextKey constructor, so it must be set before
    // the group's keys are made.
    std::size_t next = 0;
    for (const KeyGroup& group : textKeyGroups) {
        if (group.sizingText)
            TextKey::setSizingText(group.sizingText);
        for (int i = 0; i < group.count; ++i)
            textKeys[next++] = new TextKey(group.ids[i], keypad);
    }
}

void CalcWindow::createEditKeys()
{
    editKeyPanel = new IMultiCellCanvas(1, keypad, keypad);
    IMultiCellCanvas::setDefaultCell(ISize(0, 0));
    for (const EditKeyCell& cell : editKeyCells)
        editKeys[cell.id - firstEditKeyId] = new BitmapKey(cell.id, editKeyPanel);
    equationsKey = new BitmapKey(322, keypad);
}

void CalcWindow::placeKeys()
{
    for (const EditKeyCell& cell : editKeyCells)
        editKeyPanel->addToCell(editKeys[cell.id - firstEditKeyId], cell.column, 1);
    // The outer columns take what the panel has beyond its keys, so that the
    // row of keys stays centred.
    editKeyPanel->setColumnWidth(1, 0, true);
    editKeyPanel->setColumnWidth(14, 0, true);

    // The field spans columns 2 to 12 and the equations key takes 13, which leaves columns 1 and
    // 14 as margins.
    keypad->addToCell(entry, 2, 2, 11, 1);
    keypad->addToCell(equationsKey, 13, 2);
    keypad->setColumnWidth(1, 4);
    keypad->setColumnWidth(14, 4);
    keypad->setRowHeight(1, 4);
    keypad->setRowHeight(3, 4);
}

void CalcWindow::showFirstLayout()
{
    showSciLayout();
    entrySize = entry->size();
    setClient(keypad);
}

void CalcWindow::applyNationalSettings()
{
    NationalSettings national;
    // IString counts characters from 1, so separator[1] is the first one. Numbers use that
    // character alone, while the two keys show the whole separator.
    const IString& separator = national.decimalSeparator();
    // An empty separator would leave the numbers without a point.
    decimalSeparatorChar = separator.empty() ? '.' : separator[1];
    setDecimalPoint(decimalSeparatorChar);
    const char* label = separator.empty() ? "." : static_cast<const char*>(separator);
    textKey(290)->setText(label);
    textKey(261)->setText(label);
}

void CalcWindow::labelPiKey()
{
    if (codePageFailed == 1)
        std::strcpy(piText, "pi");
    textKey(279)->setText(piText);
}

void CalcWindow::showInitialValue()
{
    showValue(0.0);
    setResultShown(showingResult);
}

void CalcWindow::showAndFocus()
{
    show();
    IWindow::setFocus();
    entry->setFocus();
}

CalcWindow::~CalcWindow() = default;

// Returns null for an id outside textKeyGroups. The label steps use the result unchecked, so 261,
// 279 and 290 must stay in that table.
TextKey* CalcWindow::textKey(unsigned long id) const
{
    for (TextKey* key : textKeys)
        if (key && key->id() == id)
            return key;
    return nullptr;
}

void CalcWindow::showValue(double value)
{
    entry->setText(formatNumber(value));
}

// The alignment is touched only on a change, which works because createEntry aligns right and
// showingResult starts at 1.
void CalcWindow::setResultShown(std::uint8_t shown)
{
    if (shown != showingResult)
        entry->setAlignment(shown ? IEntryField::right : IEntryField::left);
    showingResult = shown;
}
