// The zelvo-names command line, run as a user would.
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using zelvo::testing::ToolRun;
ToolRun run(const std::string& args, bool keepStderr = false) {
  return zelvo::testing::runTool(ZELVO_NAMES_TOOL, args, keepStderr);
}

}  // namespace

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

TEST(NamesTool, BadArgumentsGiveOneLineAndStatusTwo) {
  for (const char* args : {"", "details", "details ''", "details a b", "lookup 李", "details \"$(printf '\\377')\""}) {
    const ToolRun r = run(args, true);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
  }
  EXPECT_EQ(run("--help").status, 0);
  const ToolRun v = run("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_TRUE(v.out.starts_with("zelvo-names ")) << v.out;
}
