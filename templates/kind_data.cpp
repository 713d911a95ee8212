/*
 * Reads and writes each control kind's versioned data block: a 32-bit version, then the kind's
 * fields in a fixed order. Each kind's fields template names its fields once, and the Reader,
 * Writer and Describer all walk that one list, so the three stay in step. A field's since argument
 * drops it from blocks of an earlier version. readKindData and writeKindData dispatch on the
 * variant index, which has to follow the Kind order of kKinds. Font records and list view column
 * and item records are parsed and written here too, and stored indices are clamped to the items
 * present.
 */
#include "templates/kind_data.h"

#include "templates/byte_cursor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace zelvo::templates {

namespace {

// Each kind lists its fields once, in stream order, as calls on a visitor;
// the reader, the writer and the describer below are the three visitors.
// `since` is the version a field first appears in.

// Reads fields with one sticky error: after the first failure every later
// read does nothing, and the error names the field that broke.
class Reader {
 public:
  explicit Reader(std::span<const std::byte> data) : c_(data) {}

  // A version above the highest known fails at offset 0. Version 0 selects fields as version 1
  // would, while the stored version keeps 0.
  bool version(std::uint32_t& v, std::uint32_t highest) {
    const auto x = c_.u32();
    if (!x) return fail(c_.position(), "version", "the data ends inside it");
    if (*x > highest)
      return fail(0, "version", std::to_string(*x) + " is above the highest known, " + std::to_string(highest));
    v = *x;
    effective_ = std::max<std::uint32_t>(*x, 1);
    return true;
  }

  // A field absent for this version, or read after an earlier error, leaves v unchanged, so it
  // keeps its default.
  void word(const char* name, std::uint32_t& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    if (const auto x = c_.u32()) v = *x; else cut(name);
  }
  void colour(const char* name, std::uint32_t& v, std::uint32_t since = 1) { word(name, v, since); }

  void integer(const char* name, std::int32_t& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    if (const auto x = c_.i32()) v = *x; else cut(name);
  }

  void character(const char* name, std::uint16_t& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    if (const auto x = c_.u16()) v = *x; else cut(name);
  }

  // The low word comes first, then the high one, and the 64 bits are taken as a double: lo 0 with
  // hi 0x40000000 gives 2.0.
  void date(const char* name, std::optional<double>& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    const auto lo = c_.u32();
    const auto hi = lo ? c_.u32() : std::nullopt;
    if (!hi) return cut(name);
    v = std::bit_cast<double>(static_cast<std::uint64_t>(*hi) << 32 | *lo);
  }

  void text(const char* name, std::string& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    if (auto x = c_.countedText()) v = std::move(*x); else cut(name);
  }

  void blob(const char* name, Bytes& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    if (const auto x = c_.blob()) v.assign(x->begin(), x->end()); else cut(name);
  }

  // An empty blob means no font. A non-empty one must be exactly one font record, and a wrong size
  // is reported at the blob's length word.
  void font(const char* name, Font& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    const std::size_t start = c_.position();
    const auto x = c_.blob();
    if (!x) return cut(name);
    if (x->empty()) {
      v.reset();
      return;
    }
    auto f = readLogFont(*x);
    if (!f) return void(fail(start, name, f.error().what));
    v.emplace(std::move(f).value());
  }

  // A 16-bit count, where 0xFFFF escapes to a 32-bit count that follows: bytes FF FF 00 00 01 00
  // mean 65536 items.
  void textList(const char* name, std::vector<std::string>& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    const std::size_t start = c_.position();
    const auto n16 = c_.u16();
    if (!n16) return cut(name);
    std::size_t n = *n16;
    if (n == 0xFFFF) {
      const auto n32 = c_.u32();
      if (!n32) return void(fail(start, name, "the data ends inside the 32-bit count"));
      n = *n32;
    }
    // Every item takes at least its 4-byte length.
    if (n > c_.remaining() / 4)
      return void(fail(start, name, std::to_string(n) + " items do not fit in the " +
                                        std::to_string(c_.remaining()) + " bytes left"));
    // Items gather in a local vector, so v is replaced only once every item has been read.
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      auto t = c_.countedText();
      if (!t) return void(fail(c_.position(), name, "the data ends inside item " + std::to_string(i)));
      out.push_back(std::move(*t));
    }
    v = std::move(out);
  }

