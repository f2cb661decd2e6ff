// Simplified and Traditional Chinese through OpenCC's dictionaries and configurations,
// applied to the internal text by our own longest-match walk (OpenCC's own converter
// takes too long per name for lists of a hundred thousand entries).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The conversions OpenCC ships, by the name of their configuration.
enum class ScriptConversion : std::uint8_t {
  S2T,    // Simplified to Traditional
  T2S,    // Traditional to Simplified
  S2TW,   // Simplified to Traditional, Taiwan characters
  TW2S,   // Taiwan Traditional to Simplified
  S2HK,   // Simplified to Traditional, Hong Kong characters
  HK2S,   // Hong Kong Traditional to Simplified
  S2TWP,  // Simplified to Taiwan Traditional with Taiwan phrases (软件 -> 軟體)
  TW2SP,  // Taiwan Traditional with Taiwan phrases to Simplified
};

// "s2t", "t2s", ...: the names of the command line and of OpenCC's files.
std::string_view ScriptConversionName(ScriptConversion conversion);
std::optional<ScriptConversion> ScriptConversionOf(std::string_view name);

class ScriptConverter {
 public:
  // Loads OpenCC's configuration of that name from its data directory; nullptr when
  // OpenCC or its data cannot be read.
  static std::unique_ptr<ScriptConverter> Load(ScriptConversion conversion);
  // The converter of each conversion, loaded at its first use and kept; nullptr when
  // it cannot be loaded. Safe to call from several threads.
  static const ScriptConverter* Shared(ScriptConversion conversion);

  ~ScriptConverter();
  // Internal text converted into out, replacing what it held; characters the
  // dictionaries do not name (ASCII, Hangul, emoji, bytes that are no character) pass
  // through unchanged.
  void ConvertInto(std::string_view internal, std::string& out) const;

  struct Data;

 private:
  explicit ScriptConverter(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

}  // namespace core
