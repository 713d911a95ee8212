#pragma once
// The command line shared by the tools: --help and --version alone, then a
// command's operands and options in any order ("--name", "--name VALUE" or
// "--name=VALUE"; "--" ends the options).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::tools {

struct ToolText {
  std::string_view name;     // "zelvo-names"
  std::string_view usage;    // "usage: zelvo-names ...", one or more lines
  std::string_view about;    // what --help prints after the usage
  std::string version;       // the line --version prints: "zelvo-names 1.0.0"
};

// The arguments after the program's name.
std::vector<std::string_view> arguments(int argc, char** argv);

// --help or --version as the only argument: prints on stdout and gives the
// exit status (0); otherwise nothing.
std::optional<int> answerHelpOrVersion(const std::vector<std::string_view>& args, const ToolText& tool);

// "zelvo-names: MESSAGE" on stderr; gives 2, the status for bad arguments.
int refuse(const ToolText& tool, std::string_view message);

struct OptionSpec {
  std::string_view name;  // "--count"
  bool takesValue = false;
};

struct ParsedArguments {
  std::vector<std::string_view> operands;
  std::vector<std::pair<std::string_view, std::string_view>> options;  // name, value ("" for a flag)
  std::string error;  // why the arguments were refused; empty when they were not

  bool has(std::string_view name) const;
  std::optional<std::string_view> value(std::string_view name) const;
};

// Separates the options in `known` from the operands. Refused: an option not
// in `known` (anything else that starts with "-" and is longer than "-"), one
// given twice, a value missing or given to an option that takes none.
ParsedArguments parseArguments(const std::vector<std::string_view>& args, std::span<const OptionSpec> known);

}  // namespace zelvo::tools
