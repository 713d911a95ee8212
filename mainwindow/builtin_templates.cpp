#include "mainwindow/builtin_templates.h"

namespace zelvo::mainwindow {
namespace {
#include "window_data.inc"
}  // namespace

std::span<const std::byte> builtinTemplateBlock() { return std::as_bytes(std::span(kWindowTemplateBlock)); }
std::span<const std::byte> startPicture() { return std::as_bytes(std::span(kStartPictureJpeg)); }
std::span<const std::byte> stopPicture() { return std::as_bytes(std::span(kStopPictureJpeg)); }

}  // namespace zelvo::mainwindow
