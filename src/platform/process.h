// Settings of the running process that its work calls for.
#pragma once

#include <cstddef>

namespace platform {

// Keeps freed memory for reuse instead of handing it back to the system at once: the
// window builds and drops arrays of many megabytes on every change of a long list,
// and a rename run one after another, and taking fresh pages for each costs more
// than the work done in them.
void KeepFreedMemoryForReuse();

// Makes room on the heap for about `bytes` (96 MB at most) that the command is about
// to fill, marked for 2 MB pages where the system gives them on request. What
// RestartWithLargePages has the C library do for the whole heap, without a second
// start: a run starts in about half the time, and a run of 100,000 files writes some
// 30 MB once each, where a fault for every 4 KB page costs more than its planning.
// Call it after KeepFreedMemoryForReuse, whose thresholds keep the blocks of that
// size on the heap.
void GrowHeapWithLargePages(std::size_t bytes);

// Starts program (this one) again with argv, with the C library told to back its
// heap and its large blocks with 2 MB pages where the system offers them; returns
// when that was told already or the start fails. A command over a long list writes
// tens of megabytes once each, and a fault for every 4 KB page of them costs more
// than its sorting and planning together. The library reads the setting only as a
// program starts, and the program itself starts nothing else.
void RestartWithLargePages(const char* program, char** argv);

// Hands large blocks back to the system when they are freed: a command that goes
// through a long list once builds and drops arrays of many megabytes one after
// another, and were their pages kept, each step's would add to the program's peak.
// Small blocks are kept for reuse.
void HandBackLargeBlocks();

}  // namespace platform
