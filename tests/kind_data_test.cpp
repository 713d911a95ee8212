/*
 * Tests the kind data readers and writers against samples, defaults and hand-built bytes. The
 * round-trip, version, truncation and trailing-byte tests loop over samples::everyKind. The layout
 * tests build their expected bytes with Build, which writes little-endian words and
 * length-prefixed texts and blobs by itself, so the writer is never used to check itself. Further
 * tests cover error offsets and texts, the 16-bit text-list count and its escape, older versions,
 * clamping of stored selections, list view records, the type-tag table and saved fuzzer inputs.
 */
#include "templates/kind_data.h"

#include "fuzz/kind_data_check.h"
#include "kind_data_samples.h"
#include "tests/support/regression_inputs.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace zelvo::templates;
namespace fs = std::filesystem;

namespace {

// Builds kind data by hand, so that layouts are checked against bytes
// rather than against our own writer.
class Build {
 public:
  // Little-endian: the low byte goes first.
  Build& u16(std::uint16_t v) {
    b_.push_back(static_cast<std::byte>(v));
    b_.push_back(static_cast<std::byte>(v >> 8));
    return *this;
  }
  // Writes the low half first, so the whole word comes out little-endian.
  Build& u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }
  Build& raw(std::string_view s) {
    for (char c : s) b_.push_back(static_cast<std::byte>(c));
    return *this;
  }
  // A text is a 32-bit byte count followed by its bytes, with no terminator.
  Build& text(std::string_view s) { return u32(static_cast<std::uint32_t>(s.size())).raw(s); }
  Build& blob(const Bytes& v) {
    u32(static_cast<std::uint32_t>(v.size()));
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
  }
  Build& words(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) u32(v);
    return *this;
  }
  // The implicit conversion lets a chain be assigned straight to Bytes; it returns a copy of the
  // buffer.
  operator Bytes() const { return b_; }
  const Bytes& bytes() const { return b_; }

 private:
  Bytes b_;
};

std::string kindLabel(const AnyKindData& d) { return kindName(kindOf(d)); }

// Reads empty data, which yields the kind's defaults at its highest version, only to reach the
// alternative's static kHighestVersion.
std::uint32_t highestVersion(Kind kind) {
  return std::visit([](const auto& d) { return std::remove_cvref_t<decltype(d)>::kHighestVersion; },
                    readKindData(kind, {}).value());
}

const std::string kSongTi = "\xCB\xCE\xCC\xE5";  // 宋体

}  // namespace

TEST(KindData, EveryKindRoundTripsWithEveryFieldChanged) {
  const auto samples = samples::everyKind();
  // One sample per kind, in Kind order, which the index check below relies on.
  ASSERT_EQ(samples.size(), kKindCount);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const AnyKindData& sample = samples[i];
    SCOPED_TRACE(kindLabel(sample));
    EXPECT_EQ(kindOf(sample), static_cast<Kind>(i));
    const Bytes written = writeKindData(sample);
    const auto read = readKindData(kindOf(sample), written);
    ASSERT_TRUE(read) << read.error().what;
    EXPECT_EQ(read.value(), sample);
    // Nothing in the sample is a default, so a field the format forgot
    // would come back at its default and fail above; this guards the sample.
    EXPECT_NE(sample, readKindData(kindOf(sample), {}).value());
  }
}

TEST(KindData, EmptyDataIsEveryDefaultAtTheHighestVersion) {
  for (std::size_t i = 0; i < kKindCount; ++i) {
    const Kind kind = static_cast<Kind>(i);
    SCOPED_TRACE(kindName(kind));
    const auto read = readKindData(kind, {});
    ASSERT_TRUE(read);
    std::visit(
        [&](const auto& d) {
          using T = std::remove_cvref_t<decltype(d)>;
          // Empty data must equal a default-constructed value, version included.
          EXPECT_EQ(d, T{});
          EXPECT_EQ(d.version, T::kHighestVersion);
        },
        read.value());
  }
  // A few defaults the kinds rely on at creation.
  EXPECT_EQ(readComboBoxData({})->currentItem, -1);
  EXPECT_EQ(readEditBoxData({})->passwordCharacter, '*');
  EXPECT_EQ(readSuperBtnData({})->caption, "\xB3\xAC\xBC\xB6\xB0\xB4\xC5\xA5");  // 超级按钮
  EXPECT_FALSE(readListViewData({})->font.has_value());
  EXPECT_FALSE(readCnCalendarData({})->date.has_value());
}

