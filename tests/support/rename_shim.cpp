// Loaded with LD_PRELOAD into corvane-cli by the kill harness: counts the renames the
// program makes and, as the environment asks, kills the process with SIGKILL right
// after the N-th one succeeds (CORVANE_SHIM_KILL_AFTER=N), or makes every rename from
// the N-th on fail with EIO (CORVANE_SHIM_FAIL_FROM=N), as a volume that goes away
// would. CORVANE_SHIM_SIGNAL names another signal than SIGKILL to send, and
// CORVANE_SHIM_NO_EXCHANGE=1 refuses RENAME_EXCHANGE as file systems without it do.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

int calls;

long Setting(const char* name) {
  const char* value = getenv(name);
  return value ? atol(value) : 0;
}

// Whether this call must fail; counts it.
int Before() {
  ++calls;
  long failFrom = Setting("CORVANE_SHIM_FAIL_FROM");
  if (failFrom > 0 && calls >= failFrom) {
    errno = EIO;
    return 1;
  }
  return 0;
}

void After(int result) {
  long killAfter = Setting("CORVANE_SHIM_KILL_AFTER");
  if (result != 0 || killAfter <= 0 || calls < killAfter) return;
  long signal = Setting("CORVANE_SHIM_SIGNAL");
  kill(getpid(), signal > 0 ? static_cast<int>(signal) : SIGKILL);
}

}  // namespace

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned int);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
  if ((flags & RENAME_EXCHANGE) != 0 && Setting("CORVANE_SHIM_NO_EXCHANGE") == 1) {
    errno = EINVAL;
    return -1;
  }
  if (Before()) return -1;
  int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
  // A refused target is no move: it does not count.
  if (result != 0) --calls;
  After(result);
  return result;
}

extern "C" int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
  using Real = int (*)(int, const char*, int, const char*);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat"));
  if (Before()) return -1;
  int result = real(olddirfd, oldpath, newdirfd, newpath);
  if (result != 0) --calls;
  After(result);
  return result;
}
