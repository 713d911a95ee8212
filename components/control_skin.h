#pragma once
// The control skin: a flat look for the standard controls of the GUI thread,
// those that exist and those created later. It takes over push buttons,
// check boxes, radio buttons, group boxes, edits (not the fields inside combo
// or spin boxes), combo boxes with their drop-down lists, and spin boxes;
// owner-drawn controls (picture button, list view, the date box's face, web
// view, labels, tabs) never change. Each taken-over control gets a style of
// the skin's own; switching off gives every one its original style back.
#include "host/runtime_host.h"

#include <QStyle>

#include <cstdint>

class QWidget;

namespace zelvo::components {

// skinControls(style): styles 1 to 3 switch the skin on in that look
// (switching it off first); any other number, or none, switches it off.
void skinControls(host::CommandResult* result, std::uint32_t count, host::CommandArg* args);

namespace skin {

// 1 flat and light, 2 a darker accent, 3 high contrast; anything else: off.
void apply(int style);
// The look in use, 0 when off.
int current();
// True for a widget the skin has taken over.
bool owns(const QWidget* widget);

// Controls that draw their own border (the kinds' thin sunken edge) ask
// their style with this hint first; a style that answers non-zero draws the
// border itself as this primitive, given a QStyleOptionFrame.
inline constexpr auto kDrawsBorderHint = static_cast<QStyle::StyleHint>(QStyle::SH_CustomBase + 0x5A31);
inline constexpr auto kBorderElement = static_cast<QStyle::PrimitiveElement>(QStyle::PE_CustomBase + 0x5A31);

}  // namespace skin
}  // namespace zelvo::components
