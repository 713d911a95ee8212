#pragma once
// A bounds-checked little-endian reader over bytes that come from outside.
// Every read returns a result: nullopt when the bytes are not there, and then
// the cursor stays where it was. Nothing is ever read past the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelvo::templates {

class ByteCursor {
 public:
  // `origin` is where `bytes` starts inside the enclosing block, so that
  // position() can name a place in the whole block.
  explicit ByteCursor(std::span<const std::byte> bytes, std::size_t origin = 0) noexcept
      : bytes_(bytes), origin_(origin) {}

  std::size_t remaining() const noexcept { return bytes_.size() - pos_; }
  bool atEnd() const noexcept { return pos_ == bytes_.size(); }
  std::size_t position() const noexcept { return origin_ + pos_; }

  std::optional<std::uint16_t> u16() noexcept {
    if (remaining() < 2) return std::nullopt;
    const std::byte* p = bytes_.data() + pos_;
    const auto v = static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                              std::to_integer<unsigned>(p[1]) << 8);
    pos_ += 2;
    return v;
  }

  std::optional<std::uint32_t> u32() noexcept {
    if (remaining() < 4) return std::nullopt;
    const std::byte* p = bytes_.data() + pos_;
    const std::uint32_t v = std::to_integer<std::uint32_t>(p[0]) |
                            std::to_integer<std::uint32_t>(p[1]) << 8 |
                            std::to_integer<std::uint32_t>(p[2]) << 16 |
                            std::to_integer<std::uint32_t>(p[3]) << 24;
    pos_ += 4;
    return v;
  }

  std::optional<std::int32_t> i32() noexcept {
    const auto v = u32();
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }

  std::optional<std::span<const std::byte>> bytes(std::size_t n) noexcept {
    if (n > remaining()) return std::nullopt;
    const auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }

  // A blob: a 32-bit byte length, then that many bytes.
  std::optional<std::span<const std::byte>> blob() noexcept {
    const std::size_t start = pos_;
    const auto n = u32();
    if (!n) return std::nullopt;
    auto out = bytes(*n);
    if (!out) pos_ = start;
    return out;
  }

  // Counted text: a 32-bit byte length, then the bytes, no terminator.
  std::optional<std::string> countedText() {
    const auto b = blob();
    if (!b) return std::nullopt;
    return toString(*b);
  }

  // Zero-terminated text; the zero is consumed but not part of the result.
  std::optional<std::string> zeroTerminatedText() {
    for (std::size_t i = pos_; i < bytes_.size(); ++i) {
      if (bytes_[i] == std::byte{0}) {
        std::string out = toString(bytes_.subspan(pos_, i - pos_));
        pos_ = i + 1;
        return out;
      }
    }
    return std::nullopt;
  }

  // Everything that is left; always succeeds, possibly empty.
  std::span<const std::byte> rest() noexcept {
    const auto out = bytes_.subspan(pos_);
    pos_ = bytes_.size();
    return out;
  }

 private:
  static std::string toString(std::span<const std::byte> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }

  std::span<const std::byte> bytes_;
  std::size_t origin_;
  std::size_t pos_ = 0;
};

}  // namespace zelvo::templates
