/*
 * Tests the byte format of window template data: the cursor's primitive reads, the writer against
 * hand-built bytes, round trips through readTemplateData and writeTemplateData, and refusal of
 * truncated, malformed or inconsistent input. locate and the record offset helpers walk a block
 * produced by the writer to find single words, which putU32 then overwrites before the test checks
 * that reading fails with a non-empty message. All numbers in the format are little-endian 32-bit
 * words, which u32At, putU32 and Builder::u32 all follow.
 */
#include "templates/template_format.h"

#include "template_fixtures.h"
#include "templates/byte_cursor.h"
#include "tests/support/regression_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace zelvo::templates;
using Bytes = std::vector<std::byte>;

namespace {

// Byte at+3 is shifted in first so byte at ends up lowest; bytes 01 00 00 00 give 1. at() throws
// out_of_range if a test computes an offset past the end.
std::uint32_t u32At(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | std::to_integer<std::uint32_t>(b.at(at + i));
  return v;
}

// Writes the low byte first, mirroring u32At; at() throws rather than grow the vector when the
// offset is out of range.
void putU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::byte>(v >> (8 * i));
}

// Builds bytes by hand, independently of the writer.
struct Builder {
  Bytes out;
  Builder& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(v >> (8 * i)));
    return *this;
  }
  Builder& raw(const std::string& s) {
    for (char c : s) out.push_back(static_cast<std::byte>(c));
    return *this;
  }
  // A text followed by one zero byte, the zero-terminated text encoding used for names, remarks
  // and tags.
  Builder& z(const std::string& s) { return raw(s).raw(std::string(1, '\0')); }
  Builder& bytes(const Bytes& b) {
    out.insert(out.end(), b.begin(), b.end());
    return *this;
  }
};

// Where things are in the first window block of a valid block.
struct FirstWindow {
  std::size_t count;    // component count word
  std::size_t table;    // table length word; the table starts 4 bytes later
  std::size_t records;  // start of the records area
  // Number of components, read from the count word.
  std::uint32_t n;
  // Component ids come first in the table, one word per record.
  std::size_t id(std::size_t i) const { return table + 4 + 4 * i; }
  // After the n ids come n offset words; with n = 6, offset(0) is at table + 4 + 24.
  std::size_t offset(std::size_t i) const { return table + 4 + 4 * n + 4 * i; }
  // Record offsets are relative to the start of the records area, not to the start of the block.
  std::size_t record(const Bytes& b, std::size_t i) const { return records + u32At(b, offset(i)); }
};

// Trusts every length it reads, so it is only valid on blocks the writer produced. The records
// area begins after the table length word and 8 bytes (one id, one offset) per component.
FirstWindow locate(const Bytes& b) {
  std::size_t at = 4 + u32At(b, 0);  // past the window list
  at += 8;                            // words 1 and 2
  at += 4 + u32At(b, at);             // text 1
  at += 4 + u32At(b, at);             // text 2
  FirstWindow w{};
  w.count = at;
  w.n = u32At(b, at);
  w.table = at + 4;
  w.records = w.table + 4 + 8 * w.n;
  return w;
}

// Offsets of count fields inside a component record, from its length word.
std::size_t memberCountAt(const ComponentRecord& r) {
  // After the record length word: six words, name and remark each with a terminator, one word,
  // four geometry words and two more words, as in the hand-built record below; name lengths are
  // GBK byte counts.
  return 4 + 24 + r.name.size() + 1 + r.remark.size() + 1 + 4 + 16 + 4 + 4;
}
std::size_t pointerAt(const ComponentRecord& r) { return memberCountAt(r) + 4 + 4 * r.members.size(); }
std::size_t bindingCountAt(const ComponentRecord& r) {
  // Past the member count come the pointer blob's length word and bytes, the tag with its
  // terminator and three more words.
  return pointerAt(r) + 4 + r.pointer.size() + r.tag.size() + 1 + 12;
}

const ComponentRecord& fixtureComponent(std::size_t i) {
  // Built once on first use and kept for the whole run, so the returned references stay valid.
  static const TemplateData data = fixtures::twoWindows();
  return std::get<ComponentRecord>(data.windows[0].records[i]);
}

// Record indices of the first fixture window.
enum : std::size_t { kWindow, kTab, kEdit, kDate, kLabel, kMenu };

}  // namespace

