// The options every command-line tool shares: --help, --version, and a
// refusal with status 2 for any option it does not know.
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zelvo::testing::runTool;
using zelvo::testing::ToolRun;

// Pairs the name a tool prints in its usage and version lines with the path it is run from.
struct Tool {
  const char* name;
  const char* path;
};

// Each test in this file runs every tool in this list.
constexpr Tool kTools[] = {
    {"zelvo-calendar", ZELVO_CALENDAR_TOOL},
    {"zelvo-templates", ZELVO_TEMPLATES_TOOL},
    {"zelvo-names", ZELVO_NAMES_TOOL},
};

}  // namespace

TEST(ToolOptions, HelpPrintsTheUsageOnStdoutAndSucceeds) {
  for (const Tool& tool : kTools) {
    const ToolRun r = runTool(tool.path, "--help");
    EXPECT_EQ(r.status, 0) << tool.name;
    // rfind at position 0 is a prefix test: the usage line must open stdout, and the tool's name
    // must be followed by a space.
    EXPECT_EQ(r.out.rfind(std::string("usage: ") + tool.name + " ", 0), 0U) << tool.name << ": " << r.out;
    // With the third argument true the run captures the stream the refusal test reads its usage
    // from; --help writes nothing to it.
    EXPECT_EQ(runTool(tool.path, "--help", true).out, "") << tool.name;
  }
}

TEST(ToolOptions, VersionIsTheProjectVersion) {
  for (const Tool& tool : kTools) {
    const ToolRun r = runTool(tool.path, "--version");
    EXPECT_EQ(r.status, 0) << tool.name;
    // The version line starts with the tool's name, a space and the project version.
    EXPECT_EQ(r.out.rfind(std::string(tool.name) + " " + ZELVO_VERSION, 0), 0U) << tool.name << ": " << r.out;
    // The only newline is the last byte, so the output is exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << tool.name;
  }
}

TEST(ToolOptions, UnknownOptionsExitWithTwoAndPrintNothingOnStdout) {
  for (const Tool& tool : kTools) {
    // A short form, an extra word after --help, two options together and a change of case are all
    // unknown.
    for (const char* args : {"--bogus", "-h", "--help extra", "--version --help", "--HELP"}) {
      const ToolRun out = runTool(tool.path, args);
      EXPECT_EQ(out.status, 2) << tool.name << ' ' << args;
      EXPECT_EQ(out.out, "") << tool.name << ' ' << args;
      const ToolRun err = runTool(tool.path, args, true);
      // The refusal still shows the usage, on the other stream.
      EXPECT_NE(err.out.find("usage: "), std::string::npos) << tool.name << ' ' << args;
    }
  }
}

TEST(ToolOptions, OptionsComeInAnyOrder) {
  const ToolRun builtin = runTool(ZELVO_TEMPLATES_TOOL, "dump --builtin --kinds");
  EXPECT_EQ(builtin.status, 0);
  EXPECT_NE(builtin.out.find("\"kindFields\""), std::string::npos);
  // Every order of the command and its two flags must give the same output as the first run.
  for (const char* args : {"dump --kinds --builtin", "--kinds dump --builtin", "--builtin dump --kinds"})
    EXPECT_EQ(runTool(ZELVO_TEMPLATES_TOOL, args).out, builtin.out) << args;
  // "--" ends the options: what follows is a file, even one named like an option.
  EXPECT_EQ(runTool(ZELVO_TEMPLATES_TOOL, "dump -- --builtin").status, 2);
  // An unexpected file, a missing --builtin, a repeated flag and a flag with a value are each
  // refused with status 2.
  for (const char* args : {"dump --builtin FILE", "dump --kinds", "dump --kinds --kinds --builtin", "dump --builtin=1"})
    EXPECT_EQ(runTool(ZELVO_TEMPLATES_TOOL, args).status, 2) << args;
}
