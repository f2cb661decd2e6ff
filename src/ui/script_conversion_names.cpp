/*
 * Builds one static table on first call that pairs each shown caption with its OpenCC conversion,
 * and returns a reference to that same vector every time, so callers list the conversions in the
 * vector's order.
 */
#include "ui/script_conversion_names.h"

const std::vector<ScriptConversionName>& ScriptConversionNames() {
  using core::ScriptConversion;
  static const std::vector<ScriptConversionName> kNames = {
      {QStringLiteral("简体 → 繁体"), ScriptConversion::S2T},
      {QStringLiteral("繁体 → 简体"), ScriptConversion::T2S},
      {QStringLiteral("简体 → 台湾正体"), ScriptConversion::S2TW},
      {QStringLiteral("台湾正体 → 简体"), ScriptConversion::TW2S},
      {QStringLiteral("简体 → 香港繁体"), ScriptConversion::S2HK},
      {QStringLiteral("香港繁体 → 简体"), ScriptConversion::HK2S},
      {QStringLiteral("简体 → 台湾正体（含台湾用词）"), ScriptConversion::S2TWP},
      {QStringLiteral("台湾正体（含台湾用词）→ 简体"), ScriptConversion::TW2SP},
  };
  return kNames;
}
