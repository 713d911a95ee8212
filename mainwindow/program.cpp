/*
 * Assembles the program header the host is initialised with, then runs the start sequence. The
 * sequence is: initialise with the header, reset the shared state, hook the name lists, register
 * the exit clean-up, load MainWindow, then hand control to the host's loop. The header is built
 * once and kept in a static, because the host is given only its address.
 */
#include "mainwindow/program.h"

#include "components/libraries.h"
#include "mainwindow/builtin_templates.h"
#include "mainwindow/clipboard_copy.h"
#include "mainwindow/handlers.h"
#include "mainwindow/host_calls.h"
#include "mainwindow/program_state.h"

namespace zelvo::mainwindow {
namespace {

// Registered as the host's clean-up routine. It drops every run's listed-name set.
void exitRoutine() { programState().sets.clear(); }

}  // namespace

const host::ProgramHeader& programHeader() {
  static const host::ProgramHeader header = [] {
    host::ProgramHeader h;
    h.runMode = 3;
    h.buildNumber = 0x10AA3;
    h.codeBase = handlerTable();
    h.templateStart = builtinTemplateBlock().data();
    h.templateSize = builtinTemplateBlock().size();
    h.libraryCount = components::kLibraryCount;
    h.libraries = components::programLibraries();
    h.dllCommandCount = static_cast<std::uint32_t>(dllFunctionNames().size());
    h.dllLibraryNames = dllLibraryNames().data();
    h.dllFunctionNames = dllFunctionNames().data();
    return h;
  }();
  return header;
}

void startProgram() {
  ProgramState& p = programState();
  // Installs the default services only when no tick source is set, so services a test set before
  // this call are kept.
  if (!p.services.ticks) setProgramServices({});
  p.sets.clear();
  p.lastActivated.clear();
  watchNameLists();
  // Registered before MainWindow is loaded, so the clean-up is in place before any handler can
  // run.
  rt().primitiveCall(host::kPrimitiveRegisterCleanup, reinterpret_cast<std::uintptr_t>(&exitRoutine), 0);
  // The text functions are native: nothing to install into a script engine.
  rt().loadWindow(kMainWindow);
}

int programEntry() {
  rt().primitiveCall(host::kPrimitiveInitialise, reinterpret_cast<std::uintptr_t>(&programHeader()), 0);
  startProgram();
  rt().run();
  return 0;
}

}  // namespace zelvo::mainwindow
