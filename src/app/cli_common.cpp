#include "app/cli_common.h"

#include <cstdio>
#include <utility>

std::optional<text::LegacyCodePage> LegacyCodePageOf(std::string_view name) {
  constexpr std::pair<std::string_view, text::LegacyCodePage> kNames[] = {
      {"gbk", text::LegacyCodePage::Gbk},
      {"big5", text::LegacyCodePage::Big5},
      {"sjis", text::LegacyCodePage::ShiftJis},
      {"western", text::LegacyCodePage::Western},
  };
  for (const auto& [known, page] : kNames) {
    if (known == name) return page;
  }
  return std::nullopt;
}

std::string Printable(const std::string& systemPath) {
  if (text::FromUtf8(systemPath)) return systemPath;
  std::string out;
  for (char c : systemPath) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}
