// zelvo-names: a name's details from the command line. Output is UTF-8, one
// item a line; bad arguments give one line on stderr and exit status 2.
#include "engine/name_details.h"
#include "platform/codec.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace zelvo::engine;

constexpr const char* kUsage = "usage: zelvo-names details NAME | --help | --version";

int fail(const std::string& message) {
  std::fprintf(stderr, "zelvo-names: %s\n", message.c_str());
  return 2;
}

bool validUtf8(std::string_view s) {
  return zelvo::platform::gbkToUtf8(zelvo::platform::utf8ToGbk(s)) == s;
}

int details(std::string_view name) {
  if (name.empty()) return fail("empty name");
  if (!validUtf8(name)) return fail("the name is not valid UTF-8");
  const NameDetails d = nameDetails(zelvo::platform::utf8ToGbk(name));
  std::printf("%s %s %s\n", d.name.c_str(), d.readings.c_str(), d.tonePattern.c_str());
  for (const CharacterDetails& c : d.characters) {
    if (c.known)
      std::printf("%s %s %d画 %s%s%s\n", c.character.c_str(), c.reading.c_str(), c.strokes,
                  std::string(levelName(c.level)).c_str(), c.gloss.empty() ? "" : " ", c.gloss.c_str());
    else
      std::printf("%s ? 0画 表外 ?\n", c.character.c_str());
  }
  for (const NameHint& h : d.hints)
    std::printf("%s%s\n", h.kind == HintKind::kPolyphone ? "多音：" : "提示：", h.text.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--help") {
    std::printf("%s\nPrints a name's pinyin, tone pattern, and per character its reading, strokes,\n"
                "level in 通用规范汉字表 and English gloss, then hints.\n",
                kUsage);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("zelvo-names %s (%zu characters)\n", ZELVO_VERSION, characterTableSize());
    return 0;
  }
  if (argc == 3 && first == "details") return details(argv[2]);
  return fail(kUsage);
}
