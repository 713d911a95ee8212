#include "engine/text_functions.h"

#include "platform/codec.h"

#include <gtest/gtest.h>

using namespace zelvo::engine;
using zelvo::platform::gbkToUtf8;
using zelvo::platform::utf8ToGbk;

namespace {
std::string g(const char* utf8) { return utf8ToGbk(utf8); }
std::string u(const std::string& gbk) { return gbkToUtf8(gbk); }
}  // namespace

TEST(TextFunctions, CountsCharactersNotBytes) {
  EXPECT_EQ(取字符串长度(g("谷安明")), 3);
  EXPECT_EQ(取字符串长度(""), 0);
  EXPECT_EQ(取字符串长度(g("李a b")), 4);
  // A four-byte GB18030 sequence is one character.
  EXPECT_EQ(取字符串长度(g("李\U0002000B明")), 3);
  // A lead byte cut off at the end is one character, and nothing past it is read.
  const std::string buffer = g("李") + "\xC0";
  EXPECT_EQ(取字符串长度(std::string_view(buffer.data(), 3)), 2);
  EXPECT_EQ(取字符串中间(std::string_view(buffer.data(), 3), 2, 1), "\xC0");
}

TEST(TextFunctions, MiddleFollowsJScriptSubstr) {
  const std::string t = g("谷安明");
  struct Case { std::int64_t i, s; const char* expected; };
  const Case cases[] = {
      {1, 1, "谷"}, {3, 1, "明"}, {4, 1, ""}, {2, 5, "安明"}, {1, 0, ""},
      {1, -1, ""},                // negative count: nothing
      {0, 1, "谷"},               // a start before the text is its start
      {-1, 2, "谷安"},
      {-100, 1, "谷"},
      {INT64_MIN, 1, "谷"}, {INT64_MAX, 1, ""}, {1, INT64_MAX, "谷安明"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(u(取字符串中间(t, c.i, c.s)), c.expected) << "i=" << c.i << " s=" << c.s;
  EXPECT_EQ(u(取字符串中间(g("李\U0002000B明"), 2, 1)), "\U0002000B");
}

TEST(TextFunctions, LeftAndRightFollowSlice) {
  const std::string t = g("谷安明");
  struct Case { std::int64_t s; const char* left; const char* right; };
  const Case cases[] = {
      {0, "", ""},         {1, "谷", "明"},     {2, "谷安", "安明"},   {3, "谷安明", "谷安明"},
      {4, "谷安明", "明"},  // slice(-1): a count past the length wraps round
      {5, "谷安明", "安明"}, {6, "谷安明", "谷安明"}, {7, "谷安明", "谷安明"},
      {-1, "谷安", ""},     {-3, "", ""},        {-9, "", ""},
      {INT64_MAX, "谷安明", "谷安明"}, {INT64_MIN, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(u(取字符串左边(t, c.s)), c.left) << "s=" << c.s;
    EXPECT_EQ(u(取字符串右边(t, c.s)), c.right) << "s=" << c.s;
  }
}

TEST(TextFunctions, FindFollowsIndexOf) {
  const std::string t = g("谷安明安");
  struct Case { const char* r; std::int64_t i; std::int64_t expected; };
  const Case cases[] = {
      {"安", 1, 2}, {"龙", 1, 0}, {"安", 3, 4}, {"安", 5, 0}, {"安", 0, 2}, {"安", -7, 2},
      {"明安", 1, 3}, {"", 1, 1}, {"", 3, 3}, {"", 99, 5}, {"谷安明安谷", 1, 0},
      {"安", INT64_MIN, 2}, {"安", INT64_MAX, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(寻找字符串(t, g(c.r), c.i), c.expected) << c.r << " from " << c.i;
  EXPECT_EQ(寻找字符串(g("谷安明"), g("安"), 1), 2);
  // Matching is by character: the middle bytes of two characters are no match.
  // "谷安" is B9 C8 B0 B2; "劝" is C8 B0.
  EXPECT_EQ(寻找字符串(g("谷安"), "\xC8\xB0", 1), 0);
}

TEST(TextFunctions, FindLastFollowsLastIndexOf) {
  const std::string t = g("谷安明安");
  EXPECT_EQ(倒找字符串(t, g("安")), 4);
  EXPECT_EQ(倒找字符串(t, g("谷")), 1);
  EXPECT_EQ(倒找字符串(t, g("龙")), 0);
  EXPECT_EQ(倒找字符串(t, ""), 5);
  EXPECT_EQ(倒找字符串("", ""), 1);
  EXPECT_EQ(倒找字符串(t, g("谷安明安谷")), 0);
  EXPECT_EQ(倒找字符串(g("谷安"), "\xC8\xB0"), 0);
}

TEST(TextFunctions, SortUsesChineseCollation) {
  // Pinyin order: an, gu, li, ming, zhang.
  EXPECT_EQ(u(排序(g("张,李,安,明,谷"), ",")), "安,谷,李,明,张");
  EXPECT_EQ(u(排序(g("明谷安"), "")), "安谷明");
  EXPECT_EQ(u(排序(g("b,,a"), ",")), ",a,b");
  EXPECT_EQ(u(排序("", ",")), "");
  EXPECT_EQ(u(排序("", "")), "");
  EXPECT_EQ(u(排序(g("李"), ",")), "李");
  // A multi-character separator and one that never occurs.
  EXPECT_EQ(u(排序(g("明和安和谷"), g("和"))), "安和谷和明");
  EXPECT_EQ(u(排序(g("明安"), ";")), "明安");
}