TEST(KindData, VersionAboveTheHighestRefuses) {
  for (const AnyKindData& sample : samples::everyKind()) {
    const Kind kind = kindOf(sample);
    SCOPED_TRACE(kindName(kind));
    // Tests both one above the highest version and the largest word, so the refusal also holds at
    // the top of the range.
    for (std::uint32_t version : {highestVersion(kind) + 1, 0xFFFFFFFFu}) {
      Bytes data = writeKindData(sample);
      const Bytes word = Build().u32(version);
      // Only the leading version word changes and the rest stays valid, so the refusal must come
      // from the version.
      std::copy(word.begin(), word.end(), data.begin());
      const auto read = readKindData(kind, data);
      ASSERT_FALSE(read);
      EXPECT_NE(read.error().what.find("version"), std::string::npos) << read.error().what;
    }
  }
}

// Every proper prefix of a written sample is cut inside some field and
// refuses; so does one byte more. The list box's later fields are opaque,
// so a cut inside them leaves a shorter tail.
TEST(KindData, TruncationAndTrailingBytesRefuse) {
  for (const AnyKindData& sample : samples::everyKind()) {
    const Kind kind = kindOf(sample);
    SCOPED_TRACE(kindName(kind));
    Bytes data = writeKindData(sample);
    // Example: a list box written as D bytes with a 9-byte tail still reads from any prefix of D-9
    // bytes or more, and then has n-(D-9) later bytes.
    const std::size_t tail = kind == Kind::ListBox ? std::get<ListBoxData>(sample).laterFields.size() : 0;
    for (std::size_t n = 1; n < data.size(); ++n) {
      const auto read = readKindData(kind, std::span(data).first(n));
      if (n >= data.size() - tail) {
        ASSERT_TRUE(read) << n;
        EXPECT_EQ(std::get<ListBoxData>(read.value()).laterFields.size(), n - (data.size() - tail));
      } else {
        EXPECT_FALSE(read) << "accepted " << n << " of " << data.size() << " bytes";
      }
    }
    data.push_back(std::byte{0});
    // The extra zero is accepted only where it can join the list box's opaque tail.
    EXPECT_EQ(readKindData(kind, data).ok(), kind == Kind::ListBox);
  }
}

TEST(KindData, ErrorsNameTheFieldAndWhereItStarts) {
  // An edit box cut inside its 16-bit password character.
  Bytes data = Build().u32(2).words(0, 9).u16('*');
  data.pop_back();
  const auto read = readEditBoxData(data);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().offset, 40u);
  EXPECT_EQ(read.error().what, "passwordCharacter: the data ends inside it");
}

TEST(KindData, ComboBoxLayoutMatchesHandBuiltBytes) {
  // The position list of the main window: a drop-down list with "一字"
  // selected, in 宋体.
  Bytes font = writeLogFont(samples::songTi16());
  // A font blob holds either nothing or this 60-byte record; the blob sizes below depend on that.
  ASSERT_EQ(font.size(), 60u);
  // In order: version 3, type, four zero words, extra item height, two words, current item, font
  // blob, an item data blob of two words, empty content, a 16-bit item count, two items, two
  // further texts and a further word.
  const Bytes data = Build()
                         .u32(3)
                         .u32(2)  // type
                         .words(0, 4)
                         .u32(1)  // extra item height
                         .u32(0)
                         .u32(0xFFFFFF)
                         .u32(0)  // current item
                         .blob(font)
                         .blob(Build().u32(10).u32(20))
                         .text("")
                         .u16(2)
                         .text("\xD2\xBB\xD7\xD6")
                         .text("\xB6\xFE\xD7\xD6")
                         .text("a")
                         .text("b")
                         .u32(7);
  const auto read = readComboBoxData(data);
  ASSERT_TRUE(read) << read.error().what;
  const ComboBoxData& c = read.value();
  EXPECT_EQ(c.type, 2u);
  // The stored 0 is read as it is; reading does no clamping.
  EXPECT_EQ(c.currentItem, 0);
  ASSERT_TRUE(c.font);
  EXPECT_EQ(c.font->height, -16);
  EXPECT_EQ(c.font->weight, 400);
  EXPECT_EQ(c.font->charset, 134);
  EXPECT_EQ(c.font->face, kSongTi);
  EXPECT_EQ(c.itemData, (std::vector<std::uint32_t>{10, 20}));
  EXPECT_EQ(c.items, (std::vector<std::string>{"\xD2\xBB\xD7\xD6", "\xB6\xFE\xD7\xD6"}));
  EXPECT_EQ(c.furtherText22, "a");
  EXPECT_EQ(c.furtherText23, "b");
  EXPECT_EQ(c.further24, 7u);
  // The writer must reproduce these exact bytes, so field order and widths are checked in both
  // directions.
  EXPECT_EQ(writeComboBoxData(c), data);
}

