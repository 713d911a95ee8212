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
  EXPECT_EQ(gbkToUtf16(utf16ToGbk(lone)), u"A\uFFFDB");
}
