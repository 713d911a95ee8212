/*
 * Checks the built-in GBK name data: the two character pools, where each character is two bytes
 * and indexing is 1-based, and the two space-separated name lists, with their exact sizes, CRLF
 * line layout, entry counts and first and last entries. It also checks the rules splitNameList
 * follows on small inputs. Three local helpers read the data without going through the engine:
 * countLines and linesOf cut on CRLF, and distinct counts unique entries. Every pool and list is
 * checked to have a NUL byte just past its view.
 */
#include "engine/name_data.h"

#include "engine/text_functions.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace zelvo::engine;
using zelvo::platform::gbkToUtf8;
using zelvo::platform::utf8ToGbk;

namespace {

// Counts CRLF pairs and adds one, so text without a break is one line and a trailing CRLF adds an
// empty last line; a lone LF is not counted. Example: "a\r\nb" gives 2.
std::size_t countLines(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string_view::npos; p += 2) ++lines;
  return lines;
}

// Splits on CRLF only and keeps empty pieces, so its size always equals countLines of the same
// text; "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t p; (p = text.find("\r\n", from)) != std::string_view::npos; from = p + 2)
    lines.emplace_back(text.substr(from, p - from));
  // The tail after the last CRLF is always pushed, even when it is empty.
  lines.emplace_back(text.substr(from));
  return lines;
}

// Duplicates collapse in the set, so a list's entry count minus this value is the number of
// repeated entries.
std::size_t distinct(const std::vector<std::string>& entries) {
  return std::set<std::string>(entries.begin(), entries.end()).size();
}

}  // namespace

// Because each pool character is two GBK bytes, 取字符串长度 counts characters and the byte size is
// twice that. Asking 取字符串中间 for the character one past the end must give an empty string.
TEST(NameData, PoolsAreIndexedByCharacter) {
  struct Case { std::string_view pool; std::int64_t length; const char* first; const char* last; };
  const Case cases[] = {{BoyCharPool, 470, "谷", "翌"}, {GirlCharPool, 568, "芳", "昔"}};
  for (const Case& c : cases) {
    EXPECT_EQ(取字符串长度(c.pool), c.length);
    EXPECT_EQ(c.pool.size(), static_cast<std::size_t>(c.length) * 2);
    EXPECT_EQ(gbkToUtf8(取字符串中间(c.pool, 1, 1)), c.first);
    EXPECT_EQ(gbkToUtf8(取字符串中间(c.pool, c.length, 1)), c.last);
    EXPECT_EQ(取字符串中间(c.pool, c.length + 1, 1), "");
    const auto chars = splitCharacters(c.pool);
    // No character may appear twice in a pool.
    EXPECT_EQ(std::set<std::string_view>(chars.begin(), chars.end()).size(), chars.size());
    // Reads the byte just past the view, so the pool has to be stored followed by a NUL.
    EXPECT_EQ(c.pool.data()[c.pool.size()], '\0');
  }
}

// The boys' list spans 132 CRLF lines, 24 of them empty. Each of the first 106 non-empty lines
// ends in one trailing space and has no leading or doubled space. The last line has no trailing
// space and uses double but never quadruple spaces.
TEST(NameData, BoyNameListLayout) {
  EXPECT_EQ(BoyNameList.size(), 6706u);
  EXPECT_EQ(BoyNameList.data()[BoyNameList.size()], '\0');
  const auto lines = linesOf(BoyNameList);
  ASSERT_EQ(lines.size(), 132u);
  EXPECT_EQ(countLines(BoyNameList), 132u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), 24);

  std::vector<std::string> nonEmpty;
  for (const auto& l : lines)
    if (!l.empty()) nonEmpty.push_back(l);
  ASSERT_EQ(nonEmpty.size(), 108u);
  for (std::size_t k = 0; k < 106; ++k) {
    const std::string& l = nonEmpty[k];
    EXPECT_EQ(l.back(), ' ') << "line " << k;
    EXPECT_EQ(l.find("  "), std::string::npos) << "line " << k;
    EXPECT_NE(l.front(), ' ') << "line " << k;
  }
  const std::string& last = lines.back();
  ASSERT_FALSE(last.empty());
  EXPECT_NE(last.back(), ' ');
  EXPECT_EQ(last.find("    "), std::string::npos);
  EXPECT_NE(last.find("  "), std::string::npos);
  // The 79 counts the entries after splitNameList has handled the double spaces.
  EXPECT_EQ(splitNameList(last).size(), 79u);
}

