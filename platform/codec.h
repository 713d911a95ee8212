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

// One code point in UTF-8 or UTF-16.
std::string utf8Of(char32_t cp);
std::u16string utf16Of(char32_t cp);

// Code points of UTF-16 text; an unpaired surrogate stands as itself.
std::u32string codePoints(std::u16string_view text);
// Code points of UTF-8 text; a malformed byte gives U+FFFD.
std::u32string codePointsOfUtf8(std::string_view text);

}  // namespace zelvo::platform