// Bytes are FE FF FF FF, 9, "abc", "x" with a terminator and "yz"; the cursor starts at position
// 100, so positions are 100 plus bytes consumed. Every failed read returns nullopt and leaves the
// position unchanged, and rest then takes the final two bytes and leaves the cursor at its end.
TEST(ByteCursor, FailedReadsConsumeNothing) {
  Builder b;
  b.u32(0xFFFFFFFE).u32(9).raw("abc").z("x").raw("yz");
  ByteCursor c(b.out, 100);
  EXPECT_EQ(c.i32(), -2);
  EXPECT_EQ(c.position(), 104u);
  // A blob is a length word and that many bytes; when the bytes are missing even the length word
  // stays unread, so the next u32 sees 9.
  EXPECT_EQ(c.blob(), std::nullopt);  // length 9, only 7 bytes after it
  EXPECT_EQ(c.position(), 104u);
  EXPECT_EQ(c.u32(), 9u);
  EXPECT_EQ(c.zeroTerminatedText(), "abcx");
  EXPECT_EQ(c.zeroTerminatedText(), std::nullopt);  // "yz" has no terminator
  EXPECT_EQ(c.u32(), std::nullopt);
  EXPECT_EQ(c.remaining(), 2u);
  EXPECT_EQ(c.bytes(3), std::nullopt);
  EXPECT_EQ(c.rest().size(), 2u);
  EXPECT_TRUE(c.atEnd());
}

// The record body, then a table holding one id, offset 0, the record length and the record, then
// the block: window list length 8, window id, placeholder 0, two words, empty text1 as length 0,
// text2 "ab", component count 1 and the table length. The writer must match these bytes and the
// reader must return the same data.
TEST(TemplateFormat, WriterProducesHandBuiltBytes) {
  ComponentRecord r;
  r.id = 0x06010000;
  r.type = 0x00010001;
  r.name = "w";
  r.left = -1;
  r.top = 2;
  r.width = 3;
  r.height = 4;
  r.members = {0};
  r.pointer = {std::byte{0xAB}};
  r.tag = "t";
  r.flags = 5;
  r.focusOrder = 6;
  r.bindings = {{7, kNoHandler}};
  r.kindData = {std::byte{0xCD}, std::byte{0xEF}};
  TemplateData data{{WindowTemplate{0x52010001, 0xC4, 0x19010004, "", "ab", {r}}}};

  Builder rec;
  rec.u32(0x00010001).u32(0).u32(0).u32(0).u32(0).u32(0).z("w").z("");
  // left -1 is written as the word 0xFFFFFFFF.
  rec.u32(0).u32(0xFFFFFFFF).u32(2).u32(3).u32(4).u32(0).u32(0);
  rec.u32(1).u32(0).u32(1).raw("\xAB").z("t").u32(0).u32(5).u32(6);
  rec.u32(1).u32(7).u32(0xFFFFFFFF).u32(0).u32(0).u32(0).u32(0).u32(0).raw("\xCD\xEF");
  Builder table;
  table.u32(0x06010000).u32(0).u32(static_cast<std::uint32_t>(rec.out.size())).bytes(rec.out);
  Builder block;
  // A window list of 8 bytes holds one id and one placeholder word.
  block.u32(8).u32(0x52010001).u32(0);
  block.u32(0xC4).u32(0x19010004).u32(0).u32(2).raw("ab").u32(1);
  block.u32(static_cast<std::uint32_t>(table.out.size())).bytes(table.out);

  EXPECT_EQ(writeTemplateData(data), block.out);
  const auto read = readTemplateData(block.out);
  ASSERT_TRUE(read) << read.error().what;
  EXPECT_EQ(read.value(), data);
}

