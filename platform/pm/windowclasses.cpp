// The layer's window classes: each one's name, widget and procedure. The
// controls are in files of their own.
#include <cstring>

#include "pm/container.h"
#include "pm/controls_p.h"
#include "pm/win.h"

namespace {

const WindowClassInfo windowClasses[] = {
    {WC_FRAME, pm::makeFrame, pm::frameProcedure},
    {WC_BUTTON, pm::makeButton, pm::buttonProcedure},
    {WC_MENU, pm::makeMenu, pm::menuProcedure},
    {WC_STATIC, pm::makeStatic, pm::staticProcedure},
    {WC_ENTRYFIELD, pm::makeEntryField, pm::entryFieldProcedure},
    {WC_CANVAS, pm::makeCanvas, pm::canvasProcedure},
    {WC_CONTAINER, pm::makeContainer, pm::containerProcedure},
    {WC_MLE, pm::makeMle, pm::mleProcedure},
};

}  // namespace

namespace pm {

const WindowClassInfo* findWindowClass(PCSZ name)
{
    if (!name)
        return nullptr;
    for (const WindowClassInfo& info : windowClasses)
        if (info.name == name || std::strcmp(info.name, name) == 0)
            return &info;
    return nullptr;
}

}  // namespace pm
