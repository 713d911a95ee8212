/*
 * Reads and writes a binary block of window templates: a list of window ids, then for each window
 * two words, two counted texts and a table of records, each laid out as a component or a menu item
 * according to its id. Reading runs a private Reader over one shared ByteCursor, opening
 * sub-cursors for length-prefixed blobs. Any malformed input throws an internal Refusal, which
 * readTemplateData turns into a TemplateError carrying the offset and a message prefixed with the
 * window and record. Writing builds the same layout little-endian through a Writer, which throws
 * std::invalid_argument for values the format cannot hold. Lookup helpers on WindowTemplate and
 * TemplateData scan linearly and return null when nothing matches.
 */
#include "templates/template_format.h"

#include "templates/byte_cursor.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zelvo::templates {

// Both record alternatives carry an id, so the visitor returns it whichever layout the record
// holds.
ComponentId recordId(const TemplateRecord& record) {
  return std::visit([](const auto& r) { return r.id; }, record);
}

// An index at or past the end gives null rather than an out-of-range access.
const TemplateRecord* WindowTemplate::record(std::size_t index) const {
  return index < records.size() ? &records[index] : nullptr;
}

TemplateRecord* WindowTemplate::record(std::size_t index) {
  return index < records.size() ? &records[index] : nullptr;
}

// Null both for an index out of range and for a record that holds a menu item rather than a
// component.
const ComponentRecord* WindowTemplate::component(std::size_t index) const {
  const TemplateRecord* r = record(index);
  return r ? std::get_if<ComponentRecord>(r) : nullptr;
}

ComponentRecord* WindowTemplate::component(std::size_t index) {
  TemplateRecord* r = record(index);
  return r ? std::get_if<ComponentRecord>(r) : nullptr;
}

// A linear scan that returns the first match; the reader refuses duplicate ids within a window, so
// data it produced has at most one.
std::optional<std::size_t> WindowTemplate::indexOf(ComponentId id) const {
  for (std::size_t i = 0; i < records.size(); ++i)
    if (recordId(records[i]) == id) return i;
  return std::nullopt;
}

const TemplateRecord* WindowTemplate::findRecord(ComponentId id) const {
  const auto i = indexOf(id);
  return i ? &records[*i] : nullptr;
}

TemplateRecord* WindowTemplate::findRecord(ComponentId id) {
  const auto i = indexOf(id);
  return i ? &records[*i] : nullptr;
}

