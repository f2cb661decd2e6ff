// Settings of the running process that its work calls for.
#pragma once

namespace platform {

// Keeps freed memory for reuse instead of handing it back to the system at once: a
// command over a long list builds and drops arrays of many megabytes, and taking
// fresh pages for each costs more than the work done in them.
void KeepFreedMemoryForReuse();

}  // namespace platform
