#include "platform/process.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
  // Large blocks from the heap rather than from fresh mappings, up to the largest
  // threshold the allocator takes, and the heap's top given back only past 128 MB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

void HandBackLargeBlocks() {
  // Blocks from a megabyte up in mappings of their own, given back as they are
  // freed (a fixed threshold: the allocator would otherwise raise it to the size of
  // each large block freed), and the heap's top given back past 8 MB.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

}  // namespace platform
