/*
 * Reads and writes the program's settings as a profile file whose section names, keys and text
 * values are fixed GBK byte strings. A Reader wraps a loaded ProfileFile and turns each key into
 * text cut to a profile-buffer size, an on/off switch or a number, with a default for a missing
 * key. LoadSettings fills every Settings field this way, or sets all defaults when the file is
 * absent or unreadable. SaveSettings loads the current file, sets the keys it knows on it and
 * saves it. The code-page and language helpers map enum values to stored text and back.
 */
#include "settings/settings.h"

#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/profile_file.h"
#include "settings/settings_location.h"
#include "text/number.h"
#include "text/text.h"

namespace settings {

namespace {

// The file's texts, GBK bytes.
constexpr std::string_view kPreviewSection = "\xD4\xA4\xC0\xC0\xD1\xA1\xCF\xEE";   // 预览选项
constexpr std::string_view kAutoPreviewKey = "\xD7\xD4\xB6\xAF\xD4\xA4\xC0\xC0";   // 自动预览
constexpr std::string_view kPreviewAllKey = "\xC8\xAB\xB2\xBF\xD4\xA4\xC0\xC0";    // 全部预览
constexpr std::string_view kPreviewCountKey = "\xD4\xA4\xC0\xC0\xCA\xFD\xC1\xBF";  // 预览数量
constexpr std::string_view kColorSection = "\xD1\xD5\xC9\xAB";                     // 颜色
constexpr std::string_view kBackColorKey = "\xB1\xB3\xBE\xB0\xD1\xD5\xC9\xAB";     // 背景颜色
constexpr std::string_view kTextColorKey = "\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";     // 字体颜色
constexpr std::string_view kFontSection = "\xD7\xD6\xCC\xE5";                      // 字体
constexpr std::string_view kFontNameKey = "\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6";      // 字体名称
constexpr std::string_view kFontSizeKey = "\xD7\xD6\xCC\xE5\xB4\xF3\xD0\xA1";      // 字体大小
constexpr std::string_view kFontStyleKey = "\xD7\xD6\xCC\xE5\xD1\xF9\xCA\xBD";     // 字体样式

// The code page of old tags.
constexpr std::string_view kTagSection = "\xB1\xEA\xC7\xA9";                         // 标签
constexpr std::string_view kLegacyKey = "\xBE\xC9\xB1\xEA\xC7\xA9\xB1\xE0\xC2\xEB";  // 旧标签编码

// The interface: its language and the main window's place.
constexpr std::string_view kDisplaySection = "\xCF\xD4\xCA\xBE";                   // 显示
constexpr std::string_view kLanguageKey = "\xBD\xE7\xC3\xE6\xD3\xEF\xD1\xD4";      // 界面语言
constexpr std::string_view kWindowXKey = "\xB4\xB0\xBF\xDA\xD7\xF3";               // 窗口左
constexpr std::string_view kWindowYKey = "\xB4\xB0\xBF\xDA\xC9\xCF";               // 窗口上
constexpr std::string_view kWindowWidthKey = "\xB4\xB0\xBF\xDA\xBF\xED\xB6\xC8";   // 窗口宽度
constexpr std::string_view kWindowHeightKey = "\xB4\xB0\xBF\xDA\xB8\xDF\xB6\xC8";  // 窗口高度
constexpr std::string_view kWindowMaximizedKey =
    "\xB4\xB0\xBF\xDA\xD7\xEE\xB4\xF3\xBB\xAF";  // 窗口最大化
// What adding a directory takes.
constexpr std::string_view kAddSection = "\xCC\xED\xBC\xD3\xC4\xBF\xC2\xBC";  // 添加目录
constexpr std::string_view kSubfoldersKey =
    "\xB0\xFC\xBA\xAC\xD7\xD3\xC4\xBF\xC2\xBC";  // 包含子目录
constexpr std::string_view kFoldersKey = "\xB0\xFC\xBA\xAC\xCE\xC4\xBC\xFE\xBC\xD0";  // 包含文件夹
constexpr std::string_view kChinese = "\xD6\xD0\xCE\xC4";                             // 中文
constexpr std::string_view kEnglish = "English";

constexpr std::string_view kOn = "\xBF\xAA";                          // 开
constexpr std::string_view kOff = "\xB9\xD8";                         // 关
constexpr std::string_view kRegular = "\xB3\xA3\xB9\xE6";             // 常规
constexpr std::string_view kBold = "\xB4\xD6\xCC\xE5";                // 粗体
constexpr std::string_view kItalic = "\xD0\xB1\xCC\xE5";              // 斜体
constexpr std::string_view kBoldItalic = "\xB4\xD6\xD0\xB1\xCC\xE5";  // 粗斜体
constexpr std::string_view kDefaultFontName = "\xCB\xCE\xCC\xE5";     // 宋体

constexpr std::int32_t kDefaultPreviewCount = 10;
constexpr std::int32_t kDefaultTextColor = 8388608;  // blue 128
constexpr std::int32_t kDefaultBackColor = 8429696;  // red 128, green 160, blue 128
constexpr std::int32_t kDefaultFontSize = 10;

// The first entry is what CodePageValue falls back to, and CodePageOfValue matches names ignoring
// ASCII case, so "gbk" or "SHIFT_JIS" are read as well.
constexpr std::pair<text::LegacyCodePage, std::string_view> kCodePageValues[] = {
    {text::LegacyCodePage::Gbk, "GBK"},
    {text::LegacyCodePage::Big5, "Big5"},
    {text::LegacyCodePage::ShiftJis, "Shift_JIS"},
    {text::LegacyCodePage::Western, "Windows-1252"},
};

// A value is kept to what a buffer of this many bytes holds, the last one for the
// terminating NUL, as Windows reads a profile file: longer values are cut there,
// never inside a character.
constexpr std::size_t kValueBufferSize = 10240;

// Reads one typed value per call from a loaded file that must outlive the Reader, since only a
// reference to it is kept.
class Reader {
 public:
  explicit Reader(const platform::ProfileFile& file) : file_(file) {}

