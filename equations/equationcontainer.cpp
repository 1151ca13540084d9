/*
 * Shows equation records as rows that can be edited in place and turns the choices of the pop-up
 * menu into edits, deletions and filter switches. The object is its own handler for four kinds of
 * events: the constructor attaches them and the destructor detaches the same four. Opening the
 * menu over a row stores its record in currentRecord, and the edit and delete commands act on that
 * pointer, not on the selection. Changes stay as marks on the records until the dialog saves or
 * cancels.
 */
#include "equationcontainer.h"

#include "equationrecord.h"
#include "ids.h"
#include "pm/keys.h"
#include "readonlyfilter.h"
#include "ui/icontrols.h"
#include "ui/imenu.h"

namespace {

// Every column shows text, left-aligned and vertically centred; the data
// has a line under the heading and may be edited, the heading not.
constexpr unsigned long headingStyle = CFA_STRING | CFA_LEFT | CFA_VCENTER | CFA_FITITLEREADONLY;
constexpr unsigned long dataStyle = CFA_STRING | CFA_LEFT | CFA_VCENTER | CFA_HORZSEPARATOR;

}  // namespace

EnterKeyHandler::EnterKeyHandler(EquationContainer* container) : container(container) {}

EnterKeyHandler::~EnterKeyHandler() = default;

bool EnterKeyHandler::virtualKey(IKeyboardEvent& event)
{
    if (event.virtualKey() != VK_ENTER && event.virtualKey() != VK_NEWLINE)
        return false;
    // Returning true reports the key as handled; for other keys the false above lets normal
    // processing go on.
    container->closeEdit();
    return true;
}

EquationContainer::EquationContainer(unsigned long id, IWindow* dialog) : ICnrCtl(id, dialog)
{
    ICnrHandler::handleEventsFor(this);
    ICnrEditHandler::handleEventsFor(this);
    ICnrMenuHandler::handleEventsFor(this);
    ICommandHandler::handleEventsFor(this);

    enterKeyHandler = new EnterKeyHandler(this);
    setMLEHandler(enterKeyHandler);

    showDetailsView();
    setContainerAttributes(CA_DETAILSVIEWTITLES);
    setAutoDeleteObject();
    setFont("Helv", 8);

    struct Column {
        IContainerColumn** member;
        IContainerColumn* column;
        const char* heading;
    };
    // The order of the entries is the order of the columns on screen. The last three columns read
    // their text through pointers to members of EquationRecord. Each column is also kept in a
    // member, because command() passes it to editObject() to say which cell to open.
    const Column columns[] = {
        {&abbrevColumn,
         new IContainerColumn(IContainerColumn::isIconViewText, headingStyle, dataStyle), "Abbrev"},
        {&varsColumn, new IContainerColumn(&EquationRecord::variablesText, headingStyle, dataStyle),
         "Vars"},
        {&equationColumn,
         new IContainerColumn(&EquationRecord::equationText, headingStyle, dataStyle), "Equation"},
        {&fileNameColumn,
         new IContainerColumn(&EquationRecord::fileNameText, headingStyle, dataStyle), "File Name"},
    };
    for (const Column& each : columns) {
        *each.member = each.column;
        each.column->enableDataUpdate();
        each.column->setHeadingText(each.heading);
        addColumn(each.column);
    }
}

EquationContainer::~EquationContainer()
{
    ICnrHandler::stopHandlingEventsFor(this);
    ICnrEditHandler::stopHandlingEventsFor(this);
    ICnrMenuHandler::stopHandlingEventsFor(this);
    ICommandHandler::stopHandlingEventsFor(this);
}

bool EquationContainer::makePopUpMenu(ICnrMenuEvent& event)
{
    return showEquationMenu(event);
}

bool EquationContainer::showEquationMenu(ICnrMenuEvent& event)
{
    // No pointer to the menu outlives this function, so the menu has to delete itself.
    auto* menu = new IPopUpMenu(equationMenuId, this);
    menu->setAutoDeleteObject();
    if (auto* record = static_cast<EquationRecord*>(event.object())) {
        // An edit still open may belong to another row, so it ends before currentRecord moves on.
        if (editedObject())
            closeEdit();
        currentRecord = record;
        if (record->isReadOnly()) {
            menu->disableItem(editSubmenuId);
            menu->disableItem(deleteCommandId);
        }
    } else {
        // The click hit no row: the commands that need a record are disabled, while adding and
        // filtering stay available.
        menu->disableItem(editSubmenuId);
        menu->disableItem(deleteCommandId);
    }
    if (ReadOnlyFilter::isOn() == 1)
        menu->checkItem(filterCommandId);
    menu->show(event.mousePosition());
    return true;
}

bool EquationContainer::command(ICommandEvent& event)
{
    // The command id is in the low 16 bits: 0x00017F01 would give 0x7F01.
    const unsigned long id = event.commandId() & 0xFFFF;
    IContainerColumn* column = nullptr;
    switch (id) {
        case addCommandId: {
            disableUpdate();
            auto* record = new EquationRecord("XXX", 1, "a", "user.eqn", 1, 0);
            currentRecord = record;
            // This mark makes Cancel remove the record, where an older one is only reverted.
            record->isNew = 1;
            addObject(record);
            scrollToObject(record);
            enableUpdate();
            refresh();
            // Scrolled again after the refresh, so that the new row is in view when its
            // abbreviation opens for editing.
            scrollToObject(record);
            editObject(record, abbrevColumn);
            return true;
        }
        case deleteCommandId:
            // Only marks the record; it stays an object that Cancel can still restore.
            if (currentRecord)
                currentRecord->markDeleted();
            return true;
        case editAbbreviationCommandId:
            column = abbrevColumn;
            break;
        case editVariablesCommandId:
            column = varsColumn;
            break;
        case editEquationCommandId:
            column = equationColumn;
            break;
        case editFileNameCommandId:
            column = fileNameColumn;
            break;
        case filterCommandId:
            if (ReadOnlyFilter::isOn() == 1)
                ReadOnlyFilter::switchOff();
            else
                ReadOnlyFilter::switchOn();
            // The filter's state is shared by all ReadOnlyFilter objects, so it is switched first
            // and a fresh object then applies it to the rows.
            filter(ReadOnlyFilter());
            return true;
        default:
            return false;
    }
    // The four edit commands meet here with their column chosen. Without a current record the
    // command still counts as handled, but nothing opens.
    if (currentRecord) {
        scrollToObject(currentRecord);
        editObject(currentRecord, column);
    }
    return true;
}

bool EquationContainer::editEnded(ICnrEditEvent& event)
{
    // Set whenever an edit on a record ends, without comparing the old text with the new.
    if (auto* record = static_cast<EquationRecord*>(event.object()))
        record->isModified = 1;
    return ICnrEditHandler::editEnded(event);
}