  // The blob's length must be a multiple of 4, and it is read as little-endian words: 12 bytes
  // give 3 words.
  void itemData(const char* name, std::vector<std::uint32_t>& v, std::uint32_t since = 1) {
    if (!present(since)) return;
    const std::size_t start = c_.position();
    const auto x = c_.blob();
    if (!x) return cut(name);
    if (x->size() % 4 != 0)
      return void(fail(start, name, std::to_string(x->size()) + " bytes is not a whole number of words"));
    ByteCursor words(*x);
    std::vector<std::uint32_t> out;
    out.reserve(x->size() / 4);
    while (const auto w = words.u32()) out.push_back(*w);
    v = std::move(out);
  }

  // Takes every byte left, so the fields after it get none, and finish finds nothing to refuse.
  void tail(const char*, Bytes& v, std::uint32_t since) {
    if (!present(since)) return;
    const auto rest = c_.rest();
    v.assign(rest.begin(), rest.end());
  }

  // Refuses bytes after the last field.
  void finish() {
    if (!error_ && !c_.atEnd())
      fail(c_.position(), "end", std::to_string(c_.remaining()) + " bytes follow the last field");
  }

  const std::optional<KindDataError>& error() const { return error_; }

 private:
  // Once an error is set, no later field reads, so the first failure is the one reported.
  bool present(std::uint32_t since) const { return !error_ && since <= effective_; }

  void cut(const char* name) { fail(c_.position(), name, "the data ends inside it"); }

  // Only the first failure is kept; the false return lets version() hand the failure back.
  bool fail(std::size_t offset, const char* name, const std::string& what) {
    if (!error_) error_ = KindDataError{offset, std::string(name) + ": " + what};
    return false;
  }

  ByteCursor c_;
  // The version that decides which fields are present; it stays 1 until version() reads one.
  std::uint32_t effective_ = 1;
  std::optional<KindDataError> error_;
};

// Lengths are written as 32 bits; a larger length throws rather than wrapping.
std::uint32_t size32(std::size_t n, const char* what) {
  if (n > std::numeric_limits<std::uint32_t>::max())
    throw std::invalid_argument(std::string(what) + " does not fit in 32 bits");
  return static_cast<std::uint32_t>(n);
}

void put8(Bytes& out, std::uint8_t v) { out.push_back(static_cast<std::byte>(v)); }

void put16(Bytes& out, std::uint16_t v) {
  put8(out, static_cast<std::uint8_t>(v));
  put8(out, static_cast<std::uint8_t>(v >> 8));
}

