#pragma once
// Character-indexed text functions over GBK byte strings.
//
// The naming engine counts and picks characters, never bytes. These are native
// versions of seven small script functions; every argument keeps the meaning the
// script language (JScript) gives the expressions (String.prototype.substr, slice, indexOf,
// lastIndexOf, split/sort/join), with positions and counts in characters.
//
// A character is one byte below 0x80, a four-byte GB18030 sequence, or a byte of
// 0x80 or more with the byte after it. A lead byte with nothing after it is one
// character of its own; no function reads past the end of a text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::engine {

// The text split into its characters, each a view into `text`.
std::vector<std::string_view> splitCharacters(std::string_view text);

// Byte length of the character starting at text[0]; 0 for an empty text.
std::size_t characterLength(std::string_view text);

// t.length
std::int64_t 取字符串长度(std::string_view t);
// t.substr(i - 1, s) as JScript has it: a start before the first character
// is the first character.
std::string 取字符串中间(std::string_view t, std::int64_t i, std::int64_t s);
// t.slice(0, s)
std::string 取字符串左边(std::string_view t, std::int64_t s);
// t.slice(t.length - s)
std::string 取字符串右边(std::string_view t, std::int64_t s);
// t.indexOf(r, i - 1) + 1
std::int64_t 寻找字符串(std::string_view t, std::string_view r, std::int64_t i);
// t.lastIndexOf(r) + 1
std::int64_t 倒找字符串(std::string_view t, std::string_view r);
// t.split(s).sort(localeCompare).join(s), with a Chinese (pinyin) collation.
std::string 排序(std::string_view t, std::string_view s);

}  // namespace zelvo::engine