  std::string Text(std::string_view section, std::string_view key,
                   std::string_view defaultValue) const {
    std::string value = file_.Get(section, key, defaultValue);
    // FitLength is given 10239 bytes, one less than the buffer for the NUL, so a 12000-byte value
    // comes back at most 10239 bytes long.
    value.resize(text::FitLength(value, kValueBufferSize - 1));
    return value;
  }
  // On only when the stored value is exactly 开; anything else, a missing key
  // included, is off.
  bool Switch(std::string_view section, std::string_view key) const {
    return Text(section, key, kOff) == kOn;
  }
  std::int32_t Number(std::string_view section, std::string_view key,
                      std::int32_t defaultValue) const {
    // The default is turned into decimal text and parsed back, so a missing key and a stored one
    // take the same path: a missing preview count gives "10", then 10.
    return text::TextToNumber(Text(section, key, text::DecimalText(defaultValue)));
  }

 private:
  const platform::ProfileFile& file_;
};

// The file at path; nothing when there is none or it cannot be read, which both
// read as a file without keys.
std::optional<platform::ProfileFile> LoadIfPresent(const std::string& path) {
  // Checking existence first keeps an absent file from counting as a load failure; an existing
  // file that fails to load also yields nothing.
  if (!platform::PathExists(path)) return std::nullopt;
  return platform::ProfileFile::Load(path);
}

// Writes switches in exactly the form Switch reads as on, so a saved true reads back true.
std::string_view SwitchText(bool on) {
  return on ? kOn : kOff;
}

// Both flags are tested first so that bold and italic together map to the combined style rather
// than to bold alone.
std::string_view FontStyleText(const Settings& s) {
  if (s.FontBold && s.FontItalic) return kBoldItalic;
  if (s.FontBold) return kBold;
  if (s.FontItalic) return kItalic;
  return kRegular;
}

}  // namespace

std::string_view CodePageValue(text::LegacyCodePage page) {
  for (const auto& [known, value] : kCodePageValues) {
    if (known == page) return value;
  }
  // An enum value missing from the table is stored as the first entry's text.
  return kCodePageValues[0].second;
}

text::LegacyCodePage CodePageOfValue(std::string_view value) {
  for (const auto& [page, known] : kCodePageValues) {
    if (text::EqualsIgnoringAsciiCase(known, value)) return page;
  }
  // Unknown or empty text falls back to the same code page that SetDefaultSettings uses.
  return text::LegacyCodePage::Gbk;
}

std::string_view LanguageValue(text::Language language) {
  return language == text::Language::English ? kEnglish : kChinese;
}

text::Language LanguageOfValue(std::string_view value) {
  // Only the English value, in any ASCII case, selects English; anything else, a missing key
  // included, means the default language.
  return text::EqualsIgnoringAsciiCase(value, kEnglish) ? text::Language::English
                                                        : text::Language::Chinese;
}

text::Language LoadLanguage(const std::string& path) {
  std::optional<platform::ProfileFile> loaded = LoadIfPresent(path);
  // Reads only the language key; an absent or unreadable file gives the same default as
  // LoadSettings.
  if (!loaded) return text::Language::Chinese;
  return LanguageOfValue(Reader(*loaded).Text(kDisplaySection, kLanguageKey, kChinese));
}

std::string ConfigPath() {
  return SettingsFilePath("config.ini");
}

// Also the state LoadSettings leaves when there is no readable file; zero window sizes mean no
// saved window place.
void SetDefaultSettings(Settings& s) {
  s.AutoPreview = false;
  s.PreviewAll = false;
  s.PreviewCount = kDefaultPreviewCount;
  s.TextColor = kDefaultTextColor;
  s.BackColor = kDefaultBackColor;
  // The only text default, copied from the GBK constant so that the struct owns its bytes.
  s.FontName = std::string(kDefaultFontName);
  s.FontSize = kDefaultFontSize;
  s.FontBold = false;
  s.FontItalic = false;
  s.LegacyCodePage = text::LegacyCodePage::Gbk;
  s.Language = text::Language::Chinese;
  s.WindowX = s.WindowY = s.WindowWidth = s.WindowHeight = 0;
  s.WindowMaximized = false;
  s.IncludeSubfolders = s.IncludeFolders = false;
}

void LoadSettings(Settings& s, const std::string& path) {
  std::optional<platform::ProfileFile> loaded = LoadIfPresent(path);
  if (!loaded) {
    // No file, or one that cannot be read: every key is missing.
    SetDefaultSettings(s);
    return;
  }
  Reader read(*loaded);
  s.AutoPreview = read.Switch(kPreviewSection, kAutoPreviewKey);
  s.PreviewAll = read.Switch(kPreviewSection, kPreviewAllKey);
  // Each key is read on its own, so a file missing only some keys keeps the stored values and gets
  // defaults for the rest.
  s.PreviewCount = read.Number(kPreviewSection, kPreviewCountKey, kDefaultPreviewCount);
  s.BackColor = read.Number(kColorSection, kBackColorKey, kDefaultBackColor);
  s.TextColor = read.Number(kColorSection, kTextColorKey, kDefaultTextColor);
  s.FontName = read.Text(kFontSection, kFontNameKey, kDefaultFontName);
  s.FontSize = read.Number(kFontSection, kFontSizeKey, kDefaultFontSize);
  // Any style text other than the three known ones, the default included, leaves both flags false.
  std::string style = read.Text(kFontSection, kFontStyleKey, kRegular);
  s.FontBold = style == kBold || style == kBoldItalic;
  s.FontItalic = style == kItalic || style == kBoldItalic;
  // The default passes through CodePageOfValue like a stored value; an unknown stored name also
  // ends up as the first code page.
  s.LegacyCodePage =
      CodePageOfValue(read.Text(kTagSection, kLegacyKey, CodePageValue(text::LegacyCodePage::Gbk)));
  s.Language = LanguageOfValue(read.Text(kDisplaySection, kLanguageKey, kChinese));
  s.WindowX = read.Number(kDisplaySection, kWindowXKey, 0);
  s.WindowY = read.Number(kDisplaySection, kWindowYKey, 0);
  s.WindowWidth = read.Number(kDisplaySection, kWindowWidthKey, 0);
  s.WindowHeight = read.Number(kDisplaySection, kWindowHeightKey, 0);
  s.WindowMaximized = read.Switch(kDisplaySection, kWindowMaximizedKey);
  // Width and height are zeroed together, so a window with one non-positive side is treated as
  // never placed; X and Y stay as read.
  if (s.WindowWidth <= 0 || s.WindowHeight <= 0) s.WindowWidth = s.WindowHeight = 0;
  s.IncludeSubfolders = read.Switch(kAddSection, kSubfoldersKey);
  s.IncludeFolders = read.Switch(kAddSection, kFoldersKey);
}

bool SaveSettings(const Settings& s, const std::string& path) {
  // A file that exists but cannot be read is left alone rather than replaced by one
  // that has lost everything we could not see.
  if (!CreateDirectoryOf(path)) return false;
  // The new values are set on the file as loaded; when Load gives nothing, nothing is written and
  // false is returned.
  std::optional<platform::ProfileFile> file = platform::ProfileFile::Load(path);
  if (!file) return false;
  file->Set(kPreviewSection, kAutoPreviewKey, SwitchText(s.AutoPreview));
  file->Set(kPreviewSection, kPreviewAllKey, SwitchText(s.PreviewAll));
  file->Set(kPreviewSection, kPreviewCountKey, text::DecimalText(s.PreviewCount));
  file->Set(kColorSection, kBackColorKey, text::DecimalText(s.BackColor));
  file->Set(kColorSection, kTextColorKey, text::DecimalText(s.TextColor));
  file->Set(kFontSection, kFontNameKey, s.FontName);
  file->Set(kFontSection, kFontSizeKey, text::DecimalText(s.FontSize));
  file->Set(kFontSection, kFontStyleKey, FontStyleText(s));
  file->Set(kTagSection, kLegacyKey, CodePageValue(s.LegacyCodePage));
  file->Set(kDisplaySection, kLanguageKey, LanguageValue(s.Language));
  // A window that never showed has no place to keep.
  if (s.WindowWidth > 0 && s.WindowHeight > 0) {
    // When this block is skipped, the five window keys are left as they were loaded.
    file->Set(kDisplaySection, kWindowXKey, text::DecimalText(s.WindowX));
    file->Set(kDisplaySection, kWindowYKey, text::DecimalText(s.WindowY));
    file->Set(kDisplaySection, kWindowWidthKey, text::DecimalText(s.WindowWidth));
    file->Set(kDisplaySection, kWindowHeightKey, text::DecimalText(s.WindowHeight));
    file->Set(kDisplaySection, kWindowMaximizedKey, SwitchText(s.WindowMaximized));
  }
  file->Set(kAddSection, kSubfoldersKey, SwitchText(s.IncludeSubfolders));
  file->Set(kAddSection, kFoldersKey, SwitchText(s.IncludeFolders));
  return file->Save(path);
}

}  // namespace settings
