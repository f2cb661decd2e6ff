// The date reader over real files: EXIF through exiv2, a video's movie header, the
// modification time, each remembered until the file changes.
#include <unordered_map>

#include "core/date_rule.h"
#include "media/exif_date.h"
#include "media/mp4_date.h"
#include "platform/file.h"
#include "platform/files.h"
#include "text/encoding.h"

namespace core {

struct FileDateReader::Cache {
  struct Read {
    platform::DirectoryStamp Stamp;
    std::optional<media::DateTime> Exif;
    std::optional<media::DateTime> Video;
    bool ExifRead = false;
    bool VideoRead = false;
  };
  // A list of a few hundred thousand files is the most a session holds; past that
  // the memory is worth more than the saved reads.
  static constexpr std::size_t kLimit = 500000;
  std::unordered_map<std::string, Read> Files;

  // What is remembered of path, forgotten when the file changed since (a new
  // modification time or another file under the name); nullptr when it is gone.
  Read* Lookup(const std::string& path) {
    std::optional<platform::DirectoryStamp> stamp = platform::StampOf(path);
    if (!stamp) return nullptr;
    if (Files.size() >= kLimit) Files.clear();
    Read& read = Files[path];
    if (!(read.Stamp == *stamp)) read = Read{*stamp};
    return &read;
  }
};

FileDateReader::FileDateReader() : cache_(std::make_unique<Cache>()) {}
FileDateReader::~FileDateReader() = default;

std::optional<media::DateTime> FileDateReader::Exif(const std::string& path) {
  Cache::Read* read = cache_->Lookup(path);
  if (!read) return std::nullopt;
  if (!read->ExifRead) {
    // exiv2 opens whatever the path names: a FIFO would block it, so only a regular
    // file gets that far.
    std::optional<std::string> diskPath = text::ToUtf8(path);
    if (diskPath && platform::DiskFile(path, platform::OpenMode::Read).IsOpen()) {
      read->Exif = media::ExifDateTaken(*diskPath);
    }
    read->ExifRead = true;
  }
  return read->Exif;
}

std::optional<media::DateTime> FileDateReader::Video(const std::string& path) {
  Cache::Read* read = cache_->Lookup(path);
  if (!read) return std::nullopt;
  if (!read->VideoRead) {
    platform::DiskFile file(path, platform::OpenMode::Read);
    if (file.IsOpen()) {
      if (std::optional<std::int64_t> created = media::Mp4CreationTime(file)) {
        read->Video = media::LocalDateTime(*created);
      }
    }
    read->VideoRead = true;
  }
  return read->Video;
}

std::optional<media::DateTime> FileDateReader::Modified(const std::string& path) {
  std::optional<platform::DirectoryStamp> stamp = platform::StampOf(path);
  if (!stamp) return std::nullopt;
  return media::LocalDateTime(stamp->Seconds);
}

std::optional<media::DateTime> FileDateReader::LocalTime(std::int64_t unixSeconds) {
  return media::LocalDateTime(unixSeconds);
}

}  // namespace core