TEST(KindData, LogFontLayout) {
  const Bytes record = writeLogFont(samples::songTi16());
  // Height, three zero words, weight, then eight single bytes whose fourth is charset 134 (0x86),
  // then the 32-byte face: 5*4+8+32 = 60 bytes.
  const Bytes expected = Build()
                             .u32(static_cast<std::uint32_t>(-16))
                             .words(0, 3)
                             .u32(400)
                             .raw(std::string("\0\0\0\x86\0\0\0\0", 8))
                             .raw(kSongTi)
                             .raw(std::string(28, '\0'));
  EXPECT_EQ(record, expected);

  // Bytes after the face's terminator are not part of the face.
  Bytes dirty = record;
  // The face starts at 28, and its four bytes and terminator end by 33, so offset 45 lies past the
  // terminator.
  dirty[40 + 5] = std::byte{'x'};
  EXPECT_EQ(readLogFont(dirty).value(), samples::songTi16());

  Bytes unterminated = record;
  // Makes all 32 face bytes non-zero, so there is no terminator and the read refuses.
  std::fill(unterminated.begin() + 28, unterminated.end(), std::byte{'F'});
  EXPECT_FALSE(readLogFont(unterminated));

  LogFont tooLong;
  tooLong.face = std::string(32, 'F');
  // 32 characters leave no room for the terminator.
  EXPECT_THROW(writeLogFont(tooLong), std::invalid_argument);
  tooLong.face = std::string("a\0b", 3);
  // The read stops at the first NUL, so a face with a NUL inside could not come back whole; the
  // writer throws instead.
  EXPECT_THROW(writeLogFont(tooLong), std::invalid_argument);
}

TEST(KindData, FontBlobsOtherThanEmptyOr60BytesRefuse) {
  // The version and six words make 28 bytes, so the font blob starts at offset 28, where the
  // errors below are reported. The trailing u16 is an empty page title list.
  auto tabWithFont = [](const Bytes& font) -> Bytes { return Build().u32(3).words(0, 6).blob(font).u16(0); };
  EXPECT_FALSE(readTabData(tabWithFont({}))->font.has_value());
  EXPECT_TRUE(readTabData(tabWithFont(writeLogFont(samples::songTi16())))->font.has_value());
  for (std::size_t size : {1u, 59u, 61u}) {
    const auto read = readTabData(tabWithFont(Bytes(size)));
    ASSERT_FALSE(read) << size;
    EXPECT_EQ(read.error().offset, 28u);
  }
}

TEST(KindData, TwentyFourItemsStoreTheirCountIn16Bits) {
  ComboBoxData none;
  ComboBoxData hours;
  for (int h = 1; h <= 24; ++h) hours.items.push_back(std::to_string(h));
  const Bytes a = writeComboBoxData(none);
  const Bytes b = writeComboBoxData(hours);
  // The first byte that differs is where the item count starts, since both values share every
  // earlier field.
  const auto at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
  ASSERT_LT(at + 7, b.size());
  EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 7), Build().u16(24).text("1").bytes());
  // 24 length words (96 bytes), nine one-digit texts (1-9) and fifteen two-digit texts (10-24)
  // give 96+9+30 = 135 more bytes. The 16-bit count takes the same room for 0 and for 24.
  EXPECT_EQ(b.size(), a.size() + 4 * 24 + 9 + 2 * 15);
  EXPECT_EQ(readComboBoxData(b)->items, hours.items);
}