// Little-endian, as ByteCursor reads it: 0x11223344 is written 44 33 22 11.
void put32(Bytes& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void putRaw(Bytes& out, std::string_view s) {
  for (char ch : s) out.push_back(static_cast<std::byte>(ch));
}

void putBlob(Bytes& out, std::span<const std::byte> b, const char* what) {
  put32(out, size32(b.size(), what));
  out.insert(out.end(), b.begin(), b.end());
}

void putText(Bytes& out, const std::string& s, const char* what) {
  put32(out, size32(s.size(), what));
  putRaw(out, s);
}

// A zero byte inside would end the text early on reading, so it throws.
void putZeroTerminated(Bytes& out, const std::string& s, const char* what) {
  if (s.find('\0') != std::string::npos)
    throw std::invalid_argument(std::string(what) + " holds a zero byte");
  putRaw(out, s);
  put8(out, 0);
}

// Writes the fields of one version; the reader's counterpart.
class Writer {
 public:
  // The version word goes first, where version() reads it, and fields whose since is above it are
  // left out.
  explicit Writer(std::uint32_t version) : version_(version) { put32(out_, version); }

  void word(const char*, std::uint32_t v, std::uint32_t since = 1) {
    if (since <= version_) put32(out_, v);
  }
  void colour(const char* name, std::uint32_t v, std::uint32_t since = 1) { word(name, v, since); }
  void integer(const char* name, std::int32_t v, std::uint32_t since = 1) {
    word(name, static_cast<std::uint32_t>(v), since);
  }
  void character(const char*, std::uint16_t v, std::uint32_t since = 1) {
    if (since <= version_) put16(out_, v);
  }
  void date(const char*, const std::optional<double>& v, std::uint32_t since = 1) {
    if (since > version_) return;
    const auto bits = std::bit_cast<std::uint64_t>(v.value_or(0.0));
    put32(out_, static_cast<std::uint32_t>(bits));
    put32(out_, static_cast<std::uint32_t>(bits >> 32));
  }
  void text(const char* name, const std::string& v, std::uint32_t since = 1) {
    if (since <= version_) putText(out_, v, name);
  }
  void blob(const char* name, const Bytes& v, std::uint32_t since = 1) {
    if (since <= version_) putBlob(out_, v, name);
  }
  void font(const char*, const Font& v, std::uint32_t since = 1) {
    if (since > version_) return;
    // No font is written as an empty blob, which the reader turns back into no font.
    if (!v) return put32(out_, 0);
    // The length word is always the fixed record size, and writeLogFont pads the record out to it.
    put32(out_, kLogFontSize);
    const Bytes record = writeLogFont(*v);
    out_.insert(out_.end(), record.begin(), record.end());
  }
  void textList(const char* name, const std::vector<std::string>& v, std::uint32_t since = 1) {
    if (since > version_) return;
    // 0xFFFF itself is the escape, so a list of exactly 0xFFFF needs it too.
    if (v.size() < 0xFFFF) {
      put16(out_, static_cast<std::uint16_t>(v.size()));
    } else {
      put16(out_, 0xFFFF);
      put32(out_, size32(v.size(), name));
    }
    for (const std::string& s : v) putText(out_, s, name);
  }
  void itemData(const char* name, const std::vector<std::uint32_t>& v, std::uint32_t since = 1) {
    if (since > version_) return;
    // Checks that the byte length, the count times 4, fits in 32 bits before multiplying.
    if (v.size() > std::numeric_limits<std::uint32_t>::max() / 4)
      throw std::invalid_argument(std::string(name) + " does not fit in 32 bits");
    put32(out_, static_cast<std::uint32_t>(v.size() * 4));
    for (std::uint32_t w : v) put32(out_, w);
  }
  void tail(const char*, const Bytes& v, std::uint32_t since) {
    if (since <= version_) out_.insert(out_.end(), v.begin(), v.end());
  }

  Bytes take() { return std::move(out_); }

 private:
  std::uint32_t version_;
  Bytes out_;
};

// Hands every field to a KindFieldVisitor, whatever the version.
class Describer {
 public:
  explicit Describer(KindFieldVisitor& v) : v_(v) {}

  void word(const char* name, std::uint32_t v, std::uint32_t = 1) { v_.number(name, v); }
  void colour(const char* name, std::uint32_t v, std::uint32_t = 1) { v_.colour(name, v); }
  void integer(const char* name, std::int32_t v, std::uint32_t = 1) { v_.number(name, v); }
  void character(const char* name, std::uint16_t v, std::uint32_t = 1) { v_.number(name, v); }
  void date(const char* name, const std::optional<double>& v, std::uint32_t = 1) { v_.date(name, v); }
  void text(const char* name, const std::string& v, std::uint32_t = 1) { v_.text(name, v); }
  void blob(const char* name, const Bytes& v, std::uint32_t = 1) { v_.bytes(name, v); }
  void font(const char* name, const Font& v, std::uint32_t = 1) { v_.font(name, v); }
  void textList(const char* name, const std::vector<std::string>& v, std::uint32_t = 1) {
    v_.textList(name, v);
  }
  void itemData(const char* name, const std::vector<std::uint32_t>& v, std::uint32_t = 1) {
    v_.words(name, v);
  }
  void tail(const char* name, const Bytes& v, std::uint32_t) { v_.bytes(name, v); }

 private:
  KindFieldVisitor& v_;
};

// Matches T and const T, so one fields template serves the reader, which fills mutable data, and
// the writer and describer, which take const data.
template <class D, class T>
concept Is = std::same_as<std::remove_const_t<D>, T>;

// The order of the calls is the stream order; moving a line changes the format for all three
// visitors.
template <class V, Is<WindowData> D>
void fields(V& v, D& d) {
  v.word("border", d.border);
  v.word("pictureLayout", d.pictureLayout);
  v.colour("backgroundColour", d.backgroundColour);
  v.word("maximiseButton", d.maximiseButton);
  v.word("minimiseButton", d.minimiseButton);
  v.word("systemMenu", d.systemMenu);
  v.word("displayState", d.displayState);
  v.word("closeButton", d.closeButton);
  v.word("further14", d.further14);
  v.word("further21", d.further21);
  v.word("further22", d.further22);
  v.word("further23", d.further23);
  v.word("further25", d.further25);
  v.word("inTaskbar", d.inTaskbar, 2);
  v.word("further27", d.further27, 3);
  v.word("further28", d.further28, 3);
  v.word("alwaysOnTop", d.alwaysOnTop, 4);
  v.word("further30", d.further30, 5);
  v.text("furtherText31", d.furtherText31, 6);
  v.blob("backgroundPicture", d.backgroundPicture);
  v.blob("icon", d.icon);
  v.blob("furtherBlob13", d.furtherBlob13);
  v.text("title", d.title);
  v.text("furtherText24", d.furtherText24);
}

template <class V, Is<LabelData> D>
void fields(V& v, D& d) {
  v.word("further9", d.further9);
  v.word("further11", d.further11);
  v.word("border", d.border);
  v.word("further12", d.further12);
  v.word("further13", d.further13);
  v.word("further14", d.further14);
  v.colour("textColour", d.textColour);
  v.word("further17", d.further17);
  v.word("further19", d.further19);
  v.word("further20", d.further20);
  v.word("further21", d.further21);
  v.word("further22", d.further22);
  v.word("further23", d.further23);
  v.word("further24", d.further24);
  v.word("further26", d.further26);
  v.word("further25", d.further25);
  v.font("font", d.font);
  v.blob("furtherBlob18", d.furtherBlob18);
  v.text("caption", d.caption);
  v.text("furtherText27", d.furtherText27, 2);
  v.text("furtherText28", d.furtherText28, 2);
}

template <class V, Is<ButtonData> D>
void fields(V& v, D& d) {
  v.word("further9", d.further9);
  v.word("further11", d.further11);
  v.word("further12", d.further12);
  v.blob("furtherBlob8", d.furtherBlob8);
  v.blob("furtherBlob13", d.furtherBlob13);
  v.text("caption", d.caption);
}

// Check boxes and radio boxes share everything up to the caption.
template <class V, class D>
void toggleFields(V& v, D& d) {
  v.word("further9", d.further9);
  v.word("further10", d.further10);
  v.word("further12", d.further12);
  v.word("further13", d.further13);
  v.word("further14", d.further14);
  v.word("further15", d.further15);
  v.word("further16", d.further16);
  v.word("checked", d.checked);
  v.blob("furtherBlob8", d.furtherBlob8);
  v.blob("furtherBlob17", d.furtherBlob17);
  v.text("caption", d.caption);
}

template <class V, Is<CheckBoxData> D>
void fields(V& v, D& d) {
  toggleFields(v, d);
  v.text("furtherText19", d.furtherText19, 2);
  v.text("furtherText20", d.furtherText20, 2);
}

template <class V, Is<RadioBoxData> D>
void fields(V& v, D& d) {
  toggleFields(v, d);
}

template <class V, Is<ComboBoxData> D>
void fields(V& v, D& d) {
  v.word("type", d.type);
  v.word("maximumLength", d.maximumLength);
  v.word("selectionStart", d.selectionStart);
  v.word("selectionLength", d.selectionLength);
  v.word("sorted", d.sorted);
  v.word("extraItemHeight", d.extraItemHeight);
  v.colour("textColour", d.textColour);
  v.colour("backgroundColour", d.backgroundColour);
  v.integer("currentItem", d.currentItem);
  v.font("font", d.font);
  v.itemData("itemData", d.itemData);
  v.text("content", d.content);
  v.textList("items", d.items);
  v.text("furtherText22", d.furtherText22, 2);
  v.text("furtherText23", d.furtherText23, 2);
  v.word("further24", d.further24, 3);
}

template <class V, Is<ListBoxData> D>
void fields(V& v, D& d) {
  v.word("border", d.border);
  v.word("sorted", d.sorted);
  v.word("multiColumn", d.multiColumn);
  v.word("extraItemHeight", d.extraItemHeight);
  v.colour("textColour", d.textColour);
  v.colour("backgroundColour", d.backgroundColour);
  v.word("multipleSelection", d.multipleSelection);
  v.integer("currentItem", d.currentItem);
  v.font("font", d.font);
  v.itemData("itemData", d.itemData);
  v.textList("items", d.items);
  // Since tail takes every remaining byte, a block of version 2 or 3 keeps its later fields
  // opaque.
  v.tail("laterFields", d.laterFields, 2);
}

template <class V, Is<EditBoxData> D>
void fields(V& v, D& d) {
  v.word("border", d.border);
  v.colour("textColour", d.textColour);
  v.colour("backgroundColour", d.backgroundColour);
  v.word("hideSelection", d.hideSelection);
  v.word("maximumLength", d.maximumLength);
  v.word("multiLine", d.multiLine);
  v.word("scrollBars", d.scrollBars);
  v.word("alignment", d.alignment);
  v.word("inputMode", d.inputMode);
  v.character("passwordCharacter", d.passwordCharacter);
  v.word("caseConversion", d.caseConversion);
  v.word("spinButtons", d.spinButtons);
  v.word("spinMinimum", d.spinMinimum);
  v.word("spinMaximum", d.spinMaximum);
  v.word("selectionStart", d.selectionStart);
  v.word("selectionLength", d.selectionLength);
  v.font("font", d.font);
  v.text("content", d.content);
  v.text("furtherText27", d.furtherText27, 2);
  v.text("furtherText28", d.furtherText28, 2);
}

template <class V, Is<TabData> D>
void fields(V& v, D& d) {
  v.word("tabPosition", d.tabPosition);
  v.word("multiLine", d.multiLine);
  v.integer("firstPage", d.firstPage);
  v.word("containerMode", d.containerMode, 2);
  v.word("opaqueBackground", d.opaqueBackground, 3);
  v.colour("colour", d.colour, 3);
  v.font("font", d.font);
  v.textList("pageTitles", d.pageTitles);
}

template <class V, Is<HtmlViewerData> D>
void fields(V& v, D& d) {
  v.word("further1", d.further1);
  v.word("further2", d.further2);
  v.word("further3", d.further3);
  v.text("furtherText", d.furtherText);
}

template <class V, Is<SuperBtnData> D>
void fields(V& v, D& d) {
  v.word("btnStyle", d.btnStyle);
  v.word("checkBox", d.checkBox);
  v.word("checked", d.checked);
  v.word("alignStyle", d.alignStyle);
  v.word("pressStyle", d.pressStyle);
  v.word("drawBorder", d.drawBorder);
  v.word("drawFocus", d.drawFocus);
  v.colour("transColorIn", d.transColorIn);
  v.colour("transColorOut", d.transColorOut);
  v.word("defaultColor", d.defaultColor);
  v.word("standardSound", d.standardSound);
  v.word("defaultStyle", d.defaultStyle);
  v.colour("fgColorOut", d.fgColorOut);
  v.colour("bkColorOut", d.bkColorOut);
  v.colour("fgColorIn", d.fgColorIn);
  v.colour("bkColorIn", d.bkColorIn);
  v.colour("fgColorFocus", d.fgColorFocus);
  v.colour("bkColorFocus", d.bkColorFocus);
  v.blob("picIn", d.picIn);
  v.blob("picOut", d.picOut);
  v.font("font", d.font);
  v.blob("overSound", d.overSound);
  v.blob("clickSound", d.clickSound);
  v.text("caption", d.caption);
  v.text("toolTip", d.toolTip);
  v.colour("transColorDisabled", d.transColorDisabled, 2);
  v.blob("picDisabled", d.picDisabled, 2);
}

template <class V, Is<ListViewData> D>
void fields(V& v, D& d) {
  v.word("border", d.border);
  v.colour("textColour", d.textColour);
  v.colour("textBackgroundColour", d.textBackgroundColour);
  v.colour("backgroundColour", d.backgroundColour);
  v.word("viewType", d.viewType);
  v.word("alignLeft", d.alignLeft);
  v.word("autoArrange", d.autoArrange);
  v.word("wrapLabels", d.wrapLabels);
  v.word("noColumnHeader", d.noColumnHeader);
  v.word("headerButtons", d.headerButtons);
  v.word("fullRowSelection", d.fullRowSelection);
  v.word("gridLines", d.gridLines);
  v.word("columnDragDrop", d.columnDragDrop);
  v.word("hotTracking", d.hotTracking);
  v.word("handCursor", d.handCursor);
  v.word("underlineCold", d.underlineCold);
  v.word("underlineHot", d.underlineHot);
  v.word("editLabels", d.editLabels);
  v.word("sort", d.sort);
  v.word("checkBoxes", d.checkBoxes);
  v.word("flatScrollBars", d.flatScrollBars);
  v.word("singleSelection", d.singleSelection);
  v.integer("currentItem", d.currentItem);
  v.word("alwaysShowSelection", d.alwaysShowSelection);
  v.font("font", d.font);
  v.blob("headerImageList", d.headerImageList);
  v.blob("largeImageList", d.largeImageList);
  v.blob("columns", d.columns);
  v.blob("smallImageList", d.smallImageList);
  v.blob("initialItems", d.initialItems);
}

template <class V, Is<CnCalendarData> D>
void fields(V& v, D& d) {
  v.date("date", d.date);
  v.word("mode", d.mode, 2);
  v.text("formatTemplate", d.formatTemplate, 3);
}

// An empty block gives the kind's defaults without reading a version. finish runs only after a
// good version, and any error replaces the result.
template <class T>
KindDataResult<T> readKind(std::span<const std::byte> data) {
  T out;
  if (data.empty()) return out;
  Reader r(data);
  if (r.version(out.version, T::kHighestVersion)) {
    fields(r, out);
    r.finish();
  }
  if (r.error()) return *r.error();
  return out;
}

// Every kind without its own overload is written at its highest version, with all its fields.
template <class T>
std::uint32_t versionToWrite(const T&) {
  return T::kHighestVersion;
}

// The later versions' fields are kept opaque, so their version is kept too.
std::uint32_t versionToWrite(const ListBoxData& d) {
  if (d.version > ListBoxData::kHighestVersion)
    throw std::invalid_argument("list box version " + std::to_string(d.version) + " is above the highest known");
  const std::uint32_t v = std::max<std::uint32_t>(d.version, 1);
  if (v < 2 && !d.laterFields.empty())
    throw std::invalid_argument("list box fields of later versions need version 2 or 3");
  return v;
}

template <class T>
Bytes writeKind(const T& d) {
  Writer w(versionToWrite(d));
  fields(w, d);
  return w.take();
}

// No date is the box's "now", which only the empty block says.
Bytes writeKind(const CnCalendarData& d) {
  // Mode and template exist only inside a written block, so they cannot be kept when there is no
  // date.
  if (!d.date) {
    if (d.mode != 0 || !d.formatTemplate.empty())
      throw std::invalid_argument("a date box's settings without a date cannot be written");
    return {};
  }
  Writer w(CnCalendarData::kHighestVersion);
  fields(w, d);
  return w.take();
}

// Reads the block as the variant's I-th type and wraps the result at that same index.
template <std::size_t I>
KindDataResult<AnyKindData> readAlternative(std::span<const std::byte> data) {
  using T = std::variant_alternative_t<I, AnyKindData>;
  auto r = readKind<T>(data);
  if (!r) return r.error();
  return AnyKindData(std::in_place_index<I>, std::move(r).value());
}

template <std::size_t... I>
constexpr auto makeReaders(std::index_sequence<I...>) {
  return std::array{&readAlternative<I>...};
}
// One reader per variant alternative, indexed by Kind through the variant's index.
constexpr auto kReaders = makeReaders(std::make_index_sequence<kKindCount>{});

struct KindInfo {
  std::uint32_t type;
  const char* name;
};
// In Kind order.
constexpr std::array<KindInfo, kKindCount> kKinds{{
    {kWindowType, "window"},
    {kLabelType, "Label"},
    {kButtonType, "Button"},
    {kCheckBoxType, "CheckBox"},
    {kRadioBoxType, "RadioBox"},
    {kComboBoxType, "ComboBox"},
    {kListBoxType, "ListBox"},
    {kEditBoxType, "EditBox"},
    {kTabType, "Tab"},
    {kHtmlViewerType, "HtmlViewer"},
    {kPictureButtonType, "SuperBtn"},
    {kListViewType, "ListView"},
    {kLunarDateBoxType, "CnCalendar"},
}};

// A negative value or an empty list gives -1; otherwise the value is capped at the last item, so 7
// with 3 items gives 2.
std::int32_t clampToItems(std::int32_t stored, std::size_t count) {
  if (stored < 0 || count == 0) return -1;
  const std::size_t last = std::min<std::size_t>(count - 1, std::numeric_limits<std::int32_t>::max());
  return static_cast<std::size_t>(stored) > last ? static_cast<std::int32_t>(last) : stored;
}

}  // namespace