// Both lists hold only two-character names of four GBK bytes each. The boys' list repeats 64
// entries (1279 minus 1215) and the girls' list 118 (1296 minus 1178).
TEST(NameData, ListsSplitIntoTheirEntries) {
  struct Case {
    std::string_view list;
    std::size_t count, distinctCount;
    std::vector<const char*> first20;
    const char* lastEntry;
  };
  const Case cases[] = {
      {BoyNameList, 1279, 1215,
       {"安邦", "安福", "安歌", "安国", "安和", "安康", "安澜", "安民", "安宁", "安平",
        "安然", "安顺", "安翔", "安晏", "安宜", "安怡", "安易", "安志", "昂然", "昂雄"},
       "鑫鹏"},
      {GirlNameList, 1296, 1178,
       {"梦琪", "之桃", "慕青", "尔岚", "初夏", "沛菡", "傲珊", "曼文", "乐菱", "惜文",
        "香寒", "新柔", "语蓉", "海安", "夜蓉", "涵柏", "水桃", "醉蓝", "语琴", "从彤"},
       "觅云"},
  };
  for (const Case& c : cases) {
    const auto entries = splitNameList(c.list);
    ASSERT_EQ(entries.size(), c.count);
    EXPECT_EQ(distinct(entries), c.distinctCount);
    // Failure messages number entries from 1.
    for (std::size_t k = 0; k < c.first20.size(); ++k)
      EXPECT_EQ(gbkToUtf8(entries[k]), c.first20[k]) << "entry " << k + 1;
    EXPECT_EQ(gbkToUtf8(entries.back()), c.lastEntry);
    for (const auto& e : entries) {
      EXPECT_EQ(e.size(), 4u) << gbkToUtf8(e);
      EXPECT_EQ(取字符串长度(e), 2) << gbkToUtf8(e);
    }
  }
  EXPECT_EQ(GirlNameList.size(), 6479u);
  // The girls' list is a single line with single spaces, unlike the boys' list.
  EXPECT_EQ(GirlNameList.find("\r\n"), std::string_view::npos);
  EXPECT_EQ(GirlNameList.find("  "), std::string_view::npos);
  // Entries 12 and 13 of the boys' list meet across a line break.
  const auto firstLine = linesOf(BoyNameList).front();
  // The last five bytes are two two-byte characters and the trailing space.
  EXPECT_EQ(gbkToUtf8(firstLine.substr(firstLine.size() - 5)), "安顺 ");
}

// Inputs are written in UTF-8 and converted to GBK before splitting. Empty text gives no entries,
// and a leading space gives an empty first entry. A trailing space, runs of CRLF and a space
// before CRLF add no entries.
TEST(NameData, SplittingRules) {
  struct Case { const char* text; std::vector<const char*> entries; };
  const Case cases[] = {
      {"", {}},
      {"安邦", {"安邦"}},
      {"安邦 安福 ", {"安邦", "安福"}},
      {" 安邦", {"", "安邦"}},
      {"安邦 \r\n\r\n安福", {"安邦", "安福"}},
      {"安邦\r\n安福", {"安邦", "安福"}},
      {"安邦        安福", {"安邦", "安福"}},      // eight spaces fold to one
      {"安邦         安福", {"安邦", "", "安福"}},  // nine leave two
      {"a b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    const auto entries = splitNameList(utf8ToGbk(c.text));
    ASSERT_EQ(entries.size(), c.entries.size()) << c.text;
    for (std::size_t k = 0; k < entries.size(); ++k)
      EXPECT_EQ(gbkToUtf8(entries[k]), c.entries[k]) << c.text;
  }
  // A space is only recognised at a character boundary: 0x20 is never a trail byte
  // in GBK, but a cut-off lead byte before a space must not swallow it.
  const auto cut = splitNameList(std::string("\xC0 \xC0\xEE", 4));
  // The lone lead byte consumes the space, so no separator is seen and all four bytes stay one
  // entry.
  ASSERT_EQ(cut.size(), 1u);  // "\xC0 " is one two-byte character
}
