/*
 * Exposes the data arrays from window_data.inc as read-only byte spans. The include sits inside an
 * anonymous namespace, so those arrays stay local to this file and are reached only through these
 * functions.
 */
#include "mainwindow/builtin_templates.h"

namespace zelvo::mainwindow {
namespace {
#include "window_data.inc"
}  // namespace

std::span<const std::byte> builtinTemplateBlock() { return std::as_bytes(std::span(kWindowTemplateBlock)); }
std::span<const std::byte> startPicture() { return std::as_bytes(std::span(kStartPictureJpeg)); }
std::span<const std::byte> stopPicture() { return std::as_bytes(std::span(kStopPictureJpeg)); }
std::span<const std::byte> startPicture2x() { return std::as_bytes(std::span(kStartPicture2xPng)); }
std::span<const std::byte> stopPicture2x() { return std::as_bytes(std::span(kStopPicture2xPng)); }

}  // namespace zelvo::mainwindow
