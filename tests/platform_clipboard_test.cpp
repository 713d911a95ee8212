#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "tests/support/fake_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zelvo::platform {
namespace {

// A literal's bytes, zero bytes inside it included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

TEST(GlobalMemoryTest, BlocksThroughHandles) {
  const GlobalHandle h = GlobalAlloc(kGlobalMovable | kGlobalZeroFill, 16);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(p[k], 0) << k;
  std::memset(p, 0xAB, 16);

  // Locks nest; the address stays the same.
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_NE(GlobalUnlock(h), 0);
  EXPECT_EQ(GlobalUnlock(h), 0);
  EXPECT_EQ(GlobalUnlock(h), 0);  // not locked any more

  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // freed twice: refused, nothing touched

  // Handles are not reused: a new block never answers to the old handle.
  const GlobalHandle next = GlobalAlloc(kGlobalMovable, 16);
  EXPECT_NE(next, h);
  EXPECT_EQ(GlobalFree(next), 0u);
}

TEST(GlobalMemoryTest, BadHandlesAndSizesFailCleanly) {
  for (const GlobalHandle bad : {GlobalHandle{0}, GlobalHandle{0xDEADBEEF}, ~GlobalHandle{0}}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_EQ(GlobalUnlock(bad), 0);
    EXPECT_EQ(GlobalSize(bad), 0u);
  }
  EXPECT_EQ(GlobalFree(0), 0u);
  EXPECT_EQ(GlobalFree(0xDEADBEEF), 0xDEADBEEFu);

  EXPECT_EQ(GlobalAlloc(kGlobalMovable | kGlobalZeroFill, kGlobalMaxBytes + 1), 0u);
  EXPECT_EQ(GlobalAlloc(0, ~std::size_t{0}), 0u);

  // An empty block is a block: it has a handle and an address.
  const GlobalHandle empty = GlobalAlloc(kGlobalMovable | kGlobalZeroFill, 0);
  ASSERT_NE(empty, 0u);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  EXPECT_EQ(GlobalFree(empty), 0u);
}

TEST(TextHelpersTest, LengthAndMove) {
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA("\xC0\xEE\r\n"), 4);  // bytes, not characters

  char buf[] = "abcdef";
  RtlMoveMemory(buf + 1, buf, 4);  // overlapping
  EXPECT_STREQ(buf, "aabcdf");
  RtlMoveMemory(nullptr, buf, 3);
  RtlMoveMemory(buf, nullptr, 3);
  RtlMoveMemory(buf, "xyz", 0);
  EXPECT_STREQ(buf, "aabcdf");
}

class ClipboardTest : public ::testing::Test {
 protected:

  // A block holding exactly these bytes.
  static GlobalHandle block(std::string_view content) {
    const GlobalHandle h = GlobalAlloc(kGlobalMovable | kGlobalZeroFill, content.size());
    std::memcpy(GlobalLock(h), content.data(), content.size());
    GlobalUnlock(h);
    return h;
  }

  zelvo::testing::FakeClipboard fake;
};

TEST_F(ClipboardTest, OpenIsExclusiveWithinTheProcess) {
  EXPECT_EQ(CloseClipboard(), 0);  // not open
  EXPECT_EQ(EmptyClipboard(), 0);
  EXPECT_NE(OpenClipboard(0), 0);
  EXPECT_EQ(OpenClipboard(0), 0);
  EXPECT_EQ(OpenClipboard(42), 0);
  EXPECT_NE(CloseClipboard(), 0);
  EXPECT_NE(OpenClipboard(0), 0);
  EXPECT_NE(CloseClipboard(), 0);
  EXPECT_TRUE(fake.log.empty());
}

TEST_F(ClipboardTest, TextBlocksAreDecodedUpToTheirFirstZero) {
  struct Case {
    std::string content;
    std::string expected;  // UTF-8
  };
  const Case cases[] = {
      {bytes("\0"), ""},
      {bytes("\xC0\xEE\xC3\xF7 [99\xB7\xD6]\r\n\0"), "李明 [99分]\r\n"},
      {bytes("ab\0cd\0"), "ab"},
      {"no zero at all", "no zero at all"},  // read up to the block's end, not past it
      {bytes("\x81\x30\x81\x30\0"), "\xC2\x80"},  // four-byte GB18030 survives
  };
  ASSERT_NE(OpenClipboard(0), 0);
  for (const Case& c : cases) {
    const GlobalHandle h = block(c.content);
    EXPECT_EQ(SetClipboardData(kClipboardText, h), h);
    ASSERT_FALSE(fake.log.empty());
    EXPECT_EQ(fake.log.back(), c.expected);
  }
  EXPECT_NE(CloseClipboard(), 0);
}

TEST_F(ClipboardTest, AnAcceptedBlockBelongsToTheClipboard) {
  ASSERT_NE(OpenClipboard(0), 0);
  const GlobalHandle first = block(bytes("one\0"));
  ASSERT_EQ(SetClipboardData(kClipboardText, first), first);
  EXPECT_EQ(GlobalFree(first), first);  // the caller can no longer free it
  EXPECT_EQ(GlobalSize(first), 4u);

  // A second block replaces the first, which the clipboard frees.
  const GlobalHandle second = block(bytes("two\0"));
  ASSERT_EQ(SetClipboardData(kClipboardText, second), second);
  EXPECT_EQ(GlobalSize(first), 0u);
  EXPECT_EQ(GlobalSize(second), 4u);

  // Emptying frees what the clipboard holds.
  EXPECT_NE(EmptyClipboard(), 0);
  EXPECT_EQ(GlobalSize(second), 0u);
  EXPECT_NE(CloseClipboard(), 0);
  EXPECT_EQ(fake.log, (std::vector<std::string>{"one", "two", "clear"}));
}

TEST_F(ClipboardTest, RefusedDataStaysWithTheCaller) {
  const GlobalHandle h = block(bytes("text\0"));
  EXPECT_EQ(SetClipboardData(kClipboardText, h), 0u);  // not open

  ASSERT_NE(OpenClipboard(0), 0);
  EXPECT_EQ(SetClipboardData(2, h), 0u);  // only text
  EXPECT_EQ(SetClipboardData(kClipboardText, 0), 0u);
  EXPECT_EQ(SetClipboardData(kClipboardText, 0xDEADBEEF), 0u);
  fake.refuse = true;
  EXPECT_EQ(SetClipboardData(kClipboardText, h), 0u);
  EXPECT_NE(CloseClipboard(), 0);

  EXPECT_TRUE(fake.log.empty());
  EXPECT_EQ(GlobalFree(h), 0u);  // still the caller's to free
}

TEST(SystemClipboardTest, TextReachesQClipboardAsUnicode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  clipboard->setText(QStringLiteral("before"));

  ASSERT_NE(OpenClipboard(0), 0);
  ASSERT_NE(EmptyClipboard(), 0);
  EXPECT_TRUE(clipboard->text().isEmpty());
  const GlobalHandle h = GlobalAlloc(kGlobalMovable | kGlobalZeroFill, 9);
  std::memcpy(GlobalLock(h), "\xCD\xF5\xB7\xBC\r\n\xC0\xEE", 8);  // 王芳 CR LF 李
  GlobalUnlock(h);
  EXPECT_EQ(SetClipboardData(kClipboardText, h), h);
  EXPECT_NE(CloseClipboard(), 0);
  EXPECT_EQ(clipboard->text(), QString::fromUtf8("王芳\r\n李"));

  ASSERT_NE(OpenClipboard(0), 0);
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
}  // namespace zelvo::platform