KindDataResult<WindowData> readWindowData(std::span<const std::byte> d) { return readKind<WindowData>(d); }
KindDataResult<LabelData> readLabelData(std::span<const std::byte> d) { return readKind<LabelData>(d); }
KindDataResult<ButtonData> readButtonData(std::span<const std::byte> d) { return readKind<ButtonData>(d); }
KindDataResult<CheckBoxData> readCheckBoxData(std::span<const std::byte> d) { return readKind<CheckBoxData>(d); }
KindDataResult<RadioBoxData> readRadioBoxData(std::span<const std::byte> d) { return readKind<RadioBoxData>(d); }
KindDataResult<ComboBoxData> readComboBoxData(std::span<const std::byte> d) { return readKind<ComboBoxData>(d); }
KindDataResult<ListBoxData> readListBoxData(std::span<const std::byte> d) { return readKind<ListBoxData>(d); }
KindDataResult<EditBoxData> readEditBoxData(std::span<const std::byte> d) { return readKind<EditBoxData>(d); }
KindDataResult<TabData> readTabData(std::span<const std::byte> d) { return readKind<TabData>(d); }
KindDataResult<HtmlViewerData> readHtmlViewerData(std::span<const std::byte> d) { return readKind<HtmlViewerData>(d); }
KindDataResult<SuperBtnData> readSuperBtnData(std::span<const std::byte> d) { return readKind<SuperBtnData>(d); }
KindDataResult<ListViewData> readListViewData(std::span<const std::byte> d) { return readKind<ListViewData>(d); }
KindDataResult<CnCalendarData> readCnCalendarData(std::span<const std::byte> d) { return readKind<CnCalendarData>(d); }

