// The equation library's entries for the main window: the one Equations
// dialog, made at start-up with every equation file of the current
// directory, shown on request, and the call it chose.
#pragma once

#include "ui/istring.h"

class EquationDialog;
class IFrameWindow;
class IHelpWindow;

// The one dialog, from createEquationLibrary to the end of the process.
extern EquationDialog* equationDialog;
// The main window's help window, whose keys help the dialog's F1 shows; set
// by the main window before it makes the library.
extern IHelpWindow* mainHelpWindow;

// Makes the dialog owned by the window, fills it with the fixed rows and
// the equation files' equations, and hands the user equations to the engine.
void createEquationLibrary(IFrameWindow* owner);
// Shows the dialog modally: 1 after "OK", 2 after "Cancel".
unsigned long showEquations();
// The call that the dialog's last "OK" chose; empty after "Cancel".
const IString& selectedEquation();
