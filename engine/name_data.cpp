/*
 * Exposes the four GBK texts from the included data file as views and turns the two name lists
 * into entry vectors. The text replacement and the split both advance by characterLength, so they
 * only test for CR LF or a space where a character starts. Each entry vector is built by
 * splitNameList the first time its accessor is called and reused after that.
 */
#include "engine/name_data.h"

#include "engine/text_functions.h"

namespace zelvo::engine {
namespace {

#include "name_data_gbk.inc"

template <std::size_t N>
constexpr std::string_view view(const char (&text)[N]) {
  // N - 1 leaves out the array's terminating zero byte.
  return {text, N - 1};
}

// Replaces every non-overlapping `from` at a character boundary, left to right.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // A match is only tried where a character starts, because the else branch always skips a whole
    // character.
    if (text.substr(0, from.size()) == from) {
      out.append(to);
      text.remove_prefix(from.size());
    } else {
      // Never 0 here, because text is not empty, so the loop always moves forward.
      const std::size_t n = characterLength(text);
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace

constexpr std::string_view BoyCharPool = view(kBoyCharPool);
constexpr std::string_view GirlCharPool = view(kGirlCharPool);
constexpr std::string_view BoyNameList = view(kBoyNameList);
constexpr std::string_view GirlNameList = view(kGirlNameList);

std::vector<std::string> splitNameList(std::string_view list) {
  std::string text = replaceAll(list, "\r\n", " ");
  // Each pass turns a run of k spaces into about k/2 spaces. For example, 4 spaces become 2 and
  // then 1, while 9 spaces become 5, 3 and then 2, so a run that long still leaves an empty entry.
  for (int pass = 0; pass < 3; ++pass) text = replaceAll(text, "  ", " ");

  std::vector<std::string> entries;
  std::string_view rest = text;
  std::size_t pieceStart = 0;
  std::size_t pos = 0;
  while (pos < rest.size()) {
    const std::size_t n = characterLength(rest.substr(pos));
    // Only the first byte of each character is tested, so a later byte of a multi-byte character
    // never splits an entry.
    if (rest[pos] == ' ') {
      entries.emplace_back(rest.substr(pieceStart, pos - pieceStart));
      pieceStart = pos + 1;
    }
    pos += n;
  }
  // Keeps the last piece when the text does not end in a space.
  if (pieceStart < rest.size()) entries.emplace_back(rest.substr(pieceStart));
  return entries;
}

// The lists are constant; a function-local static is initialised once, thread-safely.
const std::vector<std::string>& BoyNameEntries() {
  static const std::vector<std::string> entries = splitNameList(BoyNameList);
  return entries;
}

const std::vector<std::string>& GirlNameEntries() {
  static const std::vector<std::string> entries = splitNameList(GirlNameList);
  return entries;
}

}  // namespace zelvo::engine
