// Settings of the running process that its work calls for.
#pragma once

namespace platform {

// Hands large blocks back to the system when they are freed: a command over a long
// list builds and drops arrays of many megabytes one after another, and were their
// pages kept, each step's would add to the program's peak. Small blocks are kept
// for reuse.
void HandBackLargeBlocks();

}  // namespace platform
