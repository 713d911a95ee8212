#pragma once
// The bare yardsticks of bench/startup end where ZELVO_QUIT_AFTER says, as
// zelvo does: reaching the milestone it names ends the process at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace bench