TEST(TemplateFormat, TwoWindowFixtureRoundTrips) {
  const TemplateData data = fixtures::twoWindows();
  const Bytes bytes = writeTemplateData(data);
  EXPECT_EQ(u32At(bytes, 0), 16u);  // two ids and two placeholders

  const auto read = readTemplateData(bytes);
  ASSERT_TRUE(read) << read.error().what;
  const TemplateData& got = read.value();
  EXPECT_EQ(got, data);

  ASSERT_EQ(got.windows.size(), 2u);
  EXPECT_EQ(got.windows[1].id, 0x520100A0u);
  EXPECT_EQ(got.windows[1].word1, 0x8BADF00Du);
  const WindowTemplate& w = got.windows[0];
  ASSERT_EQ(w.records.size(), 6u);
  EXPECT_EQ(w.component(kTab)->members, (std::vector<std::uint32_t>{0x16010002, 0x16010003, 0}));
  EXPECT_TRUE(w.component(kDate)->kindData.empty());
  // A kNoHandler binding reads back as handler 0xFFFFFFFF with its event number unchanged.
  EXPECT_EQ(w.component(kEdit)->bindings[0], (EventBinding{-2, 0xFFFFFFFF}));
  EXPECT_EQ(w.component(kEdit)->top, -4);
  ASSERT_NE(std::get_if<MenuItemRecord>(w.record(kMenu)), nullptr);
  EXPECT_EQ(std::get<MenuItemRecord>(*w.record(kMenu)).handler, 0x3000u);
  EXPECT_EQ(w.component(kLabel)->liveObjectSlot, 0x1234u);

  for (const TemplateData& f : fixtures::all()) {
    const auto again = readTemplateData(writeTemplateData(f));
    ASSERT_TRUE(again) << again.error().what;
    EXPECT_EQ(again.value(), f);
  }
}

// With two windows the list holds ids at 4 and 8 and placeholders at 12 and 16; whatever those
// placeholder words hold, the read result must equal the fixture.
TEST(TemplateFormat, PlaceholdersAreIgnoredWhateverTheyHold) {
  const TemplateData data = fixtures::twoWindows();
  for (std::uint32_t junk : {0xFFFFFFFFu, 0xDEADBEEFu, 0x00000001u}) {
    Bytes bytes = writeTemplateData(data);
    putU32(bytes, 12, junk);
    putU32(bytes, 16, ~junk);
    const auto read = readTemplateData(bytes);
    ASSERT_TRUE(read) << read.error().what;
    EXPECT_EQ(read.value(), data);
  }
}

// Lengths 0, 4 and 7 hold no complete pair of id and placeholder words; the filler bytes are
// accepted and the result has no windows.
TEST(TemplateFormat, ShortWindowListMeansNoWindows) {
  for (std::uint32_t len : {0u, 4u, 7u}) {
    Builder b;
    b.u32(len).raw(std::string(len, '\x5A'));
    const auto read = readTemplateData(b.out);
    ASSERT_TRUE(read) << len << ": " << read.error().what;
    EXPECT_TRUE(read.value().windows.empty());
  }
}

TEST(TemplateFormat, RecordsMayLieAnywhereInTheTable) {
  // Rebuild the first window's table with its records in reverse order and
  // a few unused bytes between them; the offsets alone decide.
  const TemplateData original{{fixtures::twoWindows().windows[0]}};
  const Bytes bytes = writeTemplateData(original);
  const FirstWindow at = locate(bytes);
  std::vector<Bytes> records;
  for (std::size_t i = 0; i < at.n; ++i) {
    const std::size_t start = at.record(bytes, i);
    const std::size_t end = start + 4 + u32At(bytes, start);
    records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                         bytes.begin() + static_cast<std::ptrdiff_t>(end));
  }
  std::vector<std::uint32_t> offsets(at.n);
  Builder area;
  // Counts down from n-1 to 0 so the last record is stored first; with three filler bytes before
  // each record the last record's offset is 3.
  for (std::size_t i = at.n; i-- > 0;) {
    area.raw("\x01\x02\x03");
    offsets[i] = static_cast<std::uint32_t>(area.out.size());
    area.bytes(records[i]);
  }
  Builder table;
  for (std::size_t i = 0; i < at.n; ++i) table.u32(u32At(bytes, at.id(i)));
  for (std::uint32_t o : offsets) table.u32(o);
  table.bytes(area.out);
  Builder block;
  // Everything before the table length word is kept; since this block has one window, the new
  // length word and table end it.
  block.out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at.table));
  block.u32(static_cast<std::uint32_t>(table.out.size())).bytes(table.out);

  const auto read = readTemplateData(block.out);
  ASSERT_TRUE(read) << read.error().what;
  EXPECT_EQ(read.value(), original);
}

