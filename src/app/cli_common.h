// What the commands of corvane-cli share: the legacy code page option, the language
// of what it prints, paths and names written for a terminal or as JSON, and lists of
// paths read from a file.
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

// Internal text as a JSON string, quotes included.
std::string JsonString(std::string_view internal);

// A name (UTF-8) as one unambiguous line: a backslash becomes \\, a tab, line feed
// or carriage return \t, \n, \r, any other control character \xNN. Other text
// stays as it is.
void EscapeControlsInto(std::string_view utf8, std::string& out);

// The paths in the text of a --files-from file: one a line, or NUL-separated with
// nulSeparated. Empty items are skipped; nothing else is changed.
std::vector<std::string> SplitPathList(std::string_view list, bool nulSeparated);