// A linear scan that returns the first window with this id; the reader refuses duplicate window
// ids.
const WindowTemplate* TemplateData::findWindow(WindowId id) const {
  for (const WindowTemplate& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

WindowTemplate* TemplateData::findWindow(WindowId id) {
  for (WindowTemplate& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Reading. Every failure throws Refusal, caught only in readTemplateData: one
// error path, like a longjmp out of a binary loader.

namespace {

// Thrown by Reader::fail. offset is the cursor position at the failure, and what already includes
// the window and record context.
struct Refusal {
  std::size_t offset;
  std::string what;
};

// Always eight uppercase digits after 0x, most significant nibble first, so 26 gives "0x0000001A".
std::string hex(std::uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
  return s;
}

class Reader {
 public:
  explicit Reader(std::span<const std::byte> block) : block_(block) {}

  // Window blocks follow the list one after another on the same cursor, so each readWindow must
  // consume exactly its own block. The context is set before each call so any failure names the
  // window by index and id.
  TemplateData read() {
    ByteCursor c(block_);
    TemplateData data;
    const std::vector<WindowId> ids = readWindowList(c);
    data.windows.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      windowContext_ = "window " + std::to_string(i) + " (" + hex(ids[i]) + "): ";
      context_ = windowContext_;
      data.windows.push_back(readWindow(c, ids[i]));
    }
    // Cleared so that the trailing-bytes message carries no window prefix.
    context_.clear();
    if (!c.atEnd()) fail(c, std::to_string(c.remaining()) + " bytes after the last window block");
    return data;
  }

 private:
  // Being [[noreturn]] lets need dereference its optional right after the check.
  [[noreturn]] void fail(const ByteCursor& at, const std::string& what) const {
    throw Refusal{at.position(), context_ + what};
  }

  // Turns a cursor read that came back empty, meaning too few bytes, into a refusal that names the
  // field.
  template <class T>
  T need(ByteCursor& c, std::optional<T> v, const char* field) const {
    if (!v) fail(c, std::string(field) + " runs past the end");
    return std::move(*v);
  }

  std::uint32_t u32(ByteCursor& c, const char* field) const { return need(c, c.u32(), field); }
  std::int32_t i32(ByteCursor& c, const char* field) const { return need(c, c.i32(), field); }
  std::string zText(ByteCursor& c, const char* field) const {
    return need(c, c.zeroTerminatedText(), field);
  }

  // A blob as a cursor of its own, so nothing inside can read beyond it.
  ByteCursor blob(ByteCursor& c, const char* field) const {
    // The sub-cursor's base is the position just past the 4-byte length prefix, so offsets
    // reported from inside the blob remain positions in the whole block.
    const std::size_t at = c.position() + 4;
    return ByteCursor(need(c, c.blob(), field), at);
  }

  std::vector<std::byte> blobBytes(ByteCursor& c, const char* field) const {
    const auto b = need(c, c.blob(), field);
    return {b.begin(), b.end()};
  }

  // Reads `count` words, having checked that they are there before reserving.
  std::vector<std::uint32_t> words(ByteCursor& c, std::uint32_t count, const char* field) const {
    // The division keeps count*4 from overflowing. For example, count 0xFFFFFFFF with 12 bytes
    // left is refused (12/4 is 3) before a vector of that size is allocated.
    if (count > c.remaining() / 4)
      fail(c, std::string(field) + ": " + std::to_string(count) + " words do not fit in what remains");
    std::vector<std::uint32_t> out(count);
    for (auto& w : out) w = u32(c, field);
    return out;
  }

  // The list blob holds n ids followed by n placeholder words, 8 bytes per window; 24 bytes gives
  // 3 ids.
  std::vector<WindowId> readWindowList(ByteCursor& c) {
    ByteCursor list = blob(c, "window list");
    if (list.remaining() < 8) return {};  // shorter than one entry: no windows
    if (list.remaining() % 8 != 0)
      fail(list, "window list length " + std::to_string(list.remaining()) + " is not a multiple of 8");
    const auto n = static_cast<std::uint32_t>(list.remaining() / 8);
    std::vector<WindowId> ids = words(list, n, "window ids");
    // The placeholders (the next n words) are left unread: they carry nothing.
    std::vector<WindowId> sorted = ids;
    // Sorting a copy puts equal ids side by side, so one adjacent_find catches any duplicate while
    // ids keeps the file order.
    std::sort(sorted.begin(), sorted.end());
    const auto dup = std::adjacent_find(sorted.begin(), sorted.end());
    if (dup != sorted.end()) fail(list, "window id " + hex(*dup) + " occurs twice");
    return ids;
  }

  WindowTemplate readWindow(ByteCursor& c, WindowId id) {
    WindowTemplate w;
    w.id = id;
    // The header fields are read in the order writeTemplateData writes them. The component count
    // is stored before the table blob and is not derived from the blob's length.
    w.word1 = u32(c, "word 1");
    w.word2 = u32(c, "word 2");
    w.text1 = need(c, c.countedText(), "text 1");
    w.text2 = need(c, c.countedText(), "text 2");
    const std::uint32_t count = u32(c, "component count");
    ByteCursor table = blob(c, "component table");
    // Record 0 must exist because it is the window's own record, which checkIds and
    // checkContainers index directly.
    if (count == 0) fail(table, "component count is 0");
    const std::vector<ComponentId> ids = words(table, count, "component ids");
    const std::vector<std::uint32_t> offsets = words(table, count, "record offsets");
    checkIds(table, ids);

    // What follows the offsets is where records live, in any order. Every
    // record is located and overlaps refused before anything is copied:
    // otherwise C offsets to one large record would make C copies of it.
    const std::size_t recordsAt = table.position();
    const std::span<const std::byte> area = table.rest();
    std::vector<ByteCursor> bodies;
    std::vector<std::pair<std::size_t, std::size_t>> extents;  // [begin, end) in `area`
    bodies.reserve(count);
    extents.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      setRecordContext(i, ids[i]);
      // An offset equal to the area size passes this check and then fails as a record that runs
      // past the end.
      if (offsets[i] > area.size())
        fail(table, "offset " + std::to_string(offsets[i]) + " is outside the table");
      ByteCursor at(area.subspan(offsets[i]), recordsAt + offsets[i]);
      bodies.push_back(blob(at, "record"));
      // An extent includes the length prefix: offset 0 with a 10-byte body spans [0,14), so a
      // second record at offset 12 would overlap it. Gaps between records are allowed.
      extents.emplace_back(offsets[i], offsets[i] + 4 + bodies.back().remaining());
    }
    // Drops the record prefix, so overlap and container failures name only the window.
    context_ = windowContext_;
    checkNoOverlap(table, extents);

    w.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      setRecordContext(i, ids[i]);
      w.records.push_back(readRecord(bodies[i], ids[i]));
    }
    context_ = windowContext_;
    // Containers are checked only after every record is read, because a container may name a
    // record that comes later in the table.
    checkContainers(table, w);
    return w;
  }

  void setRecordContext(std::size_t index, ComponentId id) {
    context_ = windowContext_ + "record " + std::to_string(index) + " (" + hex(id) + "): ";
  }

  void checkIds(const ByteCursor& at, const std::vector<ComponentId>& ids) const {
    for (ComponentId id : ids)
      if (!isValidComponentId(id)) fail(at, "invalid component id " + hex(id));
    // ids[0] exists because readWindow has already refused a zero count.
    if (isMenuItemId(ids[0])) fail(at, "record 0 is a menu item, not the window's own record");
    std::vector<ComponentId> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    const auto dup = std::adjacent_find(sorted.begin(), sorted.end());
    if (dup != sorted.end()) fail(at, "component id " + hex(*dup) + " occurs twice");
  }

  // Overlapping records would let a small table expand into many copies.
  void checkNoOverlap(const ByteCursor& at, std::vector<std::pair<std::size_t, std::size_t>> extents) const {
    // After sorting by start, comparing neighbours is enough. If extents i and k overlap, then the
    // start of i+1 lies between their starts, so i and i+1 overlap too. Duplicate offsets always
    // clash because every extent is at least 4 bytes long.
    std::sort(extents.begin(), extents.end());
    for (std::size_t i = 1; i < extents.size(); ++i)
      if (extents[i].first < extents[i - 1].second) fail(at, "two records overlap");
  }

  // Containers and members must name records of this window, and following
  // containers must end at the window: the host re-parents along them.
  void checkContainers(const ByteCursor& at, const WindowTemplate& w) const {
    const std::size_t n = w.records.size();
    std::vector<std::pair<ComponentId, std::size_t>> byId;  // sorted, ids are unique
    byId.reserve(n);
    for (std::size_t i = 0; i < n; ++i) byId.emplace_back(recordId(w.records[i]), i);
    std::sort(byId.begin(), byId.end());
    // A binary search over byId that gives the record index for an id, or nullopt.
    auto indexOf = [&](ComponentId id) -> std::optional<std::size_t> {
      const auto it = std::lower_bound(byId.begin(), byId.end(), std::pair<ComponentId, std::size_t>(id, 0));
      if (it == byId.end() || it->first != id) return std::nullopt;
      return it->second;
    };
    std::vector<std::size_t> parent(n, 0);  // 0: on the window
    for (std::size_t i = 0; i < n; ++i) {
      const auto* rec = std::get_if<ComponentRecord>(&w.records[i]);
      // Menu items are skipped here, so their parent stays 0 and their members and container are
      // not examined.
      if (!rec) continue;
      const std::string where = "record " + std::to_string(i) + ": ";
      for (std::uint32_t m : rec->members) {
        // A zero member is ignored. Any other member must name a record of this window other than
        // record 0, and menu items are accepted.
        if (m == 0) continue;
        const auto mi = indexOf(m);
        if (!mi || *mi == 0) fail(at, where + "member " + hex(m) + " is not a record of this window");
      }
      // Container 0 means placed directly on the window. Naming the window's own id as a container
      // is refused below.
      if (rec->container == 0) continue;
      if (i == 0) fail(at, "the window's own record has a container");
      const auto ci = indexOf(rec->container);
      if (!ci || *ci == 0 || *ci == i || !w.component(*ci))
        fail(at, where + "container " + hex(rec->container) + " is not another component of this window");
      parent[i] = *ci;
    }
    // Walk each chain once: 1 = on the current path, 2 = known to reach the window.
    std::vector<unsigned char> state(n, 0);
    state[0] = 2;
    // Each walk follows parents, marking records 1, until it meets one already marked. Meeting a 1
    // means the chain came back on itself, e.g. records 1 and 2 naming each other. Otherwise it
    // reached a 2, and the whole path is relabelled 2. No record is walked twice, and no 1
    // survives into the next walk.
    for (std::size_t i = 1; i < n; ++i) {
      std::size_t j = i;
      while (state[j] == 0) {
        state[j] = 1;
        j = parent[j];
      }
      if (state[j] == 1) fail(at, "containers form a cycle");
      for (j = i; state[j] == 1; j = parent[j]) state[j] = 2;
    }
  }

  TemplateRecord readRecord(ByteCursor& c, ComponentId id) {
    // The id alone decides the layout, which is why recordBytes checks that a record's alternative
    // matches its id.
    if (isMenuItemId(id)) return readMenuItem(c, id);
    return readComponent(c, id);
  }

  // Fills the array with N words, where N comes from the array's declared size.
  template <std::size_t N>
  void reserved(ByteCursor& c, std::array<std::uint32_t, N>& out, const char* field) {
    for (auto& w : out) w = u32(c, field);
  }

  ComponentRecord readComponent(ByteCursor& c, ComponentId id) {
    ComponentRecord r;
    r.id = id;
    r.type = u32(c, "type");
    reserved(c, r.reserved1, "reserved words");
    r.name = zText(c, "name");
    r.remark = zText(c, "remark");
    r.liveObjectSlot = u32(c, "live-object slot");
    r.left = i32(c, "left");
    r.top = i32(c, "top");
    r.width = i32(c, "width");
    r.height = i32(c, "height");
    r.reserved2 = u32(c, "reserved word");
    r.container = u32(c, "container");
    const std::uint32_t memberCount = u32(c, "member count");
    // words checks the member count against the remaining bytes before it allocates.
    r.members = words(c, memberCount, "member list");
    r.pointer = blobBytes(c, "mouse pointer");
    r.tag = zText(c, "tag");
    r.reserved3 = u32(c, "reserved word");
    r.flags = u32(c, "flags");
    r.focusOrder = i32(c, "focus order");
    const std::uint32_t bindingCount = u32(c, "binding count");
    // Each binding takes 8 bytes (an event number and a handler), so the count is checked against
    // remaining/8 before resizing.
    if (bindingCount > c.remaining() / 8) fail(c, "bindings: " + std::to_string(bindingCount) + " do not fit in what remains");
    r.bindings.resize(bindingCount);
    for (EventBinding& b : r.bindings) {
      b.event = i32(c, "event number");
      b.handler = u32(c, "handler");
    }
    reserved(c, r.reserved4, "reserved words");
    // Everything after the last reserved words, up to the end of the record blob, is kept as
    // kindData. Only the blob's length prefix bounds it.
    const auto rest = c.rest();
    r.kindData.assign(rest.begin(), rest.end());
    return r;
  }

  MenuItemRecord readMenuItem(ByteCursor& c, ComponentId id) {
    MenuItemRecord r;
    r.id = id;
    r.type = u32(c, "type");
    reserved(c, r.reserved, "reserved words");
    r.name = zText(c, "name");
    r.remark = zText(c, "remark");
    reserved(c, r.words, "item words");
    r.caption = zText(c, "caption");
    r.handler = u32(c, "handler");
    // A menu item has no trailing data, so any byte left over is refused.
    if (!c.atEnd()) fail(c, std::to_string(c.remaining()) + " bytes after the menu item's handler");
    return r;
  }

  std::span<const std::byte> block_;
  std::string windowContext_;  // which window is being read
  std::string context_;        // which window and record, for messages
};

}  // namespace

// Only Refusal is caught; other exceptions, such as an allocation failure, propagate to the
// caller.
TemplateReadResult readTemplateData(std::span<const std::byte> block) {
  try {
    return Reader(block).read();
  } catch (Refusal& r) {
    return TemplateError{r.offset, std::move(r.what)};
  }
}

// ---------------------------------------------------------------------------
// Writing.

namespace {

class Writer {
 public:
  std::vector<std::byte> take() { return std::move(out_); }

  // Little-endian: 0x11223344 is written as 44 33 22 11.
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::byte>(v >> (8 * i)));
  }
  // The cast keeps the two's-complement bits, so -1 is written as FF FF FF FF.
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }

  void bytes(std::span<const std::byte> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  // Writes the characters only, with no length and no terminator.
  void bytes(const std::string& s) {
    bytes(std::span(reinterpret_cast<const std::byte*>(s.data()), s.size()));
  }

  void blob(std::span<const std::byte> b) {
    u32(size32(b.size(), "blob"));
    bytes(b);
  }
  void countedText(const std::string& s) {
    u32(size32(s.size(), "text"));
    bytes(s);
  }
  // An embedded zero would end the text early on reading and shift every field after it, so it is
  // refused.
  void zeroTerminatedText(const std::string& s, const char* field) {
    if (s.find('\0') != std::string::npos)
      throw std::invalid_argument(std::string(field) + " holds a zero byte");
    bytes(s);
    out_.push_back(std::byte{0});
  }

  // Lengths and counts pass through here, so a size above 0xFFFFFFFF throws instead of being
  // truncated.
  static std::uint32_t size32(std::size_t n, const char* what) {
    if (n > std::numeric_limits<std::uint32_t>::max())
      throw std::invalid_argument(std::string(what) + " is larger than 32 bits can count");
    return static_cast<std::uint32_t>(n);
  }

 private:
  std::vector<std::byte> out_;
};

