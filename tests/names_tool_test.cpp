// The zelvo-names command line, run as a user would.
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using zelvo::testing::ToolRun;
// Runs the built tool with one argument string. keepStderr is passed to runTool, and the
// bad-argument test sets it when counting output lines.
ToolRun run(const std::string& args, bool keepStderr = false) {
  return zelvo::testing::runTool(ZELVO_NAMES_TOOL, args, keepStderr);
}

}  // namespace

// Each case fixes the exact stdout. It has a header line with the readings and tone pattern, one
// line per character with strokes, level and gloss, then the 多音 and 提示 lines. An unknown character
// shows '?', 0 strokes and 表外. A character without a gloss ends after its level.
TEST(NamesTool, Details) {
  const std::pair<const char*, const char*> cases[] = {
      {"details 李浩宇",
       "李浩宇 lǐ hào yǔ 3-4-3\n"
       "李 lǐ 7画 一级 plum; judge; surname\n"
       "浩 hào 10画 一级 great, numerous, vast, abundant\n"
       "宇 yǔ 6画 一级 house; building, structure; eaves\n"},
      {"details 李行A",
       "李行A lǐ xíng ? 3-2-?\n"
       "李 lǐ 7画 一级 plum; judge; surname\n"
       "行 xíng 6画 一级 go; walk; move, travel; circulate; Kangxi radical 144\n"
       "A ? 0画 表外 ?\n"
       "多音：行 xíng háng héng\n"
       "提示：A：字表未收，读音、笔画不详\n"},
      {"details 张𬌗",
       "张𬌗 zhāng hé 1-2\n"
       "张 zhāng 7画 一级 stretch, extend, expand; sheet\n"
       "𬌗 hé 10画 三级\n"
       "提示：𬌗是通用规范汉字表的三级字，收人名、地名用字；个别旧系统、字体可能显示不了\n"},
  };
  for (const auto& [args, expected] : cases) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.out, expected) << args;
  }
}

// 杨伟 matches the word in its 谐音 line tone for tone, while 杨维 matches it only without tones, so its
// line is marked 声调不同.
TEST(NamesTool, DetailsOfSeveralNamesAreSeparatedByAnEmptyLineAndNameTheirHomophones) {
  const ToolRun r = run("details 李浩宇 杨伟 杨维");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "李浩宇 lǐ hào yǔ 3-4-3\n"
            "李 lǐ 7画 一级 plum; judge; surname\n"
            "浩 hào 10画 一级 great, numerous, vast, abundant\n"
            "宇 yǔ 6画 一级 house; building, structure; eaves\n"
            "\n"
            "杨伟 yáng wěi 2-3\n"
            "杨 yáng 7画 一级 willow, poplar, aspen; surname\n"
            "伟 wěi 6画 一级 great, robust; extraordinary\n"
            "谐音：杨伟 读如 阳痿\n"
            "\n"
            "杨维 yáng wéi 2-2\n"
            "杨 yáng 7画 一级 willow, poplar, aspen; surname\n"
            "维 wéi 11画 一级 maintain, preserve, safeguard\n"
            "提示：声调相同，读来平直\n"
            "谐音（声调不同）：杨维 读如 阳痿\n");
}

// Splits on '\n' and drops any text after the last newline. An empty string gives no lines.
std::vector<std::string> lines(const std::string& out) {
  std::vector<std::string> v;
  for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    v.push_back(out.substr(at, end - at));
  return v;
}

// Starts a new character at each byte that is not a continuation byte (10xxxxxx). The input must
// be UTF-8 whose first byte starts a character.
std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> v;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) v.emplace_back();
    v.back() += static_cast<char>(c);
  }
  return v;
}