Bytes writeWindowData(const WindowData& d) { return writeKind(d); }
Bytes writeLabelData(const LabelData& d) { return writeKind(d); }
Bytes writeButtonData(const ButtonData& d) { return writeKind(d); }
Bytes writeCheckBoxData(const CheckBoxData& d) { return writeKind(d); }
Bytes writeRadioBoxData(const RadioBoxData& d) { return writeKind(d); }
Bytes writeComboBoxData(const ComboBoxData& d) { return writeKind(d); }
Bytes writeListBoxData(const ListBoxData& d) { return writeKind(d); }
Bytes writeEditBoxData(const EditBoxData& d) { return writeKind(d); }
Bytes writeTabData(const TabData& d) { return writeKind(d); }
Bytes writeHtmlViewerData(const HtmlViewerData& d) { return writeKind(d); }
Bytes writeSuperBtnData(const SuperBtnData& d) { return writeKind(d); }
Bytes writeListViewData(const ListViewData& d) { return writeKind(d); }
Bytes writeCnCalendarData(const CnCalendarData& d) { return writeKind(d); }

// Five 32-bit fields, eight single bytes, then a zero-terminated face name inside the fixed size.
// A name without a zero before the end fails, and the offset reported is relative to the record.
KindDataResult<LogFont> readLogFont(std::span<const std::byte> record) {
  if (record.size() != kLogFontSize)
    return KindDataError{0, "a font is " + std::to_string(kLogFontSize) + " bytes, not " +
                                std::to_string(record.size())};
  ByteCursor c(record);
  LogFont f;
  // The size check above makes every read here succeed.
  f.height = *c.i32();
  f.width = *c.i32();
  f.escapement = *c.i32();
  f.orientation = *c.i32();
  f.weight = *c.i32();
  for (std::uint8_t* b : {&f.italic, &f.underline, &f.strikeOut, &f.charset, &f.outPrecision,
                          &f.clipPrecision, &f.quality, &f.pitchAndFamily})
    *b = std::to_integer<std::uint8_t>((*c.bytes(1))[0]);
  const std::size_t faceAt = c.position();
  auto face = c.zeroTerminatedText();
  if (!face) return KindDataError{faceAt, "the font's face name has no terminator"};
  f.face = std::move(*face);
  return f;
}