// Mirrors readComponent field for field. The member and binding counts come from the vector sizes.
void writeComponent(Writer& w, const ComponentRecord& r) {
  w.u32(r.type);
  for (std::uint32_t v : r.reserved1) w.u32(v);
  w.zeroTerminatedText(r.name, "name");
  w.zeroTerminatedText(r.remark, "remark");
  w.u32(r.liveObjectSlot);
  w.i32(r.left);
  w.i32(r.top);
  w.i32(r.width);
  w.i32(r.height);
  w.u32(r.reserved2);
  w.u32(r.container);
  w.u32(Writer::size32(r.members.size(), "member list"));
  for (std::uint32_t m : r.members) w.u32(m);
  w.blob(r.pointer);
  w.zeroTerminatedText(r.tag, "tag");
  w.u32(r.reserved3);
  w.u32(r.flags);
  w.i32(r.focusOrder);
  w.u32(Writer::size32(r.bindings.size(), "binding list"));
  for (const EventBinding& b : r.bindings) {
    w.i32(b.event);
    w.u32(b.handler);
  }
  for (std::uint32_t v : r.reserved4) w.u32(v);
  // Written without a length: the reader recovers kindData as whatever remains in the record blob,
  // so it must come last.
  w.bytes(r.kindData);
}

void writeMenuItem(Writer& w, const MenuItemRecord& r) {
  w.u32(r.type);
  for (std::uint32_t v : r.reserved) w.u32(v);
  w.zeroTerminatedText(r.name, "name");
  w.zeroTerminatedText(r.remark, "remark");
  for (std::uint32_t v : r.words) w.u32(v);
  w.zeroTerminatedText(r.caption, "caption");
  w.u32(r.handler);
}

