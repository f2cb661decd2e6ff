#include "app/cli_common.h"

#include <cstddef>
#include <utility>

#include "settings/settings.h"
#include "words/words.h"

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

std::optional<std::string> ChooseLanguage(std::vector<std::string>& args) {
  std::optional<text::Language> chosen;
  for (std::size_t i = 0; i < args.size() && args[i] != "--";) {
    if (args[i] != "--lang") {
      ++i;
      continue;
    }
    if (i + 1 >= args.size()) return "missing value for --lang (en or zh)";
    const std::string& value = args[i + 1];
    if (value == "en") {
      chosen = text::Language::English;
    } else if (value == "zh") {
      chosen = text::Language::Chinese;
    } else {
      return "--lang takes en or zh, not \"" + value + "\"";
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  words::SetLanguage(chosen ? *chosen : settings::LoadLanguage());
  return std::nullopt;
}
