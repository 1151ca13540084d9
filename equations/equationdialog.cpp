/*
 * Runs the Equations dialog from its centred, filtered display to its dismissal, and leaves the
 * outcome in resultText. Button commands arrive in command(); opening a record in the container
 * takes the same path as "OK" through recordOpened(). Cancelling undoes the marks that the
 * container's commands left on the records. At start-up takeLoadedFiles() fills the file knowledge
 * that later saves rely on, and posts a command to the dialog itself if some files were cut.
 */
#include "equationdialog.h"

#include <algorithm>
#include <vector>

#include "equationcontainer.h"
#include "equationlibrary.h"
#include "equationloading.h"
#include "equationrecord.h"
#include "equationtext.h"
#include "ids.h"
#include "pm/win.h"
#include "readonlyfilter.h"
#include "ui/iaccelerator.h"
#include "ui/icontrols.h"
#include "ui/ihelp.h"
#include "ui/imessagebox.h"

namespace {

constexpr std::size_t removalLimit = 255;
// Posted to the dialog at start-up, so that the message about the files past
// the bound comes once the main window is shown.
constexpr unsigned long loadReportCommandId = 0x7F01;

}  // namespace

EquationDialog::EquationDialog(IWindow* owner) : IFrameWindow(equationsDialogId, nullptr, owner)
{
    ICommandHandler::handleEventsFor(this);
    container = new EquationContainer(equationContainerId, this);
    accelerator_ = new IAccelerator(equationsDialogId, this);
}

EquationDialog::~EquationDialog()
{
    ICommandHandler::stopHandlingEventsFor(this);
}

unsigned long EquationDialog::showModally()
{
    IWindow::setFocus();
    ISize desktop(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                  WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    ISize dialog = size();
    // Half of the spare room goes on each side: a dialog 600 wide on a desktop 1024 wide starts at
    // (1024 - 600) / 2 = 212.
    moveTo(
        IPoint((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2));
    // Applied at each showing, since records may have been added or changed since the last one.
    container->filter(ReadOnlyFilter());
    container->refresh();
    container->setFocus();
    return IFrameWindow::showModally();
}

bool EquationDialog::command(ICommandEvent& event)
{
    switch (event.commandId() & 0xFFFF) {
        case equationsOkId:
            acceptEquation();
            return true;
        case equationsCancelId:
            cancel();
            return true;
        case equationsSaveId:
            saveEquations();
            return true;
        case loadReportCommandId:
            reportCutFiles();
            return true;
        case keysHelpCommandId:
            // Without a help window the key does nothing, but still counts as handled.
            if (mainHelpWindow)
                mainHelpWindow->show(IHelpWindow::keys);
            return true;
        default:
            return false;
    }
}

void EquationDialog::acceptEquation()
{
    // Saving comes first, so the selection is looked up, and its call built, from the records as
    // the save leaves them. With nothing selected the dialog still returns 1, so a caller has to
    // look at resultText as well.
    saveEquations();
    auto* selected = static_cast<EquationRecord*>(container->selectedObject());
    if (!selected)
        resultText = "";
    else
        resultText = IString(callTemplate(selected->abbreviation, selected->variableCount));
    dismiss(1);
}

void EquationDialog::cancel()
{
    disableUpdate();
    resultText = "";
    // New records are only collected during the walk and removed after it, so that the container
    // does not change while its objects are being visited.
    std::vector<EquationRecord*> removals;
    for (ICnrObj* object : container->objects()) {
        auto* record = static_cast<EquationRecord*>(object);
        if (record->isNew == 1 && removals.size() < removalLimit)
            removals.push_back(record);
        else
            record->revertEdits();
    }
    for (EquationRecord* record : removals) {
        // Taken out of the container before it is deleted, so that the container does not keep a
        // pointer to a freed record.
        container->removeObject(record, false);
        delete record;
    }
    enableUpdate();
    dismiss(2);
}

EquationRecord* EquationDialog::addEquationRecord(const char* abbreviation, long variableCount,
                                                  const char* equation, const char* fileName,
                                                  int writable, long builtIn)
{
    // The row is not put in order here; that takes a later sortByAbbreviation().
    auto* record =
        new EquationRecord(abbreviation, variableCount, equation, fileName, writable, builtIn);
    container->addObject(record);
    return record;
}

// The container's sort merges the runs already in order: rows in order
// cost one look at each.
void EquationDialog::sortByAbbreviation()
{
    container->sort(EquationNameCompare());
}

void EquationDialog::takeLoadedFiles(const std::vector<LoadedFile>& files)
{
    for (const LoadedFile& file : files) {
        // Creates the entry for a name not seen before and updates it otherwise.
        SaveFile& known = files_[file.name];
        known.exists = true;
        known.size = file.size;
        known.hash = file.hash;
        // Being cut or kept outweighs being read only: a file that is both cut and read only
        // becomes kept. With none of the three, the access stays as it was.
        if (file.cut || file.kept)
            known.access = SaveFile::Access::kept;
        else if (file.readOnly)
            known.access = SaveFile::Access::readOnly;
        if (file.cut)
            cutFiles_.push_back(file.name);
    }
    // One message serves all the files. It is posted, not sent, so this function returns before
    // command() receives it and calls reportCutFiles().
    if (!cutFiles_.empty())
        WinPostMsg(handle(), WM_COMMAND, MPFROMSHORT(USHORT(loadReportCommandId)),
                   MPFROM2SHORT(CMDSRC_OTHER, 0));
}

void EquationDialog::reportCutFiles()
{
    // A second posted report finds the list already emptied by the first and shows nothing.
    if (cutFiles_.empty())
        return;
    std::string text =
        "These equation files hold more than the program reads at start-up; their "
        "equations beyond that are not read, and the files are kept read only:";
    for (const std::string& name : cutFiles_)
        text += "\n" + name;
    // Emptied before the box opens, because the box handles messages while it is up and another
    // report could arrive then.
    cutFiles_.clear();
    IMessageBox box(this);
    box.setTitle(IResourceLibrary().loadString(warningTitleId));
    box.show(text.c_str(), MB_OK | MB_WARNING);
}

void EquationRecord::recordOpened(ICnrCtl* container)
{
    // The container's parent is the dialog that made it. Under any other parent the cast gives
    // null and opening a record does nothing.
    if (auto* dialog = dynamic_cast<EquationDialog*>(
            IWindow::windowWithHandle(WinQueryWindow(container->handle(), QW_PARENT))))
        dialog->acceptEquation();
}
