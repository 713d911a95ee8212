#pragma once
// The ten DLL commands the program binds, and the clipboard routine that is
// written with them.
#include <span>

namespace zelvo::mainwindow {

// The commands' library and function names, in command order, for the
// program's header.
std::span<const char* const> dllLibraryNames();
std::span<const char* const> dllFunctionNames();

// Puts GBK text on the clipboard through the ten bound DLL commands; true
// when the clipboard took it.
bool CopyTextToClipboard(const char* text);

}  // namespace zelvo::mainwindow