// Kind data is whatever follows the fixed fields up to the record's length; shortening the tab
// record by 3 drops the last 3 of its 8 kind bytes while the offsets stay valid, so the read still
// succeeds.
TEST(TemplateFormat, KindDataIsTheRestOfTheRecord) {
  Bytes bytes = writeTemplateData(fixtures::twoWindows());
  const FirstWindow at = locate(bytes);
  const std::size_t tab = at.record(bytes, kTab);
  putU32(bytes, tab, u32At(bytes, tab) - 3);  // three bytes become an unused gap
  const auto read = readTemplateData(bytes);
  ASSERT_TRUE(read) << read.error().what;
  const Bytes& kind = read.value().windows[0].component(kTab)->kindData;
  EXPECT_EQ(kind, Bytes(fixtureComponent(kTab).kindData.begin(), fixtureComponent(kTab).kindData.end() - 3));
}

// Every proper prefix, from empty up to one byte short, must be refused; the span avoids copying
// the bytes for each length.
TEST(TemplateFormat, EveryTruncationIsRefused) {
  const Bytes bytes = writeTemplateData(fixtures::twoWindows());
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    const auto read = readTemplateData(std::span(bytes).first(len));
    EXPECT_FALSE(read) << "prefix of " << len << " bytes was accepted";
  }
}

TEST(TemplateFormat, MalformedBytesAreRefused) {
  const Bytes valid = writeTemplateData(fixtures::twoWindows());
  const FirstWindow at = locate(valid);
  const std::size_t tableLen = u32At(valid, at.table);
  // Record offsets index into this area: the table length minus 8 bytes of id and offset per
  // component.
  const std::size_t areaLen = tableLen - 8 * at.n;
  auto rec = [&](const Bytes& b, std::size_t i) { return at.record(b, i); };

  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
  };
  // 0x20000000 * 8 and 0x40000000 * 4 both equal 2^32, which is 0 in 32 bits, so these cases only
  // pass if sizes are checked without wrapping. An offset of areaLen - 2 leaves only half a length
  // word inside the table.
  const Case cases[] = {
      {"window list not a multiple of 8", [](Bytes& b) { putU32(b, 0, 12); }},
      {"window list length 0xFFFFFFFF", [](Bytes& b) { putU32(b, 0, 0xFFFFFFFF); }},
      {"window id twice", [](Bytes& b) { putU32(b, 8, u32At(b, 4)); }},
      {"component count 0", [&](Bytes& b) { putU32(b, at.count, 0); }},
      {"ids and offsets exceed the table",
       [&](Bytes& b) { putU32(b, at.count, static_cast<std::uint32_t>(tableLen / 8 + 1)); }},
      {"component count 0xFFFFFFFF", [&](Bytes& b) { putU32(b, at.count, 0xFFFFFFFF); }},
      {"component count 0x20000000 (8C wraps 32 bits)", [&](Bytes& b) { putU32(b, at.count, 0x20000000); }},
      {"table length 0xFFFFFFFF", [&](Bytes& b) { putU32(b, at.table, 0xFFFFFFFF); }},
      {"table one byte short", [&](Bytes& b) { putU32(b, at.table, static_cast<std::uint32_t>(tableLen - 1)); }},
      {"record offset 0xFFFFFFFF", [&](Bytes& b) { putU32(b, at.offset(kLabel), 0xFFFFFFFF); }},
      {"record offset at the table end",
       [&](Bytes& b) { putU32(b, at.offset(kLabel), static_cast<std::uint32_t>(areaLen)); }},
      {"record length word straddles the table end",
       [&](Bytes& b) { putU32(b, at.offset(kLabel), static_cast<std::uint32_t>(areaLen - 2)); }},
      {"record length 0xFFFFFFFF", [&](Bytes& b) { putU32(b, rec(b, kLabel), 0xFFFFFFFF); }},
      {"records overlap", [&](Bytes& b) { putU32(b, at.offset(kLabel), u32At(b, at.offset(kDate))); }},
      {"record starts inside another", [&](Bytes& b) { putU32(b, at.offset(kLabel), u32At(b, at.offset(kEdit)) + 4); }},
      {"component id with low 24 bits zero", [&](Bytes& b) { putU32(b, at.id(kLabel), 0x16000000); }},
      {"component id with bits 24-27 zero", [&](Bytes& b) { putU32(b, at.id(kLabel), 0x10010004); }},
      {"component id 0", [&](Bytes& b) { putU32(b, at.id(kLabel), 0); }},
      {"component id twice", [&](Bytes& b) { putU32(b, at.id(kLabel), u32At(b, at.id(kDate))); }},
      {"record 0 has a menu item id", [&](Bytes& b) { putU32(b, at.id(kWindow), 0x26010000); }},
      {"member count 0xFFFFFFFF",
       [&](Bytes& b) { putU32(b, rec(b, kTab) + memberCountAt(fixtureComponent(kTab)), 0xFFFFFFFF); }},
      {"member count 0x40000000 (4N wraps 32 bits)",
       [&](Bytes& b) { putU32(b, rec(b, kTab) + memberCountAt(fixtureComponent(kTab)), 0x40000000); }},
      {"pointer blob past the record",
       [&](Bytes& b) { putU32(b, rec(b, kEdit) + pointerAt(fixtureComponent(kEdit)), 0xFFFFFFF0); }},
      {"binding count 0x20000000 (8E wraps 32 bits)",
       [&](Bytes& b) { putU32(b, rec(b, kWindow) + bindingCountAt(fixtureComponent(kWindow)), 0x20000000); }},
      {"binding count one too many",
       [&](Bytes& b) { putU32(b, rec(b, kDate) + bindingCountAt(fixtureComponent(kDate)), 1); }},
      {"record cut inside its name", [&](Bytes& b) { putU32(b, rec(b, kDate), 4 + 20 + 3); }},
      {"record with empty kind data one byte short",
       [&](Bytes& b) { putU32(b, rec(b, kDate), u32At(b, rec(b, kDate)) - 1); }},
      {"menu item one byte short", [&](Bytes& b) { putU32(b, rec(b, kMenu), u32At(b, rec(b, kMenu)) - 1); }},
      {"menu item with bytes after its handler",
       [&](Bytes& b) {
         // The menu item is the last record of the table: grow both by 4.
         const std::size_t end = at.table + 4 + tableLen;
         // The table ends with the menu item, the first window's last record, so the four zero
         // bytes land right after its handler; record offsets lie before this point and are
         // unchanged.
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(end), 4, std::byte{0});
         putU32(b, rec(b, kMenu), u32At(b, rec(b, kMenu)) + 4);
         // The table length grows too, so the only fault left is the four bytes after the handler.
         putU32(b, at.table, static_cast<std::uint32_t>(tableLen + 4));
       }},
      {"one byte after the last window", [](Bytes& b) { b.push_back(std::byte{0}); }},
      {"a whole word after the last window", [](Bytes& b) { b.insert(b.end(), 4, std::byte{0}); }},
  };
  // The unspoiled bytes must be accepted, or every case below would pass without testing anything.
  ASSERT_TRUE(readTemplateData(valid));
  for (const Case& c : cases) {
    Bytes b = valid;
    c.spoil(b);
    const auto read = readTemplateData(b);
    EXPECT_FALSE(read) << c.name;
    // error() is only read when the result holds an error.
    if (!read) {
      EXPECT_FALSE(read.error().what.empty()) << c.name;
    }
  }
}

