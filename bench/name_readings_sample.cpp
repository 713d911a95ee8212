// Names drawn by the engine's own steps, each with the readings its details
// show, for checking readings against a reference by hand or script:
//
//   name_readings_sample COUNT SEED [SURNAME...]   (UTF-8; default: 20 common surnames)
//
// One line a name: name, readings, tone pattern, tab-separated. Boys and
// girls, one- and two-character given names alternate.
#include "engine/name_details.h"
#include "engine/naming.h"
#include "platform/codec.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zelvo::engine;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: name_readings_sample COUNT SEED [SURNAME...]\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  std::uint32_t tick = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  std::vector<std::string> surnames;
  for (int a = 3; a < argc; ++a) surnames.push_back(zelvo::platform::utf8ToGbk(argv[a]));
  if (surnames.empty())
    for (const char* s : {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                          "徐", "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗"})
      surnames.push_back(zelvo::platform::utf8ToGbk(s));
  // The tick source steps as a run's clock would, by a varying few milliseconds.
  RandomDraw random([&tick] { return tick = tick * 1103515245u + 12345u; });
  for (long i = 0; i < count; ++i) {
    FormSettings s;
    s.surname = surnames[static_cast<std::size_t>(i) % surnames.size()];
    s.boy = i % 2 == 0;
    s.girl = !s.boy;
    s.lengthText = std::string(i / 2 % 2 == 0 ? kTwoCharacters : kOneCharacter);
    const NameCandidate c = FormCandidate(s, random);
    const NameDetails d = nameDetails(c.name);
    std::printf("%s\t%s\t%s\n", d.name.c_str(), d.readings.c_str(), d.tonePattern.c_str());
  }
  return 0;
}