Bytes writeLogFont(const LogFont& f) {
  // At most 31 bytes leaves room for the terminator written after the name.
  if (f.face.size() >= 32) throw std::invalid_argument("a font face name has at most 31 bytes");
  Bytes out;
  out.reserve(kLogFontSize);
  for (std::int32_t v : {f.height, f.width, f.escapement, f.orientation, f.weight})
    put32(out, static_cast<std::uint32_t>(v));
  for (std::uint8_t b : {f.italic, f.underline, f.strikeOut, f.charset, f.outPrecision, f.clipPrecision,
                         f.quality, f.pitchAndFamily})
    put8(out, b);
  putZeroTerminated(out, f.face, "a font face name");
  // Pads with zero bytes up to the fixed record size.
  out.resize(kLogFontSize, std::byte{0});
  return out;
}

std::int32_t clampedCurrentItem(const ComboBoxData& d) { return clampToItems(d.currentItem, d.items.size()); }
std::int32_t clampedCurrentItem(const ListBoxData& d) { return clampToItems(d.currentItem, d.items.size()); }

// Any position above 3 is taken as 3.
std::uint32_t clampedTabPosition(const TabData& d) { return std::min<std::uint32_t>(d.tabPosition, 3); }

// No pages, or a negative stored page, gives 0 rather than -1.
std::int32_t clampedFirstPage(const TabData& d) { return std::max(clampToItems(d.firstPage, d.pageTitles.size()), 0); }

