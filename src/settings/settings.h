// The user's preferences for one run (preview, list appearance, the code page of old
// tags) and their file, config.ini, a profile file of GBK text (settings_location.h
// says where it lives).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/encoding.h"
#include "text/language.h"

namespace settings {

struct Settings {
  bool AutoPreview = false;  // the preview follows every change
  bool PreviewAll = false;   // the preview covers every entry
  std::int32_t PreviewCount = 0;
  std::int32_t TextColor = 0;  // COLORREF: red in the low byte, then green, then blue
  std::int32_t BackColor = 0;
  std::string FontName;       // internal text
  std::int32_t FontSize = 0;  // points
  bool FontBold = false;
  bool FontItalic = false;
  // How ID3v1 and ID3v2 text marked ISO-8859-1 is read.
  text::LegacyCodePage LegacyCodePage = text::LegacyCodePage::Gbk;
  // The language of the interface, in the window and on the command line.
  text::Language Language = text::Language::Chinese;
  // The main window's place and size (its client area) when it last closed;
  // WindowWidth 0: nothing stored, the window opens at its default size.
  std::int32_t WindowX = 0;
  std::int32_t WindowY = 0;
  std::int32_t WindowWidth = 0;
  std::int32_t WindowHeight = 0;
  bool WindowMaximized = false;
  // The folder dialog's choices: the files of subfolders too, and folders as entries.
  bool IncludeSubfolders = false;
  bool IncludeFolders = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// config.ini in the settings directory; empty when there is none.
std::string ConfigPath();

void SetDefaultSettings(Settings& s);

// Reads the file at path; a missing file gives the defaults, and so does every
// missing key. Never fails: a broken file reads as Windows would read it.
void LoadSettings(Settings& s, const std::string& path = ConfigPath());

// The value config.ini stores for a code page: "GBK", "Big5", "Shift_JIS",
// "Windows-1252"; and back, ASCII case ignored, anything else giving GBK.
std::string_view CodePageValue(text::LegacyCodePage page);
text::LegacyCodePage CodePageOfValue(std::string_view value);

// The value config.ini stores for a language: "中文" (GBK bytes) or "English"; and
// back, anything else giving Chinese.
std::string_view LanguageValue(text::Language language);
text::Language LanguageOfValue(std::string_view value);

// Reads only the interface language of the file at path (Chinese when there is none).
text::Language LoadLanguage(const std::string& path = ConfigPath());

// Writes the keys into the file at path in one safe write, keeping every other
// section, key and comment, and creates the file's directory when it is missing. False when the
// file could not be written (it is then left as it was); callers may ignore that, the settings of
// this run are lost.
bool SaveSettings(const Settings& s, const std::string& path = ConfigPath());

}  // namespace settings
