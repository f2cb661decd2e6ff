#include "media/date_time.h"

#include <ctime>

namespace media {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number in text[pos, pos + count) when every byte is a digit, else -1.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

bool DateTime::IsValid() const {
  return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
         Day <= DaysInMonth(Year, Month) && Hour >= 0 && Hour <= 23 && Minute >= 0 &&
         Minute <= 59 && Second >= 0 && Second <= 59;
}

std::optional<DateTime> LocalDateTime(std::int64_t unixSeconds) {
  auto seconds = static_cast<std::time_t>(unixSeconds);
  if (static_cast<std::int64_t>(seconds) != unixSeconds) return std::nullopt;
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::nullopt;
  DateTime result{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  // A leap second shows as :60; the name takes the second before it.
  if (result.Second == 60) result.Second = 59;
  if (!result.IsValid()) return std::nullopt;
  return result;
}

std::optional<DateTime> ParseExifDateTime(std::string_view text) {
  // Some writers pad the text with spaces or end it with a NUL inside the value.
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.remove_suffix(1);
  if (text.size() < 19) return std::nullopt;
  DateTime result{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                  Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  if (text.size() > 19 && text[19] != '.' && text[19] != '+' && text[19] != '-' &&
      text[19] != 'Z') {
    return std::nullopt;
  }
  if (!result.IsValid()) return std::nullopt;
  return result;
}

}  // namespace media
