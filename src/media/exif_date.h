// The moment a photo was taken, from its EXIF data, read through exiv2.
#pragma once

#include <optional>
#include <string>

#include "media/date_time.h"

namespace media {

// DateTimeOriginal, else DateTimeDigitized, of a JPEG, HEIC/HEIF, TIFF, PNG, WebP or
// camera RAW file, as the camera's clock showed it. diskPath is the path as the
// system spells it. Only the metadata is read (exiv2 walks the file's segments or
// maps it). nullopt when the file has neither, cannot be read, or is damaged.
std::optional<DateTime> ExifDateTaken(const std::string& diskPath);

}  // namespace media