std::vector<std::byte> recordBytes(const TemplateRecord& record) {
  const bool menu = std::holds_alternative<MenuItemRecord>(record);
  // The reader chooses a layout from the id, so a record whose alternative disagrees with its id
  // would be read back with the wrong layout.
  if (menu != isMenuItemId(recordId(record)))
    throw std::invalid_argument("record " + hex(recordId(record)) + " does not have its id's layout");
  Writer w;
  if (menu)
    writeMenuItem(w, std::get<MenuItemRecord>(record));
  else
    writeComponent(w, std::get<ComponentRecord>(record));
  return w.take();
}

// Ids, offsets and bodies go to separate writers and are joined in that order, so offsets count
// from the start of the record area, as readWindow expects. Records are laid end to end, so bodies
// of 10 and 6 bytes get offsets 0 and 14 and never overlap.
std::vector<std::byte> tableBytes(const ComponentTable& records) {
  Writer ids, offsets, body;
  std::size_t offset = 0;
  for (const TemplateRecord& r : records) {
    const std::vector<std::byte> b = recordBytes(r);
    ids.u32(recordId(r));
    offsets.u32(Writer::size32(offset, "component table"));
    body.blob(b);
    offset += 4 + b.size();
  }
  Writer table;
  table.bytes(ids.take());
  table.bytes(offsets.take());
  table.bytes(body.take());
  return table.take();
}

}  // namespace

std::vector<std::byte> writeTemplateData(const TemplateData& data) {
  Writer w;
  // Multiplying in size_t lets size32 catch a list length beyond 32 bits. Zero windows write
  // length 0, which reads back as no windows.
  w.u32(Writer::size32(data.windows.size() * std::size_t{8}, "window list"));
  for (const WindowTemplate& t : data.windows) w.u32(t.id);
  // One zero placeholder per window fills the second half of each 8-byte entry.
  for (std::size_t i = 0; i < data.windows.size(); ++i) w.u32(0);
  for (const WindowTemplate& t : data.windows) {
    w.u32(t.word1);
    w.u32(t.word2);
    w.countedText(t.text1);
    w.countedText(t.text2);
    // Only record layout is checked when writing. Id validity, uniqueness, a nonzero count and the
    // container rules are enforced only by the reader.
    w.u32(Writer::size32(t.records.size(), "component count"));
    w.blob(tableBytes(t.records));
  }
  return w.take();
}

}  // namespace zelvo::templates
