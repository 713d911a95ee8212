/*
 * Character-indexed text functions over GBK bytes. Each function first splits its texts into
 * character views with characterLength, then works on the positions of those characters and joins
 * views back into a result. The public positions are 1-based and are converted to 0-based here,
 * with the clamps of the matching JScript functions. Sorting uses an ICU collator for the "zh"
 * locale.
 */
#include "engine/text_functions.h"

#include "platform/codec.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace zelvo::engine {
namespace {

using Chars = std::vector<std::string_view>;

bool isDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }
// A four-byte GB18030 character runs as a byte from 0x81 to 0xFE, a digit, another byte from 0x81
// to 0xFE, and another digit.
bool isFourByteLeadOrThird(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Joins the half-open range from `from` up to, but not including, `to`.
std::string join(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to; ++k) out.append(chars[k]);
  return out;
}

// ToIntegerOrInfinity followed by the clamp to [0, len] that slice and substr apply
// to a relative position: negative positions count back from the end.
std::int64_t relativePosition(double pos, std::int64_t len) {
  // For example, with len 5, position -2 gives 3, -9 gives 0, and 7 gives 5.
  if (pos < 0) return static_cast<std::int64_t>(std::max(static_cast<double>(len) + pos, 0.0));
  return static_cast<std::int64_t>(std::min(pos, static_cast<double>(len)));
}

std::string slice(std::string_view t, double start, double end) {
  const Chars chars = splitCharacters(t);
  const auto len = static_cast<std::int64_t>(chars.size());
  const std::int64_t from = relativePosition(start, len);
  const std::int64_t to = relativePosition(end, len);
  // An empty or reversed range gives an empty text.
  if (from >= to) return {};
  return join(chars, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

bool matchesAt(const Chars& t, const Chars& r, std::size_t k) {
  // An empty r matches at every k up to t.size().
  if (k + r.size() > t.size()) return false;
  return std::equal(r.begin(), r.end(), t.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace

std::size_t characterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return 1;
  // All four bytes must be present and match the pattern; otherwise the character is read with the
  // two-byte rule below.
  if (text.size() >= 4 && isFourByteLeadOrThird(b0) && isDigit(static_cast<unsigned char>(text[1])) &&
      isFourByteLeadOrThird(static_cast<unsigned char>(text[2])) &&
      isDigit(static_cast<unsigned char>(text[3])))
    return 4;
  // A high byte takes the byte after it, and a final high byte stands alone.
  return text.size() >= 2 ? 2 : 1;
}

std::vector<std::string_view> splitCharacters(std::string_view text) {
  Chars chars;
  chars.reserve(text.size() / 2 + 1);
  while (!text.empty()) {
    const std::size_t n = characterLength(text);
    chars.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return chars;
}

std::int64_t 取字符串长度(std::string_view t) {
  return static_cast<std::int64_t>(splitCharacters(t).size());
}

std::string 取字符串中间(std::string_view t, std::int64_t i, std::int64_t s) {
  const Chars chars = splitCharacters(t);
  const auto len = static_cast<std::int64_t>(chars.size());
  // JScript's substr takes a negative start as 0; only later ECMAScript counts
  // it back from the end.
  const std::int64_t start = std::clamp<std::int64_t>(i <= 0 ? 0 : i - 1, 0, len);
  const std::int64_t count = std::clamp<std::int64_t>(s, 0, len - start);
  return join(chars, static_cast<std::size_t>(start), static_cast<std::size_t>(start + count));
}

std::string 取字符串左边(std::string_view t, std::int64_t s) {
  // A negative s counts back from the end: with three characters, s = -1 gives the first two.
  return slice(t, 0, static_cast<double>(s));
}

std::string 取字符串右边(std::string_view t, std::int64_t s) {
  const double len = static_cast<double>(取字符串长度(t));
  // With three characters, s = 1 gives slice(2, 3), the last character. An s greater than the
  // length gives the whole text, s = 0 gives nothing, and a negative s starts past the end and
  // gives nothing.
  return slice(t, len - static_cast<double>(s), len);
}

std::int64_t 寻找字符串(std::string_view t, std::string_view r, std::int64_t i) {
  const Chars tc = splitCharacters(t);
  const Chars rc = splitCharacters(r);
  const auto len = static_cast<double>(tc.size());
  // Any i of 1 or less starts the search at the first character. The result is a 1-based position,
  // or 0 when r is not found.
  const double pos = std::clamp(static_cast<double>(i) - 1, 0.0, len);
  for (auto k = static_cast<std::size_t>(pos); k + rc.size() <= tc.size(); ++k)
    if (matchesAt(tc, rc, k)) return static_cast<std::int64_t>(k) + 1;
  return 0;
}

std::int64_t 倒找字符串(std::string_view t, std::string_view r) {
  const Chars tc = splitCharacters(t);
  const Chars rc = splitCharacters(r);
  if (rc.size() > tc.size()) return 0;
  // Searches from the last possible start down to 0. An empty r matches at the end, so it returns
  // tc.size() + 1.
  for (std::size_t k = tc.size() - rc.size() + 1; k-- > 0;)
    if (matchesAt(tc, rc, k)) return static_cast<std::int64_t>(k) + 1;
  return 0;
}

std::string 排序(std::string_view t, std::string_view s) {
  // split: an empty separator splits into characters, and an empty text split
  // into characters has no pieces at all.
  std::vector<std::string> pieces;
  if (s.empty()) {
    for (std::string_view c : splitCharacters(t)) pieces.emplace_back(c);
  } else {
    const Chars tc = splitCharacters(t);
    const Chars sc = splitCharacters(s);
    std::size_t from = 0;
    for (std::size_t k = 0; k < tc.size();) {
      if (matchesAt(tc, sc, k)) {
        pieces.push_back(join(tc, from, k));
        k += sc.size();
        from = k;
      } else {
        ++k;
      }
    }
    // With a separator, the text after its last match is always kept as a piece. This means an
    // empty text gives one empty piece, and a trailing separator adds an empty piece.
    pieces.push_back(join(tc, from, tc.size()));
  }

  UErrorCode err = U_ZERO_ERROR;
  // If the collator cannot be created, the comparison below falls back to comparing UTF-16 code
  // units.
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh"), err));
  std::vector<icu::UnicodeString> keys;
  keys.reserve(pieces.size());
  for (const std::string& p : pieces) {
    const std::u16string u = platform::gbkToUtf16(p);
    keys.emplace_back(u.data(), static_cast<int32_t>(u.size()));
  }
  std::vector<std::size_t> order(pieces.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The sort is stable, so pieces that compare equal keep their text order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) -> bool {
    if (U_FAILURE(err) || !collator) return keys[a] < keys[b];
    UErrorCode cmpErr = U_ZERO_ERROR;
    // Only UCOL_LESS counts as less; equal and greater both give false.
    return collator->compare(keys[a], keys[b], cmpErr) == UCOL_LESS;
  });

  std::string out;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Rejoins the pieces with the original separator; an empty separator simply concatenates them.
    if (k > 0) out.append(s);
    out.append(pieces[order[k]]);
  }
  return out;
}

}  // namespace zelvo::engine
