// The creation time of an MP4, MOV or 3GP file, from the movie header box.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/file.h"

namespace media {

// Seconds since 1970-01-01 UTC that the movie header ("moov"/"mvhd") gives as its
// creation time. Only box headers and the movie header itself are read, however
// large the file: the media data is stepped over by its size. nullopt when the file
// is no such movie, is cut short or damaged, or leaves the time unset (0).
std::optional<std::int64_t> Mp4CreationTime(platform::ByteStream& file);

}  // namespace media
