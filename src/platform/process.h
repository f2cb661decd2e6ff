// Settings of the running process that its work calls for.
#pragma once

namespace platform {

// Keeps freed memory for reuse instead of handing it back to the system at once: the
// window builds and drops arrays of many megabytes on every change of a long list,
// and a rename run one after another, and taking fresh pages for each costs more
// than the work done in them.
void KeepFreedMemoryForReuse();

// Hands large blocks back to the system when they are freed: a command that goes
// through a long list once builds and drops arrays of many megabytes one after
// another, and were their pages kept, each step's would add to the program's peak.
// Small blocks are kept for reuse.
void HandBackLargeBlocks();

}  // namespace platform
