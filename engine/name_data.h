#pragma once
// The four built-in texts every given name is drawn from, as GBK bytes. Each
// view excludes the zero byte that follows it in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::engine {

// Pools of single characters, one unbroken run each, every character once.
extern const std::string_view BoyCharPool;
extern const std::string_view GirlCharPool;

// Two-character given names separated by spaces (the boys' list also by CR LF).
extern const std::string_view BoyNameList;
extern const std::string_view GirlNameList;

// A name list's entries in text order, computed afresh on every call: CR LF
// becomes a space, three passes fold double spaces, then the text is split at
// each space. Pieces between adjacent spaces and before a leading space are
// empty entries; a trailing space adds none; an empty text has none.
std::vector<std::string> splitNameList(std::string_view list);

// splitNameList of BoyNameList / GirlNameList, split once on first use.
const std::vector<std::string>& BoyNameEntries();
const std::vector<std::string>& GirlNameEntries();

}  // namespace zelvo::engine
