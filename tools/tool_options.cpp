/*
 * Turns argv into string views and gives every tool the same first steps: answer a lone --help or
 * --version, or else split the arguments into known options and operands, stopping at the first
 * problem. parseArguments records options as name/value pairs in the order given, and has and
 * value scan that list. parseArguments calls has itself to refuse a repeated option, so each name
 * is in the list at most once. Problems come back as text in ParsedArguments, which a tool passes
 * to refuse to get exit status 2.
 */
#include "tools/tool_options.h"

#include <algorithm>
#include <cstdio>

namespace zelvo::tools {

std::vector<std::string_view> arguments(int argc, char** argv) {
  // The views do not own their characters; they point into argv's strings. An argc of 0 or 1 gives
  // an empty list.
  return argc > 1 ? std::vector<std::string_view>(argv + 1, argv + argc) : std::vector<std::string_view>{};
}

std::optional<int> answerHelpOrVersion(const std::vector<std::string_view>& args, const ToolText& tool) {
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help") {
    // usage and about are views with no terminating null, so their lengths go through %.*s; about
    // gets no newline here and must end with its own.
    std::printf("%.*s\n%.*s", static_cast<int>(tool.usage.size()), tool.usage.data(),
                static_cast<int>(tool.about.size()), tool.about.data());
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("%s\n", tool.version.c_str());
    return 0;
  }
  return std::nullopt;
}

int refuse(const ToolText& tool, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tool.name.size()), tool.name.data(),
               static_cast<int>(message.size()), message.data());
  return 2;
}

bool ParsedArguments::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

std::optional<std::string_view> ParsedArguments::value(std::string_view name) const {
  for (const auto& [n, v] : options)
    if (n == name) return v;
  return std::nullopt;
}

ParsedArguments parseArguments(const std::vector<std::string_view>& args, std::span<const OptionSpec> known) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  // The loop ends at the first error, so later arguments are neither checked nor collected.
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-", anything not starting with '-', and every argument after "--" are operands.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // With no '=', equals is npos and substr keeps the whole argument, so "--count" and
    // "--count=5" both give the name "--count".
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto option = std::find_if(known.begin(), known.end(), [&](const OptionSpec& s) { return s.name == name; });
    if (option == known.end()) {
      parsed.error = "unknown option " + std::string(name);
    } else if (parsed.has(name)) {
      parsed.error = std::string(name) + " given twice";
    } else if (!option->takesValue && equals != std::string_view::npos) {
      parsed.error = std::string(name) + " takes no value";
    } else if (option->takesValue && equals != std::string_view::npos) {
      parsed.options.emplace_back(name, arg.substr(equals + 1));
    } else if (option->takesValue) {
      // The next argument is taken as the value even if it starts with '-': "--seed -1" gives
      // "-1". i then skips past it.
      if (i + 1 == args.size()) parsed.error = std::string(name) + " needs a value";
      else parsed.options.emplace_back(name, args[++i]);
    } else {
      // A flag stores an empty value, so value() on a flag gives an engaged but empty view.
      parsed.options.emplace_back(name, std::string_view{});
    }
  }
  return parsed;
}

}  // namespace zelvo::tools
