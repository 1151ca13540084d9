// What the keys, the accelerators and the system menu ask of the window.
#include "calcwindow.h"

bool CalcWindow::command(ICommandEvent& event)
{
    switch (event.commandId()) {
        case 319:
            showMiniLayout();
            return true;
        case 320:
            showSciLayout();
            return true;
        case 321:
            showBaseLayout();
            return true;
        default:
            return false;
    }
}
