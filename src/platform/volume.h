// What the volume a directory lies on allows in a name and how it compares names:
// FAT, exFAT, NTFS and SMB shares (in the kernel or through FUSE) refuse the
// characters Windows refuses and take names that differ only by letter case as one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct VolumeTraits {
  std::uint64_t Device = 0;
  // Windows' rules for names, and letter case folded when names are compared.
  bool WindowsNames = false;
  // Whether a directory listing gives each file's real inode number (FUSE file
  // systems often give none, or numbers of their own).
  bool StableInodes = true;
};

// The volume of a directory (internal text), from the mount's file-system type; the
// defaults of a Linux volume when the directory cannot be reached. Read once per
// device.
VolumeTraits VolumeOf(const std::string& directory);

// Whether a mount's file-system type (as /proc/self/mountinfo names it: "vfat",
// "fuseblk", "fuse.exfat"…) is of the Windows family.
bool IsWindowsFileSystem(std::string_view type);

// A name (internal text) as a volume that ignores letter case compares it: the
// upper case of every letter, as UTF-8. Only for comparing; empty for a name that
// is not text.
std::string FoldCase(std::string_view internal);
// The same for a name as the system spells it (UTF-8).
std::string FoldCaseUtf8(std::string_view utf8);

}  // namespace platform
