// Reading a session's entries in tests.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/date_rule.h"
#include "core/session.h"

namespace coretest {

// Tags for the MP3 rule without files: a table by path.
class TableReader : public core::TagReader {
 public:
  // Tags by path; Read copies a record into tag only for a listed path that is not also in
  // Unreadable.
  std::map<std::string, tags::TagRecord> Tags;
  std::set<std::string> Unreadable;
  Found Read(const std::string& path, bool, tags::TagRecord& tag) override {
    // Unreadable is checked first, so a path in both tables reads as Unreadable. The bool argument
    // is not used.
    if (Unreadable.count(path)) return Found::Unreadable;
    auto found = Tags.find(path);
    if (found == Tags.end()) return Found::NoTag;
    tag = found->second;
    return Found::Tag;
  }
};

// Dates by path, in a time zone eight hours east of UTC, and which files were asked.
class TableDateReader final : public core::DateReader {
 public:
  using DateTime = media::DateTime;
  std::map<std::string, DateTime> ExifDates, VideoDates, ModifiedDates;
  // Multisets keep every call, so a test can count how often a path was asked; Modified and
  // LocalTime calls are not recorded.
  std::multiset<std::string> ExifAsked, VideoAsked;

  std::optional<DateTime> Exif(const std::string& path) override {
    ExifAsked.insert(path);
    return Find(ExifDates, path);
  }
  std::optional<DateTime> Video(const std::string& path) override {
    VideoAsked.insert(path);
    return Find(VideoDates, path);
  }
  std::optional<DateTime> Modified(const std::string& path) override {
    return Find(ModifiedDates, path);
  }
  std::optional<DateTime> LocalTime(std::int64_t unixSeconds) override {
    // Shifts by 28800 seconds before the split. For 0 seconds: local 28800, days 0 and seconds
    // 28800; then days 719468, era 4, doe 135080, yoe 369, doy 306, mp 10. That gives day 1, month
    // 10 - 9 = 1, year 369 + 1600 + 1 and hour 8.
    std::int64_t local = unixSeconds + 8 * 3600;
    std::int64_t days = local / 86400, seconds = local % 86400;
    // Days since 1970 to a civil date (Howard Hinnant's algorithm).
    days += 719468;
    std::int64_t era = days / 146097, doe = days - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return DateTime{year,
                    month,
                    day,
                    static_cast<int>(seconds / 3600),
                    static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60)};
  }

 private:
  // Shared by Exif, Video and Modified: an unlisted path gives nullopt.
  static std::optional<DateTime> Find(const std::map<std::string, DateTime>& table,
                                      const std::string& path) {
    auto found = table.find(path);
    if (found == table.end()) return std::nullopt;
    return found->second;
  }
};

// Reads rows 0 to Count() - 1 in list order; the new-name version below does the same.
inline std::vector<std::string> OldNamesOf(const core::Session& session) {
  std::vector<std::string> names;
  for (int i = 0; i < session.Count(); ++i) names.emplace_back(session.Entries().OldName(i));
  return names;
}

// A row that no preview has filled gives an empty string.
inline std::vector<std::string> NewNamesOf(const core::Session& session) {
  std::vector<std::string> names;
  for (int i = 0; i < session.Count(); ++i) names.emplace_back(session.Entries().NewName(i));
  return names;
}

// Numbered(3, ".txt") gives "0.txt", "1.txt" and "2.txt"; a count of zero or less gives an empty
// vector.
inline std::vector<std::string> Numbered(int count, const std::string& suffix = "") {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::to_string(i) + suffix);
  return names;
}

// Automatic preview on, of count entries or of all.
inline core::PreviewOptions AutoPreview(int count = 10, bool all = false) {
  // The three values fill PreviewOptions in its declaration order: true, then all, then count.
  return {true, all, count};
}

}  // namespace coretest
