// A wall-clock date and time as photos and videos record it, and the conversions
// the metadata readers share.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

struct DateTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;

  auto operator<=>(const DateTime&) const = default;
  // A real calendar day (years 1 to 9999) and a time of day.
  bool IsValid() const;
  bool SameDay(const DateTime& other) const {
    return Year == other.Year && Month == other.Month && Day == other.Day;
  }
};

// The local wall-clock time of a moment given in seconds since 1970-01-01 UTC;
// nullopt when the system cannot tell it.
std::optional<DateTime> LocalDateTime(std::int64_t unixSeconds);

// "YYYY:MM:DD HH:MM:SS" as EXIF writes it (the separators are not checked, since
// cameras use "-" or "/" too); nullopt for anything else, and for the blank
// "0000:00:00 00:00:00" cameras write when their clock is unset.
std::optional<DateTime> ParseExifDateTime(std::string_view text);

}  // namespace media
