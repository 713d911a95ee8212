#include "platform/process.h"

#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

namespace zelvo::platform {
namespace {
std::optional<bool> g_substitute;
std::string g_quitMilestone;
}

bool runningAsRoot() { return g_substitute ? *g_substitute : geteuid() == 0; }

void substituteRunningAsRoot(std::optional<bool> answer) { g_substitute = answer; }

std::string executablePath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

bool setCurrentDirectory(const std::string& directory) { return chdir(directory.c_str()) == 0; }

void exitProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

void waitForProcessEnd() {
  for (;;) pause();
}

void readQuitMilestone() {
  const char* name = std::getenv("ZELVO_QUIT_AFTER");
  g_quitMilestone = name == nullptr ? "" : name;
  // On the way to the page, the consult window's message is answered at once.
  if (g_quitMilestone == "loaded") setMessageBoxPresenter([](auto, auto, auto) { return kOk; });
}

void reachMilestone(std::string_view name) {
  if (g_quitMilestone.empty() || name != g_quitMilestone) return;
  // The benchmark times the way here by this clock, not by the process's end.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("milestone %.*s %lld.%09ld\n", static_cast<int>(name.size()), name.data(),
              static_cast<long long>(now.tv_sec), now.tv_nsec);
  std::fflush(nullptr);
  _exit(0);  // no teardown: the benchmark times the way to the milestone
}

}  // namespace zelvo::platform
