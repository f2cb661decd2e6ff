// What both commands of corvane-cli share: the legacy code page option and the
// language of what it prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"

// The code page of --legacy: gbk, big5, sjis or western; nothing for another word.
std::optional<text::LegacyCodePage> LegacyCodePageOf(std::string_view name);
inline constexpr const char* kLegacyChoices = "gbk|big5|sjis|western";

// Takes "--lang en|zh" out of args (options end at "--") and says the words in that
// language, or else in the one config.ini names. An error message for a missing or
// unknown value, nothing when all is well.
std::optional<std::string> ChooseLanguage(std::vector<std::string>& args);