// Overlaps must be found before records are copied: C offsets to one large
// record would otherwise make C copies of it. Here the overlap comes before
// a broken record, and the overlap is what gets reported.
TEST(TemplateFormat, OverlapIsRefusedBeforeAnyRecordIsRead) {
  Bytes b = writeTemplateData(fixtures::twoWindows());
  const FirstWindow at = locate(b);
  // The label offset is set to the date's, and the menu item is then shortened by one byte; the
  // reported error must name the overlap, not the broken record.
  putU32(b, at.offset(kLabel), u32At(b, at.offset(kDate)));
  putU32(b, at.record(b, kMenu), u32At(b, at.record(b, kMenu)) - 1);
  const auto read = readTemplateData(b);
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().what.find("overlap"), std::string::npos) << read.error().what;
}

// Each case writes bytes that are well formed but break a rule across records of one window, and
// reading them must fail.
TEST(TemplateFormat, InconsistentTemplatesAreRefused) {
  struct Case {
    const char* name;
    std::function<void(WindowTemplate&)> spoil;
  };
  // Returns component(i) dereferenced without a check; every index used here names a
  // ComponentRecord.
  auto comp = [](WindowTemplate& w, std::size_t i) -> ComponentRecord& { return *w.component(i); };
  const Case cases[] = {
      {"no records", [](WindowTemplate& w) { w.records.clear(); }},
      {"container unknown", [&](WindowTemplate& w) { comp(w, kEdit).container = 0x160100FF; }},
      {"container is the record itself", [&](WindowTemplate& w) { comp(w, kEdit).container = 0x16010002; }},
      {"container is the window's own record", [&](WindowTemplate& w) { comp(w, kEdit).container = 0x06010000; }},
      {"container is a menu item", [&](WindowTemplate& w) { comp(w, kEdit).container = 0x26010005; }},
      {"containers form a cycle", [&](WindowTemplate& w) { comp(w, kTab).container = 0x16010003; }},
      {"window's own record has a container", [&](WindowTemplate& w) { comp(w, kWindow).container = 0x16010001; }},
      {"member unknown", [&](WindowTemplate& w) { comp(w, kTab).members = {0x16010002, 0x160100FF, 0}; }},
      {"member is the window's own record", [&](WindowTemplate& w) { comp(w, kTab).members = {0x06010000, 0}; }},
  };
  for (const Case& c : cases) {
    TemplateData data = fixtures::twoWindows();
    c.spoil(data.windows[0]);
    EXPECT_FALSE(readTemplateData(writeTemplateData(data))) << c.name;
  }
}

