/*
 * Checks conversion between GBK bytes, UTF-8 and UTF-16, and the code-point helpers. It covers
 * exact round trips, a four-byte GBK-side form for a character outside the two-byte table, and
 * U+FFFD for undecodable input, with conversion carrying on after it.
 */
#include "platform/codec.h"

#include <gtest/gtest.h>

using namespace zelvo::platform;

TEST(Codec, GbkTextKeepsItsBytes) {
  const std::string gbk = "\xC0\xEE\xB0\xB2\xB0\xEE abc";  // 李安邦 abc
  EXPECT_EQ(gbkToUtf8(gbk), "李安邦 abc");
  EXPECT_EQ(utf8ToGbk("李安邦 abc"), gbk);
}

TEST(Codec, CharacterOutsideGbkSurvivesRoundTrip) {
  const std::string utf8 = "\xF0\xA0\x80\x8B";  // U+2000B
  const std::string gb = utf8ToGbk(utf8);
  EXPECT_EQ(gb.size(), 4u);
  EXPECT_EQ(gbkToUtf8(gb), utf8);
  EXPECT_EQ(gbkToUtf16(gb), std::u16string(u"\U0002000B"));
  EXPECT_EQ(utf16ToGbk(u"\U0002000B"), gb);
}

TEST(Codec, InvalidBytesDecodeToReplacementAndConversionGoesOn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
  };
  // An invalid trail byte costs only its lead, so the space after 0x81 survives. A cut-off
  // sequence at the end, whether of two or three bytes, gives one U+FFFD.
  const Case cases[] = {
      {"bad trail byte", std::string("\x81\x20""A", 3), u"\uFFFD A"},
      {"lone 0x80", std::string("\x80""A\xC0\xEE", 4), u"\uFFFDA李"},
      {"0xFF", std::string("\xFF""B", 2), u"\uFFFDB"},
      {"truncated lead at end", std::string("\xC0\xEE\xC0", 3), u"李\uFFFD"},
      {"truncated four-byte sequence", std::string("\x95\x32\x82", 3), u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(gbkToUtf16(c.bytes), c.expected) << c.name;
}

TEST(Codec, EmptyAndUnpairedSurrogate) {
  EXPECT_EQ(gbkToUtf8(""), "");
  EXPECT_EQ(utf8ToGbk(""), "");
  const std::u16string lone = {u'A', char16_t(0xD800), u'B'};
  // A lone high surrogate comes back as U+FFFD, and its neighbours are kept.
  EXPECT_EQ(gbkToUtf16(utf16ToGbk(lone)), u"A\uFFFDB");
}

// One character per width of UTF-8, and one beyond the BMP for UTF-16's pairs.
TEST(Codec, CodePointsBothWays) {
  const std::u32string cps = U"A\u00E9\u674E\U0002000B";
  std::string utf8;
  std::u16string utf16;
  for (const char32_t cp : cps) {
    utf8 += utf8Of(cp);
    utf16 += utf16Of(cp);
  }
  EXPECT_EQ(utf8, "A\xC3\xA9\xE6\x9D\x8E\xF0\xA0\x80\x8B");
  EXPECT_EQ(utf16, u"A\u00E9\u674E\U0002000B");
  EXPECT_EQ(codePointsOfUtf8(utf8), cps);
  EXPECT_EQ(codePoints(utf16), cps);
}

TEST(Codec, BrokenTextGivesCodePointsStill) {
  // UTF-16 decoding passes a lone surrogate through as its own value. UTF-8 decoding replaces each
  // bad byte, so the cut-off E6 9D gives two U+FFFD.
  EXPECT_EQ(codePoints(std::u16string{u'A', char16_t(0xD800), u'B'}), (std::u32string{U'A', 0xD800, U'B'}));
  EXPECT_EQ(codePoints(std::u16string{u'A', char16_t(0xDC00)}), (std::u32string{U'A', 0xDC00}));
  EXPECT_EQ(codePointsOfUtf8("A\xFF" "B\xE6\x9D"), U"A\uFFFDB\uFFFD\uFFFD");
}