bool hasImageListMark(std::span<const std::byte> blob) {
  static constexpr char kMark[] = {'M', 'I', 'T', 'L'};
  // Needs the four mark bytes at the start and at least 9 bytes in all.
  if (blob.size() < 9) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (blob[i] != static_cast<std::byte>(kMark[i])) return false;
  return true;
}

// Records repeat to the blob's end: a flag byte, image, alignment, width, then a zero-terminated
// title. Each read runs only if the one before it succeeded, so a record cut anywhere fails at its
// own start offset.
KindDataResult<std::vector<ListViewColumn>> readListViewColumns(std::span<const std::byte> blob) {
  ByteCursor c(blob);
  std::vector<ListViewColumn> out;
  while (!c.atEnd()) {
    const std::size_t start = c.position();
    const auto flag = c.bytes(1);
    const auto image = flag ? c.i32() : std::nullopt;
    const auto alignment = image ? c.u32() : std::nullopt;
    const auto width = alignment ? c.i32() : std::nullopt;
    auto title = width ? c.zeroTerminatedText() : std::nullopt;
    if (!title) return KindDataError{start, "column " + std::to_string(out.size()) + " is cut short"};
    out.push_back({std::to_integer<std::uint8_t>((*flag)[0]), *image, *alignment, *width, std::move(*title)});
  }
  return out;
}

