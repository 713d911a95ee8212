#pragma once
// The bare yardsticks of bench/startup end where ZELVO_QUIT_AFTER says, as
// zelvo does: reaching the milestone it names writes the time (as zelvo
// does) and ends the process at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace bench {

inline const char*& quitAfter() {
  static const char* name = "";
  return name;
}

inline void readQuitAfter() {
  if (const char* q = std::getenv("ZELVO_QUIT_AFTER")) quitAfter() = q;
}

inline void reach(const char* milestone) {
  if (std::strcmp(quitAfter(), milestone) != 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("milestone %s %lld.%09ld\n", milestone, static_cast<long long>(now.tv_sec), now.tv_nsec);
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace bench
