#pragma once
// Calling component commands from tests the way the application does:
// through the call table, with the component reference as argument 0.
#include "host/blocks.h"
#include "host/runtime_host.h"
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelvo::testing {

inline host::CommandArg integerArg(std::int32_t v) { return {static_cast<std::uint32_t>(v), host::tag::kInt}; }
inline host::CommandArg textArg(const std::string& gbk) { return {host::fromPointer(gbk.c_str()), host::tag::kText}; }
inline host::CommandArg omittedArg() { return {}; }

inline host::CommandResult callCommand(host::CommandFunction f, std::vector<host::CommandArg> args) {
  return host::runtimeCallTable().libraryCommandCall(f, 0, static_cast<std::uint32_t>(args.size()), args.data());
}

inline std::int32_t callInt(host::CommandFunction f, std::vector<host::CommandArg> args) {
  const host::CommandResult r = callCommand(f, std::move(args));
  EXPECT_EQ(r.tag, host::tag::kInt);
  return static_cast<std::int32_t>(host::lowWord(r.value));
}

// The text a command returned, in UTF-8, or nullopt for null; the block is freed.
inline std::optional<std::string> callText(host::CommandFunction f, std::vector<host::CommandArg> args) {
  const host::CommandResult r = callCommand(f, std::move(args));
  EXPECT_EQ(r.tag, host::tag::kText);
  if (r.value == 0) return std::nullopt;
  char* t = host::toPointer<char>(r.value);
  std::string out = platform::gbkToUtf8(host::textOf(t));
  host::runtimeCallTable().free(t);
  return out;
}

}  // namespace zelvo::testing
