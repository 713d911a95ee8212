#pragma once
// The one text codec between the program's GBK byte strings and Unicode.
// It converts with GB18030, so every GBK text keeps its bytes and a character
// that GBK lacks survives as a four-byte sequence instead of becoming "?".
#include <string>
#include <string_view>

namespace zelvo::platform {

// Invalid or truncated byte sequences decode to U+FFFD; decoding never stops early.
std::u16string gbkToUtf16(std::string_view gbk);
std::string gbkToUtf8(std::string_view gbk);

// Unpaired surrogates and invalid UTF-8 encode as U+FFFD's GB18030 bytes.
std::string utf16ToGbk(std::u16string_view text);
std::string utf8ToGbk(std::string_view utf8);

}  // namespace zelvo::platform
