// The video date reader on any bytes taken as a whole file, and the EXIF date text
// on any text: they must return without reading out of bounds or hanging.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/date_time.h"
#include "media/mp4_date.h"
#include "platform/file.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryFile file(bytes);
  if (auto created = media::Mp4CreationTime(file)) media::LocalDateTime(*created);
  media::ParseExifDateTime(bytes.substr(0, 32));
  return 0;
}
