/*
 * One shared application object, created on first use, runs the message loop.
 */
#include "ui/iapplication.h"

#include "pm/win.h"

ICurrentApplication& ICurrentApplication::run()
{
    WinRunMessageLoop();
    return *this;
}

ICurrentApplication& currentApplication()
{
    static ICurrentApplication application;
    return application;
}
