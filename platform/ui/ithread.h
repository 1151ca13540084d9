// Threads of the program. A thread that initialises the window services
// gets an anchor block of its own; its dialogs are run for it on the
// user-interface thread.
#pragma once

#include "pm/pmdefs.h"

class IThread {
public:
    // Starts the function on a new thread at once; the thread runs on by
    // itself after this object is gone, and nobody waits for it.
    explicit IThread(void (*function)(), bool autoInitPM = true);
};

class ICurrentThread {
public:
    static HAB initializePM();
    static void terminatePM();
};
