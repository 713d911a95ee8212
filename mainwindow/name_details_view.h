#pragma once
// A name's details as rich text: the tooltip of a name in either list, and
// the consult window's own page. Plain C++; UTF-8 out.
#include "engine/name_details.h"

#include <string>
#include <string_view>

namespace zelvo::mainwindow {

// The pinyin line with the tone pattern, one row per character, the hints.
std::string nameTipHtml(const engine::NameDetails& details);

// Why the consult window shows its own page instead of the expert site.
enum class SiteTrouble { kUnreachable, kUntrusted };

// The whole page, titled "姓名详情": the details of `details`, or a short
// guide when it is null; then a line that the expert site could not be
// reached (or that its certificate was not trusted), with a link to
// `retryAddress` (or, when that is empty, a line that the site stays closed
// while the program runs as root).
std::string consultLocalPage(const engine::NameDetails* details, std::string_view retryAddress,
                             SiteTrouble trouble = SiteTrouble::kUnreachable);

}  // namespace zelvo::mainwindow
