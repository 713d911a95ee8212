#pragma once
// The window data compiled into the program: the serialized window templates
// (tools inspect them too) and the start button's two pictures.
#include <cstddef>
#include <span>

namespace zelvo::mainwindow {

std::span<const std::byte> builtinTemplateBlock();

// Whole JPEG files: the button while idle, and while a run goes.
std::span<const std::byte> startPicture();
std::span<const std::byte> stopPicture();

// The same two drawn at twice the size (PNG files), for high-density screens.
std::span<const std::byte> startPicture2x();
std::span<const std::byte> stopPicture2x();

}  // namespace zelvo::mainwindow
