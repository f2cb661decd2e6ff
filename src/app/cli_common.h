// What both commands of corvane-cli share: the legacy code page option and paths
// written for a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h"

// The code page of --legacy: gbk, big5, sjis or western; nothing for another word.
std::optional<text::LegacyCodePage> LegacyCodePageOf(std::string_view name);
inline constexpr const char* kLegacyChoices = "gbk|big5|sjis|western";

// A path as the system spells it, for a terminal: bytes that are no UTF-8 as \xNN.
std::string Printable(const std::string& systemPath);
