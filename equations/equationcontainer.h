// The container of the Equations dialog: one row per equation record in the
// columns "Abbrev", "Vars", "Equation" and "File Name", edited through its
// pop-up menu and in place.
#pragma once

#include "ui/icnrctl.h"
#include "ui/icnrhandlers.h"
#include "ui/ihandlers.h"

class EquationRecord;
class EquationContainer;

// Ends an in-place edit on Enter or Newline instead of starting a line.
class EnterKeyHandler : public IKeyboardHandler {
public:
    explicit EnterKeyHandler(EquationContainer* container);
    ~EnterKeyHandler() override;

protected:
    bool virtualKey(IKeyboardEvent& event) override;

private:
    EquationContainer* container;
};

class EquationContainer : public ICnrCtl,
                          public ICnrEditHandler,
                          public ICnrHandler,
                          public ICnrMenuHandler,
                          public ICommandHandler {
public:
    EquationContainer(unsigned long id, IWindow* dialog);
    ~EquationContainer() override;

    bool showEquationMenu(ICnrMenuEvent& event);

    IContainerColumn* abbrevColumn = nullptr;
    IContainerColumn* varsColumn = nullptr;
    IContainerColumn* equationColumn = nullptr;
    IContainerColumn* fileNameColumn = nullptr;
    EnterKeyHandler* enterKeyHandler = nullptr;
    EquationRecord* currentRecord = nullptr;

protected:
    bool editEnded(ICnrEditEvent& event) override;
    bool makePopUpMenu(ICnrMenuEvent& event) override;
    bool command(ICommandEvent& event) override;
};
