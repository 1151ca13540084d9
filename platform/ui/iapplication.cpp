/*
 * Runs Qt's event loop for one shared application object, or returns at once when quitting was
 * requested before the loop began.
 */
#include "ui/iapplication.h"

#include <QApplication>

#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/window_p.h"

ICurrentApplication& ICurrentApplication::run()
{
    pm::ensureApplication();
    if (pm::quitRequested())
        return *this;
    ToolkitFloatingPoint toolkit;
    QApplication::exec();
    return *this;
}

ICurrentApplication& currentApplication()
{
    static ICurrentApplication application;
    return application;
}
