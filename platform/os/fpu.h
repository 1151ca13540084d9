// The floating-point environment of the program.
//
// The program computes with an x87-style control word: bits 0, 2, 3 and 4
// mask the invalid-operation, zero-divide, overflow and underflow traps
// (a clear bit traps), bits 1 and 5 the denormal and inexact ones. The
// process starts with 0x0322: invalid operation, division by zero, overflow
// and underflow trap. A trap ends the process.
//
// The traps are in force only while the program's own code runs: at every
// place where the layer passes control to the program (a message delivered
// from a Qt event, and the program's entry itself) and not while Qt runs,
// so that the toolkit's own arithmetic is never trapped. The layer's
// functions that call Qt hold the traps off for as long as they do.
#pragma once

// The calling thread's control word for the program: the start-up word, or
// the word last loaded on this thread.
unsigned short queryFpControlWord();
// Makes the word the calling thread's control word for the program and puts
// it in force at once when the program's code is running; other threads keep
// theirs.
void loadFpControlWord(unsigned short word);

// Puts the program's environment in force for its lifetime, unless it
// already is; pending exception flags are cleared first.
class ProgramFloatingPoint {
public:
    ProgramFloatingPoint();
    ~ProgramFloatingPoint();
    ProgramFloatingPoint(const ProgramFloatingPoint&) = delete;
    ProgramFloatingPoint& operator=(const ProgramFloatingPoint&) = delete;

private:
    bool entered_;
};

// Masks every trap for its lifetime, as the toolkit expects, unless the
// toolkit's environment already is in force.
class ToolkitFloatingPoint {
public:
    ToolkitFloatingPoint();
    ~ToolkitFloatingPoint();
    ToolkitFloatingPoint(const ToolkitFloatingPoint&) = delete;
    ToolkitFloatingPoint& operator=(const ToolkitFloatingPoint&) = delete;

private:
    bool entered_;
};