// Same chaining as the columns, with five fixed fields followed by two zero-terminated texts, the
// text and then the tip.
KindDataResult<std::vector<ListViewItemRecord>> readListViewItems(std::span<const std::byte> blob) {
  ByteCursor c(blob);
  std::vector<ListViewItemRecord> out;
  while (!c.atEnd()) {
    const std::size_t start = c.position();
    const auto flag = c.bytes(1);
    const auto image = flag ? c.i32() : std::nullopt;
    const auto stateImage = image ? c.i32() : std::nullopt;
    const auto indent = stateImage ? c.i32() : std::nullopt;
    const auto itemData = indent ? c.u32() : std::nullopt;
    auto text = itemData ? c.zeroTerminatedText() : std::nullopt;
    auto tip = text ? c.zeroTerminatedText() : std::nullopt;
    if (!tip) return KindDataError{start, "item record " + std::to_string(out.size()) + " is cut short"};
    out.push_back({std::to_integer<std::uint8_t>((*flag)[0]), *image, *stateImage, *indent, *itemData,
                   std::move(*text), std::move(*tip)});
  }
  return out;
}

// The counterpart of readListViewColumns; a title holding a zero byte throws.
Bytes writeListViewColumns(const std::vector<ListViewColumn>& columns) {
  Bytes out;
  for (const ListViewColumn& col : columns) {
    put8(out, col.imageOnRight);
    put32(out, static_cast<std::uint32_t>(col.image));
    put32(out, col.alignment);
    put32(out, static_cast<std::uint32_t>(col.width));
    putZeroTerminated(out, col.title, "a column title");
  }
  return out;
}

Bytes writeListViewItems(const std::vector<ListViewItemRecord>& items) {
  Bytes out;
  for (const ListViewItemRecord& item : items) {
    put8(out, item.nextColumn);
    put32(out, static_cast<std::uint32_t>(item.image));
    put32(out, static_cast<std::uint32_t>(item.stateImage));
    put32(out, static_cast<std::uint32_t>(item.indent));
    put32(out, item.itemData);
    putZeroTerminated(out, item.text, "an item text");
    putZeroTerminated(out, item.tip, "an item tip");
  }
  return out;
}

// A linear search of kKinds, where the position found is the Kind.
std::optional<Kind> kindOfType(std::uint32_t typeTag) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i].type == typeTag) return static_cast<Kind>(i);
  return std::nullopt;
}

// at() throws for a Kind value outside the table.
std::uint32_t typeOfKind(Kind kind) { return kKinds.at(static_cast<std::size_t>(kind)).type; }

const char* kindName(Kind kind) { return kKinds.at(static_cast<std::size_t>(kind)).name; }

// Depends on the variant's alternatives being in Kind order.
Kind kindOf(const AnyKindData& data) { return static_cast<Kind>(data.index()); }

KindDataResult<AnyKindData> readKindData(Kind kind, std::span<const std::byte> data) {
  return kReaders.at(static_cast<std::size_t>(kind))(data);
}

Bytes writeKindData(const AnyKindData& data) {
  // Overload resolution picks the calendar's own writeKind and the list box's own versionToWrite.
  return std::visit([](const auto& d) { return writeKind(d); }, data);
}

// The version is described first, then every field, whatever the version.
void describeKindData(const AnyKindData& data, KindFieldVisitor& visitor) {
  std::visit(
      [&](const auto& d) {
        visitor.number("version", d.version);
        Describer describer(visitor);
        fields(describer, d);
      },
      data);
}

}  // namespace zelvo::templates
