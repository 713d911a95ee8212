#pragma once
// The content of the program's two window templates: every component with
// its kind, geometry, texts, states and event bindings. The build turns this
// into the serialized block the program carries (tools/zelvo_window_data.cpp).
#include "templates/template_format.h"

#include <cstddef>
#include <span>

namespace zelvo::mainwindow {

// MainWindow and ConsultWindow; `startPicture` is the start button's normal
// picture (a whole JPEG file).
templates::TemplateData windowTemplates(std::span<const std::byte> startPicture);

}  // namespace zelvo::mainwindow
