#include "media/exif_date.h"

#include <exiv2/exiv2.hpp>
#include <mutex>

namespace media {

namespace {

void SetUpExiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A damaged file is ours to report as "no date", not exiv2's to print about.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
#ifdef EXV_ENABLE_BMFF
    // HEIC, HEIF, AVIF and CR3 are read only when asked for.
    Exiv2::enableBMFF(true);
#endif
  });
}

std::optional<DateTime> DateOf(const Exiv2::ExifData& exif, const char* key) {
  auto found = exif.findKey(Exiv2::ExifKey(key));
  if (found == exif.end()) return std::nullopt;
  return ParseExifDateTime(found->toString());
}

}  // namespace

std::optional<DateTime> ExifDateTaken(const std::string& diskPath) {
  SetUpExiv2();
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(diskPath);
    if (!image.get()) return std::nullopt;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    if (exif.empty()) return std::nullopt;
    if (auto taken = DateOf(exif, "Exif.Photo.DateTimeOriginal")) return taken;
    return DateOf(exif, "Exif.Photo.DateTimeDigitized");
  } catch (...) {
    // exiv2 throws on anything it cannot parse; the caller tries the next source.
    return std::nullopt;
  }
}

}  // namespace media