// "李浩宇 [96分]" against "李??": the name, '?' standing for any one character, and a score of 80 to 100.
bool listLine(const std::string& line, const std::string& pattern) {
  const std::size_t space = line.find(' ');
  const std::vector<std::string> name = characters(line.substr(0, space));
  const std::vector<std::string> want = characters(pattern);
  // When there is no space, the whole line is taken as the name, but the line is still rejected.
  bool ok = name.size() == want.size() && space != std::string::npos;
  for (std::size_t k = 0; ok && k < name.size(); ++k) ok = want[k] == "?" || want[k] == name[k];
  // rest begins at the space, so c_str() + 2 skips " [" and atoi reads the score digits.
  const std::string rest = ok ? line.substr(space) : "";
  const int score = rest.size() > 2 ? std::atoi(rest.c_str() + 2) : 0;
  // Rebuilding the tail from the parsed score rejects leading zeros, signs and extra or missing
  // text. For "李浩宇 [96分]", rest is " [96分]" and the score is 96, and the rebuilt tail matches. "
  // [096分]" would fail.
  return ok && score >= 80 && score <= 100 && rest == " [" + std::to_string(score) + "分]";
}

// Seed 7 must reproduce these five exact lines, also when options come first or use --count=5, and
// seed 8 must give different output. The table then checks count, distinctness and shape. For
// example, --at 2 with --fixed 梓 yields "张?梓", and --at 1 yields "张梓?".
TEST(NamesTool, SuggestListsDistinctLinesAsARunDoesTheSameForTheSameSeed) {
  const ToolRun r = run("suggest 李 --count 5 --seed 7");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "李博宇 [91分]\n李士诚 [93分]\n李世鹏 [82分]\n李尔雅 [93分]\n李开诚 [99分]\n");
  EXPECT_EQ(run("--seed 7 suggest --count=5 李").out, r.out);  // options in any order
  EXPECT_NE(run("suggest 李 --count 5 --seed 8").out, r.out);

  const struct {
    const char* args;
    std::size_t count;
    const char* pattern;
  } cases[] = {
      {"suggest 王 --seed 1", 50, "王??"},  // defaults: a boy, two characters, 50 lines
      {"suggest 王 --girl --one --count 300 --seed 2", 300, "王?"},
      {"suggest 欧阳 --girl --count 20 --seed 3", 20, "欧阳??"},
      {"suggest 张 --fixed 梓 --at 2 --count 1000 --seed 4", 1000, "张?梓"},
      {"suggest 张 --at 1 --fixed 梓 --count 30 --seed 4", 30, "张梓?"},
  };
  for (const auto& c : cases) {
    const ToolRun s = run(c.args);
    EXPECT_EQ(s.status, 0) << c.args;
    const std::vector<std::string> v = lines(s.out);
    EXPECT_EQ(v.size(), c.count) << c.args;
    // Lines within one run must all differ; with --count 1000 that is 1000 different names.
    EXPECT_EQ(std::set<std::string>(v.begin(), v.end()).size(), v.size()) << c.args;
    for (const std::string& l : v) EXPECT_TRUE(listLine(l, c.pattern)) << c.args << ": " << l;
  }
}

// Each call must exit with status 2 and print exactly one line. The calls cover missing or extra
// operands and empty or undecodable names. They also cover --count of 0, 1001, non-numeric or
// repeated (1000 is accepted above) and a --seed of -1 or 4294967296. The rest are conflicting
// flags, --at without --fixed, a two-character --fixed, a position past the name, and unknown or
// valued flags.
TEST(NamesTool, BadArgumentsGiveOneLineAndStatusTwo) {
  for (const char* args : {"", "details", "details ''", "lookup 李", "details \"$(printf '\\377')\"",
                           "details --boy 李浩宇", "suggest", "suggest 李 王", "suggest ''", "suggest abc",
                           "suggest 李 --count 0", "suggest 李 --count 1001", "suggest 李 --count x",
                           "suggest 李 --count", "suggest 李 --count 5 --count 6", "suggest 李 --seed -1",
                           "suggest 李 --seed 4294967296", "suggest 李 --boy --girl", "suggest 李 --one --two",
                           "suggest 李 --at 1", "suggest 李 --fixed 梓梓", "suggest 李 --fixed 梓 --at 3",
                           "suggest 李 --fixed 梓 --one", "suggest 李 --kinds", "suggest 李 --boy=1"}) {
    const ToolRun r = run(args, true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
  }
  // --help and --version exit with status 0, and the version output begins with the tool name and
  // a space.
  EXPECT_EQ(run("--help").status, 0);
  const ToolRun v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_TRUE(v.out.starts_with("zelvo-names ")) << v.out;
}
