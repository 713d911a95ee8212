// The zelvo-calendar command line, run as a user would.
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using zelvo::testing::ToolRun;
// Runs the tool whose path the build passes in as ZELVO_CALENDAR_TOOL and captures its exit status
// and output. The refusal test sets keepStderr to get the error message into out.
ToolRun run(const std::string& args, bool keepStderr = false) {
  return zelvo::testing::runTool(ZELVO_CALENDAR_TOOL, args, keepStderr);
}

}  // namespace

TEST(CalendarTool, Commands) {
  // Each pair is an argument string and the exact stdout expected. Lunar dates print as year,
  // month, day and a leap flag: 2014-10-24 gives 2014 9 1 1, and to-solar returns there only with
  // leap, because plain 2014 9 1 is the earlier ninth month, 2014-09-24. A bare date counts as
  // 23:59:59 in format but not in ganzhi, whose 2014-02-04 is still 癸巳.
  const std::pair<const char*, const char*> cases[] = {
      {"to-lunar 2014-10-24", "2014 9 1 1\n"},
      {"to-lunar 1901-02-19", "1901 1 1 0\n"},
      {"to-solar 2014 9 1 leap", "2014-10-24\n"},
      {"to-solar 2014 9 1", "2014-09-24\n"},
      {"to-solar 1901 1 1", "1901-02-19\n"},
      {"to-solar 2048 11 27", "2048-12-31\n"},
      {"ganzhi 2014-02-04T06:03:10", "year 31 甲午\nmonth 3 丙寅\nday 43 丙午\nhour 28 辛卯\n"},
      {"ganzhi 2014-02-04", "year 30 癸巳\nmonth 2 乙丑\nday 43 丙午\nhour 25 戊子\n"},
      {"format 2014-06-05 '%Y年(%S)%M%D %y-%m-%d'", "甲午年(马)五月初八 2014-6-5\n"},
      {"format 2014-02-04 %Y", "甲午\n"},  // 23:59:59 when the time is left out
      {"format 2014-02-04T00:00:00 %Y", "癸巳\n"},
      {"names 2014 9 1 leap", "闰九月 初一\n"},
      {"names 2014 1 20", "正月 二十\n"},
      {"names 2015 9 1 leap", "九月 初一\n"},  // 2015 has no leap month: the flag is ignored
  };
  for (const auto& [args, expected] : cases) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.out, expected) << args;
  }
}

TEST(CalendarTool, TermsOfAYear) {
  const ToolRun r = run("terms 2014");
  EXPECT_EQ(r.status, 0);
  // rfind at position 0 is a starts-with test. The third term, 立春, must appear as a whole line.
  EXPECT_EQ(r.out.rfind("1 小寒 2014-01-05 18:24:05\n", 0), 0U);
  EXPECT_NE(r.out.find("\n3 立春 2014-02-04 06:03:10\n"), std::string::npos);
  const std::string last = "\n24 冬至 2014-12-22 07:02:53\n";
  // Keeps substr from getting a start position past the end when the output is short.
  ASSERT_GE(r.out.size(), last.size());
  EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last);
  int lines = 0;
  // Every line ends in a newline, so this counts the terms.
  for (char c : r.out) lines += c == '\n';
  EXPECT_EQ(lines, 24);
}

TEST(CalendarTool, BadArgumentsAndRefusedDatesExitWithTwo) {
  // The first and last days that Commands accepts are 1901-02-19 and 2048-12-31. So 1901-02-18,
  // 2049-01-01 and lunar 2048 11 28 fall outside the range, alongside the malformed and extra
  // arguments.
  const char* cases[] = {
      "",
      "bogus",
      "to-lunar",
      "to-lunar 2014-2-4",
      "to-lunar 2014-02-30",
      "to-lunar 2014-02-04T06:00:00",
      "to-lunar 1901-02-18",
      "to-lunar 2049-01-01",
      "to-lunar 2014-10-24 extra",
      "to-solar 2014 9",
      "to-solar 2014 9 1 leapy",
      "to-solar 2014 -9 1",
      "to-solar 2014 9 x",
      "to-solar 2014 9 30 leap",
      "to-solar 2049 1 1",
      "to-solar 2048 11 28",
      "to-solar 99999 1 1",
      "terms 1879",
      "terms 2080",
      "terms 20x4",
      "ganzhi 2014-02-04T24:00:00",
      "ganzhi 2014-02-04 06:00",
      "ganzhi 0099-01-01",
      "ganzhi 2049-01-01",
      "format 2014-06-05",
      "format 1900-01-01 %Y",
      "names 2014 1 31",
      "names 2014 13 1",
  };
  for (const char* args : cases) {
    const ToolRun out = run(args);
    EXPECT_EQ(out.status, 2) << args;
    EXPECT_EQ(out.out, "") << args;
    // A second run reads the message. It must be exactly one line, with its only newline at the
    // end.
    const ToolRun err = run(args, true);
    EXPECT_EQ(err.status, 2) << args;
    ASSERT_FALSE(err.out.empty()) << args;
    EXPECT_EQ(err.out.find('\n'), err.out.size() - 1) << args;  // exactly one line
  }
}
