#pragma once
// The property both the kind data fuzzer and its regression test hold any
// bytes to. The first byte picks what reads the rest: a kind (Kind order),
// then the font record, the list view's columns and its initial items.
// Whatever is refused is fine; whatever is read must write, read back and
// write again to the same bytes (bytes, not records: a stored date may be NaN).
#include "templates/kind_data.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelvo::templates::fuzz {

inline constexpr std::size_t kSelectorCount = kKindCount + 3;

namespace detail {

// Touches every field, as a tool would.
class NullVisitor : public KindFieldVisitor {
 public:
  void number(const char*, std::int64_t) override {}
  void colour(const char*, std::uint32_t) override {}
  void date(const char*, const std::optional<double>&) override {}
  void text(const char*, const std::string& s) override { n += s.size(); }
  void bytes(const char*, std::span<const std::byte> b) override { n += b.size(); }
  void font(const char*, const Font& f) override { n += f ? f->face.size() : 0; }
  void textList(const char*, const std::vector<std::string>& l) override { n += l.size(); }
  void words(const char*, const std::vector<std::uint32_t>& w) override { n += w.size(); }
  std::size_t n = 0;
};

template <class Read, class Write>
bool rewritesStably(std::span<const std::byte> data, Read read, Write write) {
  const auto first = read(data);
  if (!first) return true;
  const Bytes written = write(first.value());
  const auto second = read(written);
  return second && write(second.value()) == written;
}

}  // namespace detail

// False when the property breaks.
inline bool kindDataHolds(std::span<const std::byte> input) {
  if (input.empty()) return true;
  const std::size_t selector = std::to_integer<std::size_t>(input[0]) % kSelectorCount;
  const auto data = input.subspan(1);
  if (selector < kKindCount) {
    const Kind kind = static_cast<Kind>(selector);
    const auto read = readKindData(kind, data);
    if (!read) return true;
    if (kindOf(read.value()) != kind) return false;
    detail::NullVisitor visitor;
    describeKindData(read.value(), visitor);
    if (const auto* combo = std::get_if<ComboBoxData>(&read.value())) {
      const std::int32_t item = clampedCurrentItem(*combo);
      if (item < -1 || item >= static_cast<std::int64_t>(combo->items.size())) return false;
    }
    return detail::rewritesStably(
        data, [kind](std::span<const std::byte> d) { return readKindData(kind, d); },
        [](const AnyKindData& d) { return writeKindData(d); });
  }
  switch (selector - kKindCount) {
    case 0:
      return detail::rewritesStably(data, readLogFont, writeLogFont);
    case 1:
      return detail::rewritesStably(data, readListViewColumns, writeListViewColumns);
    default:
      return detail::rewritesStably(data, readListViewItems, writeListViewItems);
  }
}

}  // namespace zelvo::templates::fuzz
