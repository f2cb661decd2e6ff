/*
 * Decides how a volume treats names. VolumeOf stats a directory, looks up its device's file-system
 * type in /proc/self/mountinfo and caches the traits per device behind a mutex, so each device's
 * mount table is read once. IsWindowsFileSystem sorts that type by kernel name or FUSE subtype.
 * The fold functions build comparison keys by upper-casing ASCII directly and other code points
 * through a C.UTF-8 locale.
 */
#include "platform/volume.h"

#include <locale.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <wctype.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "text/encoding.h"

namespace platform {

namespace {

// The file-system type of the mount that holds the device, or empty.
std::string MountType(dev_t device) {
  std::ifstream mountinfo("/proc/self/mountinfo");
  std::string line;
  // Mountinfo's third field spells the device as major:minor, so device 8,1 is matched as "8:1".
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  while (std::getline(mountinfo, line)) {
    // id parent major:minor root mountpoint options [optional fields] - type source ...
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
    // The optional fields vary in number, so the type is found after the " - " separator rather
    // than by its position.
    std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return {};
}

}  // namespace

bool IsWindowsFileSystem(std::string_view type) {
  for (std::string_view kernel :
       {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "cifs", "smb3", "smbfs", "fuseblk"}) {
    if (type == kernel) return true;
  }
  // FUSE names its file systems fuse.SUBTYPE: fuse.exfat, fuse.fusefat, fuse.ntfs-3g…
  if (type.substr(0, 5) != "fuse.") return false;
  std::string_view subtype = type.substr(5);
  for (std::string_view family : {"fat", "ntfs", "smb", "cifs"}) {
    if (subtype.find(family) != std::string_view::npos) return true;
  }
  return false;
}

VolumeTraits VolumeOf(const std::string& directory) {
  static std::mutex mutex;
  static std::map<dev_t, VolumeTraits> known;
  std::optional<std::string> sys = text::ToUtf8(directory);
  struct stat st;
  // An unreachable directory, or a name that cannot be turned into system text, gives the default
  // traits, which are not cached.
  if (!sys || stat(sys->c_str(), &st) != 0) return {};
  std::lock_guard<std::mutex> lock(mutex);
  auto found = known.find(st.st_dev);
  if (found != known.end()) return found->second;
  std::string type = MountType(st.st_dev);
  VolumeTraits traits;
  traits.Device = st.st_dev;
  traits.WindowsNames = IsWindowsFileSystem(type);
  // An empty type (no mount matched) counts as stable; "fuse", "fuseblk" and every "fuse." type
  // count as unstable.
  traits.StableInodes = type.substr(0, 4) != "fuse";
  known.emplace(st.st_dev, traits);
  return traits;
}

std::string FoldCase(std::string_view internal) {
  std::string utf8;
  if (!text::ToUtf8Into(internal, utf8)) return {};
  return FoldCaseUtf8(utf8);
}

std::string FoldCaseUtf8(std::string_view utf8) {
  // Created once; when the locale cannot be made, non-ASCII code points are kept unchanged.
  static locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  std::string folded;
  folded.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t codePoint = 0;
    std::size_t length = text::DecodeUtf8(utf8, i, codePoint);
    if (length == 0) {
      // Not UTF-8 here: the byte is kept, so that different names stay different.
      folded += utf8[i++];
      continue;
    }
    i += length;
    // ASCII is upper-cased without any locale: "a" becomes "A".
    if (codePoint < 0x80) {
      folded += static_cast<char>(codePoint >= 'a' && codePoint <= 'z' ? codePoint - 'a' + 'A'
                                                                       : codePoint);
      continue;
    }
    if (utf8Locale) {
      codePoint = static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), utf8Locale));
    }
    text::AppendUtf8(codePoint, folded);
  }
  return folded;
}

}  // namespace platform
