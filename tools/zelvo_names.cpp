// zelvo-names: names' details, and names drawn as a run draws them, from the
// command line. Output is UTF-8, one item a line; bad arguments give one line
// on stderr and exit status 2.
#include "engine/name_details.h"
#include "engine/naming.h"
#include "platform/codec.h"
#include "tools/tool_options.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zelvo::engine;
using zelvo::tools::OptionSpec;
using zelvo::tools::ParsedArguments;

constexpr std::string_view kUsage =
    "usage: zelvo-names details NAME... | suggest SURNAME [--boy|--girl] [--one|--two] [--fixed C --at 1|2] "
    "[--count N] [--seed S] | --help | --version";

// The function-local static is built on the first call. Its version line includes
// characterTableSize(), which is therefore first called then.
const zelvo::tools::ToolText& tool() {
  static const zelvo::tools::ToolText text{
      "zelvo-names", kUsage,
      "details prints each name's pinyin, tone pattern, and per character its reading,\n"
      "strokes, level in 通用规范汉字表 and English gloss, then hints; suggest prints\n"
      "names as a naming run lists them (\"李浩宇 [96分]\"), the same lines for the same seed.\n",
      std::string("zelvo-names ") + ZELVO_VERSION + " (" + std::to_string(characterTableSize()) + " characters)"};
  return text;
}

int fail(std::string_view message) { return zelvo::tools::refuse(tool(), message); }

bool validUtf8(std::string_view s) {
  // A string passes only if converting it to GBK and back reproduces it byte for byte.
  return zelvo::platform::gbkToUtf8(zelvo::platform::utf8ToGbk(s)) == s;
}

void printDetails(const NameDetails& d) {
  std::printf("%s %s %s\n", d.name.c_str(), d.readings.c_str(), d.tonePattern.c_str());
  for (const CharacterDetails& c : d.characters) {
    // Characters unknown to the table get a placeholder line: "?" for reading and gloss, 0 strokes
    // and 表外. A known character's gloss gets its leading space only when it is not empty.
    if (c.known)
      std::printf("%s %s %d画 %s%s%s\n", c.character.c_str(), c.reading.c_str(), c.strokes,
                  std::string(levelName(c.level)).c_str(), c.gloss.empty() ? "" : " ", c.gloss.c_str());
    else
      std::printf("%s ? 0画 表外 ?\n", c.character.c_str());
  }
  for (const NameHint& h : d.hints) std::printf("%s%s\n", std::string(hintLabel(h.kind)).c_str(), h.text.c_str());
}

int details(const std::vector<std::string_view>& names) {
  // Every name is checked before anything is printed, so one bad name refuses the whole command
  // with no partial output.
  if (names.empty()) return fail("details needs a name");
  for (std::string_view name : names) {
    if (name.empty()) return fail("empty name");
    if (!validUtf8(name)) return fail("the name is not valid UTF-8");
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A blank line separates the blocks of consecutive names.
    if (i > 0) std::printf("\n");
    printDetails(nameDetails(zelvo::platform::utf8ToGbk(names[i])));
  }
  return 0;
}

// Han characters of the character table, `least` to `most` of them, as GBK.
std::optional<std::string> hanText(std::string_view utf8, std::size_t least, std::size_t most) {
  if (utf8.empty() || !validUtf8(utf8)) return std::nullopt;
  std::string gbk = zelvo::platform::utf8ToGbk(utf8);
  const NameDetails d = nameDetails(gbk);
  const bool han = std::all_of(d.characters.begin(), d.characters.end(), [](const CharacterDetails& c) { return c.known; });
  // The bounds count characters as nameDetails splits them, not bytes; a character unknown to the
  // table refuses the whole text.
  if (!han || d.characters.size() < least || d.characters.size() > most) return std::nullopt;
  return gbk;
}