// The text list's count escape, with the page titles (a tab's last field).
TEST(KindData, TextListEscapeFor0xFFFFItemsAndMore) {
  // Version 3, six words and an empty font blob make 32 bytes, after which the page title list
  // starts.
  const Bytes head = Build().u32(3).words(0, 6).u32(0);
  {
    Bytes data = head;
    // 0xFFFF marks the escape; the real count follows as a 32-bit word.
    const Bytes list = Build().u16(0xFFFF).u32(2).text("x").text("yz");
    data.insert(data.end(), list.begin(), list.end());
    const auto read = readTabData(data);
    ASSERT_TRUE(read) << read.error().what;
    EXPECT_EQ(read->pageTitles, (std::vector<std::string>{"x", "yz"}));
    // The writer needs no escape for two.
    EXPECT_EQ(writeTabData(read.value()).size(), data.size() - 4);
  }
  // 0xFFFE is the largest plain count; 0xFFFF itself needs the escape because it is the marker.
  for (std::size_t count : {0xFFFEu, 0xFFFFu, 0x10000u}) {
    SCOPED_TRACE(count);
    TabData tab;
    tab.pageTitles.assign(count, "");
    const Bytes written = writeTabData(tab);
    const Bytes list(written.begin() + static_cast<std::ptrdiff_t>(head.size()), written.end());
    const Bytes expectedCount = count < 0xFFFF ? Build().u16(static_cast<std::uint16_t>(count)).bytes()
                                               : Build().u16(0xFFFF).u32(static_cast<std::uint32_t>(count)).bytes();
    EXPECT_EQ(Bytes(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(expectedCount.size())), expectedCount);
    // Each empty title costs only its 4-byte length word.
    EXPECT_EQ(list.size(), expectedCount.size() + 4 * count);
    EXPECT_EQ(readTabData(written)->pageTitles.size(), count);
  }
  // A count the data cannot hold refuses before anything is reserved.
  for (const Bytes& list : {Build().u16(0xFFFF).u32(0xFFFFFFFF).text("x").bytes(),
                            Build().u16(3).text("x").text("y").bytes(), Build().u16(0xFFFF).u16(1).bytes()}) {
    // The three lists are an escaped count of 0xFFFFFFFF with one text, a count of 3 with only two
    // texts, and an escape whose 32-bit count is cut to 16 bits. Each must fail at the start of
    // the list.
    Bytes data = head;
    data.insert(data.end(), list.begin(), list.end());
    const auto read = readTabData(data);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().offset, head.size());
  }
}

TEST(KindData, ItemDataMustBeWholeWords) {
  ListBoxData list;
  list.version = 1;
  list.itemData = {1, 2};
  Bytes data = writeListBoxData(list);
  ASSERT_TRUE(readListBoxData(data));
  // Lengthen the item data blob by one byte; it follows the empty font blob.
  const std::size_t blobAt = 4 + 8 * 4 + 4;
  // The version word, eight words and the empty font blob's length give 4+32+4 = 40. The byte
  // there is the low byte of the item data length, which is 8 for two words and is set to 9 here.
  data[blobAt] = std::byte{9};
  // Inserts the ninth byte after the length word and the eight data bytes, so every later field
  // keeps its place.
  data.insert(data.begin() + static_cast<std::ptrdiff_t>(blobAt + 4 + 8), std::byte{0});
  const auto read = readListBoxData(data);
  ASSERT_FALSE(read);
  // The error points at the blob's length word, not at the odd byte.
  EXPECT_EQ(read.error().offset, blobAt);
}

TEST(KindData, OlderVersionsKeepTheDefaultsOfLaterFields) {
  // A version-1 window: no taskbar word, no words of versions 3-5, no text of version 6.
  const Bytes v1 = Build()
                       .u32(1)
                       .u32(2)
                       .u32(0)
                       .u32(kDefaultColour)
                       .words(0, 1)
                       .words(1, 2)
                       .u32(1)
                       .u32(1)
                       .words(0, 5)
                       .blob({})
                       .blob({})
                       .blob({})
                       .text("title")
                       .text("");
  // Version 0 reads with the same layout as version 1.
  for (std::uint32_t version : {0u, 1u}) {
    Bytes data = v1;
    data[0] = static_cast<std::byte>(version);
    const auto read = readWindowData(data);
    ASSERT_TRUE(read) << read.error().what;
    EXPECT_EQ(read->version, version);
    EXPECT_EQ(read->border, 2u);
    EXPECT_EQ(read->maximiseButton, 0u);
    EXPECT_EQ(read->displayState, 1u);
    // Neither the taskbar word nor the always-on-top word is in version 1, so these values are
    // their defaults.
    EXPECT_EQ(read->inTaskbar, 1u);
    EXPECT_EQ(read->alwaysOnTop, 0u);
    EXPECT_EQ(read->title, "title");
  }
  // The writer writes version 6, which reads back the same.
  const auto read = readWindowData(v1);
  const Bytes v6 = writeWindowData(read.value());
  // The five words of versions 3-5 and the empty version-6 text's length word add 5*4+4 = 24
  // bytes.
  EXPECT_EQ(v6.size(), v1.size() + 5 * 4 + 4);
  WindowData expected = read.value();
  expected.version = 6;
  // Only the version changes; every field read from version 1 survives.
  EXPECT_EQ(readWindowData(v6).value(), expected);

  // A version-1 check box has no version-2 texts.
  const Bytes check = Build().u32(1).words(0, 4).u32(1).u32(0).u32(kDefaultColour).u32(1).blob({}).blob({}).text("c");
  ASSERT_TRUE(readCheckBoxData(check));
  EXPECT_EQ(readCheckBoxData(check)->checked, 1u);
  EXPECT_EQ(readCheckBoxData(check)->caption, "c");
}

