#pragma once
// Runs a command-line tool as a user would, through the shell.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zelvo::testing {

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs `tool` with the shell-quoted `args`; keeps stdout or, when asked, stderr.
inline ToolRun runTool(const std::string& tool, const std::string& args, bool keepStderr = false) {
  const std::string command =
      "'" + tool + "' " + args + (keepStderr ? " 2>&1 >/dev/null" : " 2>/dev/null");
  ToolRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[256];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace zelvo::testing
