#pragma once
// The serialized window templates compiled into the program, for tools that
// inspect them.
#include <cstddef>
#include <span>

namespace zelvo::mainwindow {

std::span<const std::byte> builtinTemplateBlock();

}  // namespace zelvo::mainwindow