template <typename T>
std::optional<T> number(std::string_view s, T least, T most) {
  // Used both for --count as std::size_t and for --seed as std::uint32_t; the leading-minus check
  // matters because from_chars accepts '-' for signed types.
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || s.front() == '-' || ec != std::errc{} || end != s.data() + s.size() || value < least ||
      value > most)
    return std::nullopt;
  return value;
}

// Any option not listed is refused by parseArguments, for details as well as suggest.
constexpr OptionSpec kSuggestOptions[] = {{"--boy"},         {"--girl"},        {"--one"},
                                          {"--two"},         {"--fixed", true}, {"--at", true},
                                          {"--count", true}, {"--seed", true}};

// The form's settings from the options; an empty error when they make sense.
std::string suggestSettings(const ParsedArguments& a, FormSettings& s) {
  // The operands still include "suggest" itself, so two operands means exactly one surname.
  if (a.operands.size() != 2) return "suggest takes one SURNAME";
  const auto surname = hanText(a.operands[1], 1, 2);
  if (!surname) return "the surname must be one or two Chinese characters";
  s.surname = *surname;
  if (a.has("--boy") && a.has("--girl")) return "--boy and --girl exclude each other";
  if (a.has("--one") && a.has("--two")) return "--one and --two exclude each other";
  s.girl = a.has("--girl");
  // Boy is the default: giving neither flag gives boy.
  s.boy = !s.girl;
  s.lengthText = a.has("--one") ? kOneCharacter : kTwoCharacters;
  const auto fixed = a.value("--fixed");
  const auto at = a.value("--at");
  // Without --fixed, --at alone is an error; otherwise the settings are complete and the empty
  // string reports success.
  if (!fixed) return at ? "--at goes with --fixed" : "";
  if (a.has("--one") || a.has("--two")) return "--fixed fixes the length: no --one or --two";
  const auto character = hanText(*fixed, 1, 1);
  if (!character) return "--fixed takes one Chinese character";
  // --at defaults to position 1.
  const auto position = at ? number(*at, 1, 2) : 1;
  if (!position) return "--at takes 1 or 2";
  s.fixedMode = true;
  s.fixedText = *character;
  // The position is stored with the same one/two constants as the length.
  s.positionText = *position == 1 ? kOneCharacter : kTwoCharacters;
  return "";
}

int suggest(const ParsedArguments& a) {
  FormSettings settings;
  if (const std::string error = suggestSettings(a, settings); !error.empty()) return fail(error);
  // The default is 50 names.
  const auto count = number<std::size_t>(a.value("--count").value_or("50"), 1, 1000);
  if (!count) return fail("--count takes 1 to 1000");
  // Without --seed the clock starts where the system's does, as in the program.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // Without --seed, the steady clock's milliseconds are truncated to 32 bits, so runs differ. A
  // given --seed repeats the same lines.
  const auto seed = a.value("--seed") ? number<std::uint32_t>(*a.value("--seed"), 0, UINT32_MAX)
                                      : static_cast<std::uint32_t>(now.count());
  if (!seed) return fail("--seed takes 0 to 4294967295");
  // SimulatedRun's lines are GBK and are converted for output.
  for (const std::string& line : SimulatedRun(settings, *count, *seed))
    std::printf("%s\n", zelvo::platform::gbkToUtf8(line).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = zelvo::tools::arguments(argc, argv);
  if (const auto status = zelvo::tools::answerHelpOrVersion(args, tool())) return *status;
  const ParsedArguments parsed = zelvo::tools::parseArguments(args, kSuggestOptions);
  // parseArguments' message comes first, followed by the usage.
  if (!parsed.error.empty()) return fail(parsed.error + "; " + std::string(kUsage));
  const std::string_view command = parsed.operands.empty() ? "" : parsed.operands.front();
  // details takes no options, so "details" with any option falls through to the usage.
  if (command == "details" && parsed.options.empty())
    return details({parsed.operands.begin() + 1, parsed.operands.end()});
  // suggest receives all the parsed arguments, including the "suggest" operand that
  // suggestSettings counts.
  if (command == "suggest") return suggest(parsed);
  return fail(kUsage);
}