// findWindow and findRecord return nullptr for unknown ids, indexOf returns nullopt for an id that
// exists only in the other window, record(6) is one past the last record, and component returns
// nullptr for a menu item.
TEST(TemplateFormat, Lookups) {
  const TemplateData data = fixtures::twoWindows();
  ASSERT_NE(data.findWindow(0x520100A0), nullptr);
  EXPECT_EQ(data.findWindow(0x520100A0)->word2, 0x190100B4u);
  EXPECT_EQ(data.findWindow(0x52010002), nullptr);

  const WindowTemplate& w = data.windows[0];
  EXPECT_EQ(w.indexOf(0x06010000), 0u);
  EXPECT_EQ(w.indexOf(0x16010003), 3u);
  EXPECT_EQ(w.indexOf(0x26010005), 5u);
  EXPECT_EQ(w.indexOf(0x0601009F), std::nullopt);  // the other window's
  ASSERT_NE(w.findRecord(0x16010002), nullptr);
  EXPECT_EQ(recordId(*w.findRecord(0x16010002)), 0x16010002u);
  EXPECT_EQ(w.record(6), nullptr);
  EXPECT_EQ(w.component(kMenu), nullptr);  // a menu item, not a component
  EXPECT_EQ(w.component(kEdit)->tag, fixtureComponent(kEdit).tag);
}

// A name with an embedded NUL cannot be written as zero-terminated text, and a menu item with id
// 0x16010005 or a component with id 0x26010004 is refused, so the id must agree with the record's
// layout; each case throws std::invalid_argument.
TEST(TemplateFormat, WriterRefusesWhatTheFormatCannotHold) {
  TemplateData nul = fixtures::twoWindows();
  nul.windows[0].component(kEdit)->name.push_back('\0');
  EXPECT_THROW(writeTemplateData(nul), std::invalid_argument);

  TemplateData wrongLayout = fixtures::twoWindows();
  std::get<MenuItemRecord>(*wrongLayout.windows[0].record(kMenu)).id = 0x16010005;
  EXPECT_THROW(writeTemplateData(wrongLayout), std::invalid_argument);
  TemplateData wrongLayout2 = fixtures::twoWindows();
  wrongLayout2.windows[0].component(kLabel)->id = 0x26010004;
  EXPECT_THROW(writeTemplateData(wrongLayout2), std::invalid_argument);
}

// Inputs that once crashed or misbehaved in the fuzzer; each must be read
// without a crash, and if accepted, survive a round trip.
TEST(TemplateFormat, FuzzRegressions) {
  namespace fs = std::filesystem;
  // The directory path comes from a build definition and must exist, so a missing corpus fails
  // rather than passing with no inputs.
  const fs::path dir = ZELVO_TEMPLATE_REGRESSIONS;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  for (const auto& [path, bytes] : zelvo::testing::regressionInputs(dir)) {
    const auto read = readTemplateData(bytes);
    if (!read) continue;
    // Refused inputs are skipped above; an accepted one must be written and read again to an equal
    // value.
    const auto again = readTemplateData(writeTemplateData(read.value()));
    ASSERT_TRUE(again) << path;
    EXPECT_EQ(again.value(), read.value()) << path;
  }
}
