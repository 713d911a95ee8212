#pragma once
// What the rest of the host asks of window creation: the style bits and pages
// of records, pointers, and the news that a window or component is gone.
// Internal to host/; loading and destroying windows are in runtime_host.h.
#include "host/component.h"
#include "templates/template_format.h"

#include <QCursor>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelvo::host {

// The style bits a record is created with: disabled and tab stop, except for
// kinds that manage their visibility themselves.
std::uint32_t creationStyle(const ComponentType& type, const templates::ComponentRecord& record);
// The 0-based page of the container a record sits on, or -1.
int containerPageOf(const templates::WindowTemplate& tmpl, const templates::ComponentRecord& record);
// The cursor that pointer data selects, if any.
std::optional<QCursor> pointerCursor(std::span<const std::byte> data);

// Called when a loaded window's widget is destroyed (closing it, or destroyWindow).
void windowDestroyed(WindowId window);
// The record's name and tag on its widget (see kTagProperty).
void publishRecord(QWidget* widget, const templates::ComponentRecord& record);
void publishTag(QWidget* widget, const std::string& tag);
// A component's widget is gone (service 2000); component 0 is the window's.
void componentDestroyed(WindowId window, ComponentId component);

}  // namespace zelvo::host
