#pragma once
// The application layer: the program's header for the runtime host, its entry
// routine and its start routine. The services tests substitute come with it.
#include "host/runtime_host.h"
#include "mainwindow/program_state.h"

namespace zelvo::mainwindow {

// What the header carries: the window templates, the program's libraries,
// the ten DLL commands, and the handler table as the code base.
const host::ProgramHeader& programHeader();

// The program entry that host::hostMain calls: initialises the host, runs the
// start routine, loads MainWindow and runs the loop. Returns 0.
int programEntry();

// The program's own start routine without the host's initialisation and the
// loop (tests run these separately): state, clean-up routine, MainWindow.
void startProgram();

}  // namespace zelvo::mainwindow