TEST(KindData, ListBoxKeepsTheFieldsOfLaterVersionsAsTheyAre) {
  ListBoxData list;
  list.version = 2;
  list.laterFields = {std::byte{1}, std::byte{2}};
  const Bytes data = writeListBoxData(list);
  EXPECT_EQ(data[0], std::byte{2});
  EXPECT_EQ(readListBoxData(data).value(), list);

  list.version = 1;
  // Later fields cannot be kept at version 1, so the writer throws instead of dropping them.
  EXPECT_THROW(writeListBoxData(list), std::invalid_argument);
  list.laterFields.clear();
  EXPECT_EQ(writeListBoxData(list)[0], std::byte{1});
  list.version = 4;
  // The writer refuses version 4 even without later fields.
  EXPECT_THROW(writeListBoxData(list), std::invalid_argument);
}

TEST(KindData, DateBoxSettings) {
  const double date = 45000.75;
  const auto bits = std::bit_cast<std::uint64_t>(date);
  // The double's bit pattern goes out as two words, low half first, followed by the mode and the
  // format text.
  const Bytes v3 = Build().u32(3).u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32)).u32(1).text("%y");
  const auto read = readCnCalendarData(v3);
  ASSERT_TRUE(read) << read.error().what;
  EXPECT_EQ(read->date, date);
  EXPECT_EQ(read->mode, 1u);
  EXPECT_EQ(read->formatTemplate, "%y");
  EXPECT_EQ(writeCnCalendarData(read.value()), v3);

  // Version 1 holds the date alone.
  const Bytes v1(v3.begin(), v3.begin() + 12);
  Bytes one = v1;
  one[0] = std::byte{1};
  CnCalendarData dateOnly;
  dateOnly.version = 1;
  dateOnly.date = date;
  EXPECT_EQ(readCnCalendarData(one).value(), dateOnly);
  // Eight bytes cut the date in half, so the read refuses.
  EXPECT_FALSE(readCnCalendarData(Bytes(v3.begin(), v3.begin() + 8)));

  // Without a date there is only the empty block.
  EXPECT_TRUE(writeCnCalendarData({}).empty());
  CnCalendarData modeOnly;
  modeOnly.mode = 1;
  // With no date the writer produces the empty block, which has no place for a mode, so it throws.
  EXPECT_THROW(writeCnCalendarData(modeOnly), std::invalid_argument);
}

TEST(KindData, CurrentItemsAndPagesAreClampedAtCreation) {
  struct Case {
    std::int32_t stored;
    std::size_t items;
    std::int32_t item;  // combo and list box
    std::int32_t page;  // tab
  };
  // Item indexes above the range clamp to the last item, and every negative clamps to -1. Pages
  // clamp negatives to 0. With no entries the item is -1 and the page is 0.
  const Case cases[] = {
      {5, 2, 1, 1},    // stored 5 with two items starts with item 1
      {1, 2, 1, 1},    {0, 2, 0, 0},  {-1, 2, -1, 0}, {-7, 2, -1, 0},
      {0, 0, -1, 0},   {3, 0, -1, 0},
      {8, 1, 0, 0},    // selecting page 8 of one page selects it
      {0x7FFFFFFF, 3, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.items));
    ComboBoxData combo;
    combo.currentItem = c.stored;
    combo.items.assign(c.items, "x");
    EXPECT_EQ(clampedCurrentItem(combo), c.item);
    // And so after a trip through the bytes, where the stored value stays.
    EXPECT_EQ(readComboBoxData(writeComboBoxData(combo))->currentItem, c.stored);
    ListBoxData list;
    list.currentItem = c.stored;
    list.items.assign(c.items, "x");
    EXPECT_EQ(clampedCurrentItem(list), c.item);
    TabData tab;
    tab.firstPage = c.stored;
    tab.pageTitles.assign(c.items, "p");
    EXPECT_EQ(clampedFirstPage(tab), c.page);
  }
  // The tab position clamps to at most 3; 0xFFFFFFFF shows that the comparison is unsigned.
  for (auto [stored, clamped] : {std::pair{0u, 0u}, {3u, 3u}, {4u, 3u}, {0xFFFFFFFFu, 3u}}) {
    TabData tab;
    tab.tabPosition = stored;
    EXPECT_EQ(clampedTabPosition(tab), clamped);
  }
}

