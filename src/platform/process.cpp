#include "platform/process.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace platform {

void KeepFreedMemoryForReuse() {
  // Large blocks from the heap rather than from fresh mappings, up to the largest
  // threshold the allocator takes, and the heap's top given back only past 128 MB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

void RestartWithLargePages(const char* program, char** argv) {
  constexpr std::string_view kTunable = "glibc.malloc.hugetlb";
  const char* given = getenv("GLIBC_TUNABLES");
  const std::string before = given ? given : "";
  // Set already, by this program's first start or by the user: nothing to change.
  if (before.find(kTunable) != std::string::npos) return;
  std::string tunables = before;
  if (!tunables.empty()) tunables += ':';
  tunables.append(kTunable).append("=1");
  if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
  execv(program, argv);
  // Not started again: the program goes on with the pages it has, and with the
  // environment it was given.
  if (given) {
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  } else {
    unsetenv("GLIBC_TUNABLES");
  }
}

void HandBackLargeBlocks() {
  // Blocks from a megabyte up in mappings of their own, given back as they are
  // freed (a fixed threshold: the allocator would otherwise raise it to the size of
  // each large block freed), and the heap's top given back past 8 MB.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

}  // namespace platform
