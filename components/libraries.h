#pragma once
// The support libraries of the program, in header order: library n's types
// carry n in the high half of their type tags.
//   1 standard controls (window, EditBox, Label, Button, CheckBox, RadioBox,
//     ComboBox, ListBox, Tab)   2 web view (HtmlViewer)   3 list view (ListView)
//   4 lunar date box            6 picture button (SuperBtn)
//   5, 7, 8, 9 data-type libraries with no component kinds.
#include "host/component.h"

#include <cstdint>

namespace zelvo::components {

inline constexpr std::uint32_t kLibraryCount = 9;
const host::SupportLibrary* const* programLibraries();

// Each library's descriptor, defined beside its kinds.
const host::SupportLibrary& standardLibrary();
const host::SupportLibrary& webLibrary();
const host::SupportLibrary& listViewLibrary();
const host::SupportLibrary& lunarDateBoxLibrary();
const host::SupportLibrary& pictureButtonLibrary();

// A library with no kinds of ours.
const host::SupportLibrary& emptyLibrary();

}  // namespace zelvo::components
