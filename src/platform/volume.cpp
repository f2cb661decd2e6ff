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
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  while (std::getline(mountinfo, line)) {
    // id parent major:minor root mountpoint options [optional fields] - type source ...
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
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
  if (!sys || stat(sys->c_str(), &st) != 0) return {};
  std::lock_guard<std::mutex> lock(mutex);
  auto found = known.find(st.st_dev);
  if (found != known.end()) return found->second;
  std::string type = MountType(st.st_dev);
  VolumeTraits traits;
  traits.Device = st.st_dev;
  traits.WindowsNames = IsWindowsFileSystem(type);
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
  std::string folded;
  folded.reserve(utf8.size());
  static locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      folded += static_cast<char>(b0 >= 'a' && b0 <= 'z' ? b0 - 'a' + 'A' : b0);
      ++i;
      continue;
    }
    std::size_t length = (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : 4;
    char32_t codePoint = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      codePoint = codePoint << 6 | (byte(i + k) & 0x3F);
    }
    i += length;
    if (utf8Locale)
      codePoint = static_cast<char32_t>(towupper_l(static_cast<wint_t>(codePoint), utf8Locale));
    // Back to UTF-8.
    if (codePoint < 0x80) {
      folded += static_cast<char>(codePoint);
      continue;
    }
    if (codePoint < 0x800) {
      folded += static_cast<char>(0xC0 | (codePoint >> 6));
    } else if (codePoint < 0x10000) {
      folded += static_cast<char>(0xE0 | (codePoint >> 12));
      folded += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    } else {
      folded += static_cast<char>(0xF0 | (codePoint >> 18));
      folded += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      folded += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    folded += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return folded;
}

}  // namespace platform
