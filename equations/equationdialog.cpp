#include "equationdialog.h"

#include <vector>

#include "equationcontainer.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "equationtext.h"
#include "ids.h"
#include "pm/win.h"
#include "readonlyfilter.h"
#include "ui/iaccelerator.h"
#include "ui/icontrols.h"
#include "ui/ihelp.h"

namespace {

constexpr std::size_t removalLimit = 255;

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
    moveTo(
        IPoint((desktop.width() - dialog.width()) / 2, (desktop.height() - dialog.height()) / 2));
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
        case keysHelpCommandId:
            if (mainHelpWindow)
                mainHelpWindow->show(IHelpWindow::keys);
            return true;
        default:
            return false;
    }
}

void EquationDialog::acceptEquation()
{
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
    std::vector<EquationRecord*> removals;
    for (ICnrObj* object : container->objects()) {
        auto* record = static_cast<EquationRecord*>(object);
        if (record->isNew == 1 && removals.size() < removalLimit)
            removals.push_back(record);
        else
            record->revertEdits();
    }
    for (EquationRecord* record : removals) {
        container->removeObject(record, false);
        delete record;
    }
    enableUpdate();
    dismiss(2);
}

void EquationDialog::addEquationRecord(const char* abbreviation, long variableCount,
                                       const char* equation, const char* fileName, int writable,
                                       long builtIn)
{
    container->addObject(
        new EquationRecord(abbreviation, variableCount, equation, fileName, writable, builtIn));
}

void EquationDialog::sortByAbbreviation()
{
    container->sort(EquationNameCompare());
}

void EquationRecord::recordOpened(ICnrCtl* container)
{
    if (auto* dialog = dynamic_cast<EquationDialog*>(
            IWindow::windowWithHandle(WinQueryWindow(container->handle(), QW_PARENT))))
        dialog->acceptEquation();
}
