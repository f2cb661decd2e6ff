// The shooting-date rule: each entry named from the moment its photo or video was
// taken, through a pattern of date fields, with an optional counter in date order.
// Dates come through DateReader, so the rule itself never opens a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mp3_rule.h"
#include "core/rule_inputs.h"
#include "media/date_time.h"

namespace core {

// Reads the dates the rule asks for. Paths are internal text.
class DateReader {
 public:
  virtual ~DateReader() = default;
  // The photo's EXIF date; nullopt when it has none or cannot be read.
  virtual std::optional<media::DateTime> Exif(const std::string& path) = 0;
  // The video's creation time in local time; nullopt when it has none.
  virtual std::optional<media::DateTime> Video(const std::string& path) = 0;
  // The file's modification time in local time; nullopt when the file is gone.
  virtual std::optional<media::DateTime> Modified(const std::string& path) = 0;
  // The local wall-clock time of a moment in seconds since 1970 UTC.
  virtual std::optional<media::DateTime> LocalTime(std::int64_t unixSeconds) = 0;
};

// The reader over real files. It remembers what it read of each file until the file
// changes, so the preview does not read ten thousand photos again on each keystroke.
class FileDateReader final : public DateReader {
 public:
  FileDateReader();
  ~FileDateReader() override;
  std::optional<media::DateTime> Exif(const std::string& path) override;
  std::optional<media::DateTime> Video(const std::string& path) override;
  std::optional<media::DateTime> Modified(const std::string& path) override;
  std::optional<media::DateTime> LocalTime(std::int64_t unixSeconds) override;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

// The date a file name carries: camera and phone names such as IMG_20250125_143012,
// VID_20250125_143012, PXL_20250125_143012345, Screenshot_20250125-143012 or
// Screenshot_2025-01-25-14-30-12, the names this rule gives (2025-01-25_143012,
// 2025年01月25日_143012), a date alone (IMG-20250125-WA0001, at midnight), and the
// milliseconds since 1970 of mmexport<ms> and wx_camera_<ms>, which reader turns
// into local time.
std::optional<media::DateTime> DateInName(std::string_view name, DateReader& reader);

// The pattern with its fields filled in from date. A run of ASCII letters that is
// made of fields alone (yyyy, yy, MM, M, dd, d, HH, mm, ss) is replaced; any other
// text, such as the IMG of IMG_yyyyMMdd, stays as typed.
std::string FormatDate(std::string_view pattern, const media::DateTime& date);

// An entry's name and directory, as the MP3 rule takes them.
using DateEntry = Mp3Entry;

// One name per entry: the base name from the pattern (and the counter), the old
// extension kept. Entries that would get the same name get _1, _2, ... in date
// order instead. An entry without a date in the allowed sources is NoDate.
NewNames ApplyDateRule(const DateRuleInput& input, const std::vector<DateEntry>& entries,
                       DateReader& reader);

}  // namespace core
