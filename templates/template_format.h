#pragma once
// The serialized window templates: plain records, the reader and the writer.
//
// Layout of a TemplateData block (all integers little-endian):
//   window list    u32 length 8n, then n window ids, then n placeholder words
//   n window blocks, in the order of the list, and nothing after the last:
//     word 1, word 2                 u32 each, not interpreted
//     text 1, text 2                 counted GBK text (u32 length + bytes)
//     component count C              u32
//     ComponentTable                 blob (u32 length + bytes):
//       C component ids, C record offsets (counted from byte 8C of the table),
//       and the records, each a u32 length L and L bytes.
// Texts stay GBK bytes; decoding them is the caller's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zelvo::templates {

using WindowId = std::uint32_t;
using ComponentId = std::uint32_t;
// Offset of a handler routine from the code base, or kNoHandler.
using HandlerRef = std::uint32_t;
inline constexpr HandlerRef kNoHandler = 0xFFFFFFFF;

// A component id is valid when its low 24 bits and its bits 24-27 are non-zero.
constexpr bool isValidComponentId(ComponentId id) {
  return (id & 0x00FFFFFF) != 0 && (id & 0x0F000000) != 0;
}
// Menu items (0x26xxxxxx) use the MenuItemRecord layout.
constexpr bool isMenuItemId(ComponentId id) { return (id >> 24) == 0x26; }

struct EventBinding {
  std::int32_t event = 0;
  HandlerRef handler = kNoHandler;
  bool operator==(const EventBinding&) const = default;
};

// A component, or a window's own record (index 0 of its table).
struct ComponentRecord {
  ComponentId id = 0;
  std::uint32_t type = 0;  // TypeTag: library number << 16 | type number
  std::array<std::uint32_t, 5> reserved1{};
  std::string name;    // GBK
  std::string remark;  // GBK
  std::uint32_t liveObjectSlot = 0;  // as stored; the host keeps its objects elsewhere
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::uint32_t reserved2 = 0;
  ComponentId container = 0;  // 0: directly on the window
  // A container's members page by page, each page closed by a 0 word.
  std::vector<std::uint32_t> members;
  std::vector<std::byte> pointer;  // mouse pointer data; empty = the kind's default
  std::string tag;                 // GBK
  std::uint32_t reserved3 = 0;
  std::uint32_t flags = 0;  // bit 0 visible, bit 1 disabled, bit 2 tab stop
  std::int32_t focusOrder = 0;
  std::vector<EventBinding> bindings;
  std::array<std::uint32_t, 5> reserved4{};
  std::vector<std::byte> kindData;  // the rest of the record; empty = all defaults
  bool operator==(const ComponentRecord&) const = default;
};

struct MenuItemRecord {
  ComponentId id = 0;
  std::uint32_t type = 0;
  std::array<std::uint32_t, 5> reserved{};
  std::string name;    // GBK
  std::string remark;  // GBK
  // words[2] holds the flags: bit 0 hidden, bits 1 and 2 further item states.
  std::array<std::uint32_t, 3> words{};
  std::string caption;  // GBK
  HandlerRef handler = kNoHandler;  // for every event of the item
  bool operator==(const MenuItemRecord&) const = default;
};

using TemplateRecord = std::variant<ComponentRecord, MenuItemRecord>;
using ComponentTable = std::vector<TemplateRecord>;

ComponentId recordId(const TemplateRecord& record);

struct WindowTemplate {
  WindowId id = 0;
  std::uint32_t word1 = 0;
  std::uint32_t word2 = 0;
  std::string text1;  // GBK
  std::string text2;  // GBK
  ComponentTable records;  // design order; records[0] is the window's own record

  // nullptr when out of range or not of that layout.
  const TemplateRecord* record(std::size_t index) const;
  TemplateRecord* record(std::size_t index);
  const ComponentRecord* component(std::size_t index) const;
  ComponentRecord* component(std::size_t index);
  // Searches from index 0, so the window's own record is found first.
  std::optional<std::size_t> indexOf(ComponentId id) const;
  const TemplateRecord* findRecord(ComponentId id) const;
  TemplateRecord* findRecord(ComponentId id);

  bool operator==(const WindowTemplate&) const = default;
};

struct TemplateData {
  std::vector<WindowTemplate> windows;  // in the order of the window list

  const WindowTemplate* findWindow(WindowId id) const;
  WindowTemplate* findWindow(WindowId id);

  bool operator==(const TemplateData&) const = default;
};

// Why a block was refused: where reading stopped (a byte offset into the
// block) and what broke, for developers; users only ever see the host's
// one run-time error.
struct TemplateError {
  std::size_t offset = 0;
  std::string what;
};

class TemplateReadResult {
 public:
  TemplateReadResult(TemplateData data) : v_(std::move(data)) {}
  TemplateReadResult(TemplateError error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  const TemplateData& value() const& { return std::get<TemplateData>(v_); }
  TemplateData&& value() && { return std::get<TemplateData>(std::move(v_)); }
  // Only when !ok().
  const TemplateError& error() const { return std::get<TemplateError>(v_); }

 private:
  std::variant<TemplateData, TemplateError> v_;
};

// Reads a whole block. Refuses (never crashes, never reads past the end,
// never reserves more than the block can hold) when:
//  - any read would pass the end of the block, a blob or a record;
//  - the window list's length is 8 or more and not a multiple of 8
//    (a length below 8 means no windows, its bytes are skipped);
//  - a window id occurs twice;
//  - a component count is 0 or its ids and offsets do not fit in the table;
//  - a component id is invalid or occurs twice in its window, or record 0 is
//    a menu item;
//  - a record's offset or length leaves the table, or two records overlap;
//  - a record's fields overrun its length, or a menu item record has bytes
//    left after its handler;
//  - a container field is neither 0 nor the id of another component of the
//    window (not the window's own record, not a menu item), containers form
//    a cycle, or record 0 has a container;
//  - a member list word is neither 0 nor the id of a record of the window
//    other than record 0;
//  - bytes follow the last window block.
// The placeholder words of the window list are read and ignored.
TemplateReadResult readTemplateData(std::span<const std::byte> block);

// Writes the bytes readTemplateData takes, records in table order one after
// the other, placeholders 0. It writes what it is given: a template that
// breaks the reader's rules (an invalid id, no records) comes out as bytes
// the reader refuses. Throws std::invalid_argument only for what the format
// cannot express: a zero byte inside a zero-terminated text, a record whose
// alternative does not match its id's layout, a size beyond 32 bits.
std::vector<std::byte> writeTemplateData(const TemplateData& data);

}  // namespace zelvo::templates
