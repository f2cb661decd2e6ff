#include "platform/process.h"

#include <malloc.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void KeepFreedMemoryForReuse() {
  // Large blocks from the heap rather than from fresh mappings, up to the largest
  // threshold the allocator takes, and the heap's top given back only past 128 MB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

void GrowHeapWithLargePages(std::size_t bytes) {
  // Pieces the allocator takes from the heap's top (below its threshold for blocks of
  // their own), freed at once: the next blocks come from the same room. Kept below
  // the point past which the heap's top is given back.
  constexpr std::size_t kPiece = std::size_t{16} << 20;
  constexpr std::size_t kMost = std::size_t{96} << 20;
  bytes = std::min(bytes, kMost);
  std::vector<char*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (std::size_t done = 0; done < bytes; done += kPiece) {
    auto* piece = static_cast<char*>(malloc(kPiece));
    if (!piece) break;
    pieces.push_back(piece);
  }
  if (pieces.empty()) return;
  const auto [first, last] = std::minmax_element(pieces.begin(), pieces.end(), std::less<>());
  // The whole large pages between the first piece's start and the last one's end.
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  auto address = [](const char* p) { return reinterpret_cast<std::uintptr_t>(p); };
  char* const from = *first + (kLarge - address(*first) % kLarge) % kLarge;
  char* const end = *last + kPiece;
  char* const to = end - address(end) % kLarge;
  for (char* piece : pieces) free(piece);
  if (address(to) > address(from)) madvise(from, address(to) - address(from), MADV_HUGEPAGE);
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
