#include "mainwindow/builtin_templates.h"

namespace zelvo::mainwindow {
namespace {
#include "window_data.inc"
}  // namespace

std::span<const std::byte> builtinTemplateBlock() {
  return std::as_bytes(std::span(kWindowTemplateBlock));
}

}  // namespace zelvo::mainwindow
