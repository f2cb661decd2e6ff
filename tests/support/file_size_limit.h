// Runs a write with files limited to a few bytes, so that it fails as on a full disk,
// even for root.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <functional>

inline bool WithFileSizeLimit(rlim_t limit, const std::function<bool()>& write) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = limit;
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  bool result = write();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  return result;
}