TEST(KindData, ListViewColumnsItemsAndImageLists) {
  const std::vector<ListViewColumn> columns = {{1, -1, 1, 120, kSongTi}, {0, 3, 2, -5, ""}};
  const Bytes c = writeListViewColumns(columns);
  // Each column is one byte, three words and then the face with a NUL terminator, so the first
  // column is 1+12+4+1 = 18 bytes.
  EXPECT_EQ(c, Build().raw(std::string(1, '\1')).u32(0xFFFFFFFF).u32(1).u32(120).raw(kSongTi).raw(std::string(1, '\0'))
                   .raw(std::string(1, '\0')).u32(3).u32(2).u32(static_cast<std::uint32_t>(-5)).raw(std::string(1, '\0')).bytes());
  EXPECT_EQ(readListViewColumns(c).value(), columns);

  const std::vector<ListViewItemRecord> items = {{0, 1, 2, 3, 98, "a", "tip"}, {1, -1, 0, 0, 0, "b", ""}};
  const Bytes i = writeListViewItems(items);
  EXPECT_EQ(readListViewItems(i).value(), items);
  // No bytes read as an empty list, not as an error.
  EXPECT_TRUE(readListViewItems({}).value().empty());

  // Only the prefix that ends on the first column or item boundary reads; every other cut refuses.
  for (std::size_t n = 1; n < c.size(); ++n)
    EXPECT_EQ(readListViewColumns(std::span(c).first(n)).ok(), n == 18) << n;  // 18: one whole column
  for (std::size_t n = 1; n < i.size(); ++n)
    EXPECT_EQ(readListViewItems(std::span(i).first(n)).ok(), n == 23) << n;  // 23: one whole item
  // A NUL inside the face would end it early on reading, so the writer throws.
  EXPECT_THROW(writeListViewColumns({{0, 0, 0, 0, std::string("a\0", 2)}}), std::invalid_argument);

  // The four mark characters, a word and at least one more byte; eight bytes alone are not enough.
  const Bytes mark = Build().raw("MITL").u32(0).raw("x");
  EXPECT_TRUE(hasImageListMark(mark));
  EXPECT_FALSE(hasImageListMark(std::span(mark).first(8)));
  EXPECT_FALSE(hasImageListMark(Build().raw("MITX").u32(0).raw("x").bytes()));
}

TEST(KindData, TypeTagsSelectTheKinds) {
  const std::pair<std::uint32_t, const char*> tags[] = {
      {0x00010001, "window"},   {0x0001000A, "Label"},    {0x0001000B, "Button"},
      {0x0001000C, "CheckBox"}, {0x0001000D, "RadioBox"}, {0x0001000E, "ComboBox"},
      {0x0001000F, "ListBox"},  {0x00010005, "EditBox"},  {0x00010015, "Tab"},
      {0x00020001, "HtmlViewer"}, {0x00060001, "SuperBtn"}, {0x00030004, "ListView"},
      {0x00040001, "CnCalendar"},
  };
  // Each tag maps to one kind and back to the same tag.
  for (auto [tag, name] : tags) {
    const auto kind = kindOfType(tag);
    ASSERT_TRUE(kind) << name;
    EXPECT_STREQ(kindName(*kind), name);
    EXPECT_EQ(typeOfKind(*kind), tag);
    // Empty data read for a kind reports that same kind back.
    EXPECT_EQ(kindOf(readKindData(*kind, {}).value()), *kind);
  }
  for (std::uint32_t tag : {0u, 0x00010002u, 0x00010003u, 0x00030001u, 0x80000002u})
    EXPECT_FALSE(kindOfType(tag)) << std::hex << tag;
}

// Inputs that once broke the fuzzer's property, kept as they were found.
TEST(KindData, FuzzRegressionsStillHold) {
  // The directory comes from the build; every input in it must still satisfy the fuzzer's
  // property.
  const fs::path dir = ZELVO_KIND_DATA_REGRESSIONS;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  for (const auto& [path, bytes] : zelvo::testing::regressionInputs(dir))
    EXPECT_TRUE(fuzz::kindDataHolds(bytes)) << path;
}
