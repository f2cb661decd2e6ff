/*
 * Tests loading and saving the INI settings file, whose sections, keys and words are the GBK byte
 * strings defined below. LoadFrom writes the given bytes to config.ini in a temporary directory
 * and loads them into a fresh Settings. Cases compare against Defaults() changed by a per-case
 * lambda, so each case names only the fields its file changes. Saving is checked byte for byte:
 * the file written from defaults, a round trip, keeping lines it does not know, and a failed save
 * leaving the old file in place.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using settings::Settings;

// The file's texts in GBK.
const std::string kPreview = "[\xD4\xA4\xC0\xC0\xD1\xA1\xCF\xEE]";     // [预览选项]
const std::string kColor = "[\xD1\xD5\xC9\xAB]";                       // [颜色]
const std::string kFont = "[\xD7\xD6\xCC\xE5]";                        // [字体]
const std::string kAutoPreview = "\xD7\xD4\xB6\xAF\xD4\xA4\xC0\xC0";   // 自动预览
const std::string kPreviewAll = "\xC8\xAB\xB2\xBF\xD4\xA4\xC0\xC0";    // 全部预览
const std::string kPreviewCount = "\xD4\xA4\xC0\xC0\xCA\xFD\xC1\xBF";  // 预览数量
const std::string kBackColor = "\xB1\xB3\xBE\xB0\xD1\xD5\xC9\xAB";     // 背景颜色
const std::string kTextColor = "\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";     // 字体颜色
const std::string kFontName = "\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6";      // 字体名称
const std::string kFontSize = "\xD7\xD6\xCC\xE5\xB4\xF3\xD0\xA1";      // 字体大小
const std::string kFontStyle = "\xD7\xD6\xCC\xE5\xD1\xF9\xCA\xBD";     // 字体样式
const std::string kOn = "\xBF\xAA";                                    // 开
const std::string kOff = "\xB9\xD8";                                   // 关
const std::string kRegular = "\xB3\xA3\xB9\xE6";                       // 常规
const std::string kBold = "\xB4\xD6\xCC\xE5";                          // 粗体
const std::string kItalic = "\xD0\xB1\xCC\xE5";                        // 斜体
const std::string kBoldItalic = "\xB4\xD6\xD0\xB1\xCC\xE5";            // 粗斜体
const std::string kSongti = "\xCB\xCE\xCC\xE5";                        // 宋体
const std::string kHeiti = "\xBA\xDA\xCC\xE5";                         // 黑体

// The code page of old tags.
const std::string kTags = "[\xB1\xEA\xC7\xA9]";                          // [标签]
const std::string kLegacy = "\xBE\xC9\xB1\xEA\xC7\xA9\xB1\xE0\xC2\xEB";  // 旧标签编码

// The interface: its language and the main window's place.
const std::string kDisplay = "[\xCF\xD4\xCA\xBE]";                          // [显示]
const std::string kLanguage = "\xBD\xE7\xC3\xE6\xD3\xEF\xD1\xD4";           // 界面语言
const std::string kChinese = "\xD6\xD0\xCE\xC4";                            // 中文
const std::string kWindowX = "\xB4\xB0\xBF\xDA\xD7\xF3";                    // 窗口左
const std::string kWindowY = "\xB4\xB0\xBF\xDA\xC9\xCF";                    // 窗口上
const std::string kWindowWidth = "\xB4\xB0\xBF\xDA\xBF\xED\xB6\xC8";        // 窗口宽度
const std::string kWindowHeight = "\xB4\xB0\xBF\xDA\xB8\xDF\xB6\xC8";       // 窗口高度
const std::string kMaximized = "\xB4\xB0\xBF\xDA\xD7\xEE\xB4\xF3\xBB\xAF";  // 窗口最大化

// What adding a directory takes.
const std::string kAdd = "[\xCC\xED\xBC\xD3\xC4\xBF\xC2\xBC]";               // [添加目录]
const std::string kSubfolders = "\xB0\xFC\xBA\xAC\xD7\xD3\xC4\xBF\xC2\xBC";  // 包含子目录
const std::string kFolders = "\xB0\xFC\xBA\xAC\xCE\xC4\xBC\xFE\xBC\xD0";     // 包含文件夹

// The file the program writes when there was none, with every value at its default.
const std::string kDefaultFile =
    kPreview + "\r\n" + kAutoPreview + "=" + kOff + "\r\n" + kPreviewAll + "=" + kOff + "\r\n" +
    kPreviewCount + "=10\r\n" + kColor + "\r\n" + kBackColor + "=8429696\r\n" + kTextColor +
    "=8388608\r\n" + kFont + "\r\n" + kFontName + "=" + kSongti + "\r\n" + kFontSize + "=10\r\n" +
    kFontStyle + "=" + kRegular + "\r\n" + kTags + "\r\n" + kLegacy + "=GBK\r\n" + kDisplay +
    "\r\n" + kLanguage + "=" + kChinese + "\r\n" + kAdd + "\r\n" + kSubfolders + "=" + kOff +
    "\r\n" + kFolders + "=" + kOff + "\r\n";

// The starting point of every expectation, so equality also checks that fields a file does not
// mention keep their defaults.
Settings Defaults() {
  Settings s;
  settings::SetDefaultSettings(s);
  return s;
}

class SettingsTest : public ::testing::Test {
 protected:
  // Overwrites config.ini on each call, so cases in one loop never see each other's files.
  Settings LoadFrom(const std::string& bytes) {
    dir.Write("config.ini", bytes);
    Settings s;
    settings::LoadSettings(s, path);
    return s;
  }
  TempDir dir;
  // Declared after dir so that dir's path exists when this is built.
  std::string path = dir.Path() + "config.ini";
};

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndSavingWritesTheDefaultFile) {
  Settings s;
  // A value other than the default shows that loading with no file resets fields instead of
  // leaving them as they were.
  s.PreviewCount = 99;
  settings::LoadSettings(s, path);
  EXPECT_FALSE(s.AutoPreview);
  EXPECT_FALSE(s.PreviewAll);
  EXPECT_EQ(s.PreviewCount, 10);
  EXPECT_EQ(s.BackColor, 8429696);
  EXPECT_EQ(s.TextColor, 8388608);
  EXPECT_EQ(s.FontName, kSongti);
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_FALSE(s.FontBold);
  EXPECT_FALSE(s.FontItalic);
  // Loading creates no file when there was none.
  EXPECT_FALSE(dir.Exists("config.ini"));

  EXPECT_TRUE(settings::SaveSettings(s, path));
  // With no file beforehand, every section is written in a fixed order with CRLF line ends;
  // compare KeepsWhatItDoesNotKnow, where an existing file's LF line ends are followed.
  EXPECT_EQ(dir.Read("config.ini"), kDefaultFile);
}

struct ReadCase {
  const char* Name;
  std::string File;
  std::function<void(Settings&)> Expect;  // applied to the defaults
};

TEST_F(SettingsTest, ReadsEachKey) {
  const std::string head = kPreview + "\r\n";
  // Only the exact on word turns a switch on, so "1" and "on" leave it off. Numbers are cut toward
  // zero, for example 12.9 to 12 and -7.9 to -7. Text that is not a number, or nothing at all,
  // reads as 0. Full-width digits count as digits, and blanks around the key, the equals sign and
  // the value are ignored. An empty font name is kept as empty, and an ASCII style word leaves the
  // default style.
  const ReadCase cases[] = {
      {"on", head + kAutoPreview + "=" + kOn + "\r\n" + kPreviewAll + "=" + kOn + "\r\n",
       [](Settings& s) { s.AutoPreview = s.PreviewAll = true; }},
      {"1 is not on", head + kAutoPreview + "=1\r\n" + kPreviewAll + "=on\r\n", [](Settings&) {}},
      {"fraction cut", head + kPreviewCount + "=12.9\r\n",
       [](Settings& s) { s.PreviewCount = 12; }},
      {"negative fraction cut toward zero", head + kPreviewCount + "=-7.9\r\n",
       [](Settings& s) { s.PreviewCount = -7; }},
      {"not a number", head + kPreviewCount + "=abc\r\n", [](Settings& s) { s.PreviewCount = 0; }},
      {"present but empty number", head + kPreviewCount + "=\r\n",
       [](Settings& s) { s.PreviewCount = 0; }},
      {"full-width digits", head + kPreviewCount + "=\xA3\xB1\xA3\xB2\r\n",
       [](Settings& s) { s.PreviewCount = 12; }},
      {"blanks around the equals sign, LF", kPreview + "\n  " + kPreviewCount + " = 5 \n",
       [](Settings& s) { s.PreviewCount = 5; }},
      {"colours", kColor + "\r\n" + kBackColor + "=255\r\n" + kTextColor + "=-1\r\n",
       [](Settings& s) {
         s.BackColor = 255;
         s.TextColor = -1;
       }},
      {"font name and size",
       kFont + "\r\n" + kFontName + "=" + kHeiti + "\r\n" + kFontSize + "=14\r\n",
       [&](Settings& s) {
         s.FontName = kHeiti;
         s.FontSize = 14;
       }},
      {"present but empty font name", kFont + "\r\n" + kFontName + "=\r\n",
       [](Settings& s) { s.FontName = ""; }},
      {"bold", kFont + "\r\n" + kFontStyle + "=" + kBold + "\r\n",
       [](Settings& s) { s.FontBold = true; }},
      {"italic", kFont + "\r\n" + kFontStyle + "=" + kItalic + "\r\n",
       [](Settings& s) { s.FontItalic = true; }},
      {"bold italic", kFont + "\r\n" + kFontStyle + "=" + kBoldItalic + "\r\n",
       [](Settings& s) { s.FontBold = s.FontItalic = true; }},
      {"unknown style", kFont + "\r\n" + kFontStyle + "=bold\r\n", [](Settings&) {}},
      {"colours without a font section", kColor + "\r\n" + kBackColor + "=1\r\n",
       [](Settings& s) { s.BackColor = true; }},
      {"empty file", "", [](Settings&) {}},
      {"adding subfolders and folders",
       kAdd + "\r\n" + kSubfolders + "=" + kOn + "\r\n" + kFolders + "=" + kOn + "\r\n",
       [](Settings& s) { s.IncludeSubfolders = s.IncludeFolders = true; }},
      {"adding folders only",
       kAdd + "\r\n" + kSubfolders + "=1\r\n" + kFolders + "=" + kOn + "\r\n",
       [](Settings& s) { s.IncludeFolders = true; }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Settings expected = Defaults();
    c.Expect(expected);
    // The case's name reaches the failure message through SCOPED_TRACE.
    EXPECT_EQ(LoadFrom(c.File), expected);
  }
}

TEST_F(SettingsTest, CutsLongValuesAtACharacterBoundary) {
  // The double-byte character repeated in the last case.
  const std::string zhong = "\xD6\xD0";
  struct Case {
    std::string Value;
    std::size_t Kept;
  };
  // Values of up to 10239 bytes are kept whole; longer ones are cut to 10239 bytes.
  const Case cases[] = {
      {std::string(10239, 'a'), 10239},
      {std::string(10240, 'a'), 10239},
      {std::string(100000, 'a'), 10239},
      {[&] {  // 5120 double-byte characters: the cut falls inside the last but one
         std::string s;
         for (int i = 0; i < 5120; ++i) s += zhong;
         return s;
       }(),
       10238},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value.size());
    Settings s = LoadFrom(kFont + "\r\n" + kFontName + "=" + c.Value + "\r\n");
    EXPECT_EQ(s.FontName, c.Value.substr(0, c.Kept));
  }
}

// A file the program wrote, read and saved again without changes, comes back byte
// for byte: numbers keep their sign, the style word stays, nothing moves.
TEST_F(SettingsTest, SavesUnchangedSettingsAsTheyWereRead) {
  // Every key with a value other than its default where possible, including negative numbers, a
  // non-default code page and language, and a window place, laid out in the order the program
  // writes them with CRLF line ends.
  const std::string file =
      kPreview + "\r\n" + kAutoPreview + "=" + kOn + "\r\n" + kPreviewAll + "=" + kOff + "\r\n" +
      kPreviewCount + "=-3\r\n" + kColor + "\r\n" + kBackColor + "=255\r\n" + kTextColor +
      "=0\r\n" + kFont + "\r\n" + kFontName + "=" + kHeiti + "\r\n" + kFontSize + "=12\r\n" +
      kFontStyle + "=" + kBoldItalic + "\r\n" + kTags + "\r\n" + kLegacy + "=Big5\r\n" + kDisplay +
      "\r\n" + kLanguage + "=English\r\n" + kWindowX + "=-20\r\n" + kWindowY + "=30\r\n" +
      kWindowWidth + "=800\r\n" + kWindowHeight + "=500\r\n" + kMaximized + "=" + kOn + "\r\n" +
      kAdd + "\r\n" + kSubfolders + "=" + kOn + "\r\n" + kFolders + "=" + kOff + "\r\n";
  Settings s = LoadFrom(file);
  EXPECT_TRUE(s.IncludeSubfolders);
  EXPECT_EQ(s.Language, text::Language::English);
  EXPECT_EQ(s.WindowX, -20);
  EXPECT_EQ(s.WindowHeight, 500);
  EXPECT_TRUE(s.WindowMaximized);
  EXPECT_EQ(s.PreviewCount, -3);
  EXPECT_EQ(s.LegacyCodePage, text::LegacyCodePage::Big5);
  ASSERT_TRUE(settings::SaveSettings(s, path));
  // Equality with the input shows that both the values and the layout survive a load and a save.
  EXPECT_EQ(dir.Read("config.ini"), file);
}

TEST_F(SettingsTest, KeepsWhatItDoesNotKnow) {
  // A comment line, an unknown key, a blank line and an unknown section, all with LF line ends.
  // The unknown section holds a key with the same name as the preview count.
  const std::string before = "; written by hand\n" + kFont + "\n" + kFontSize +
                             "=9\nextra=1\n\n[other]\n" + kPreviewCount + "=77\n";
  dir.Write("config.ini", before);
  Settings s = Defaults();
  // The save runs over the existing file without loading it first.
  s.FontSize = 11;
  ASSERT_TRUE(settings::SaveSettings(s, path));
  // The existing font-size line is rewritten in place. The missing font keys are added at the end
  // of the font section, before its blank line. The key in [other] stays 77 instead of being taken
  // as the preview count. Sections the file lacked are appended after it in the default order,
  // with LF line ends as the file had.
  const std::string after = "; written by hand\n" + kFont + "\n" + kFontSize + "=11\nextra=1\n" +
                            kFontName + "=" + kSongti + "\n" + kFontStyle + "=" + kRegular +
                            "\n\n[other]\n" + kPreviewCount + "=77\n" + kPreview + "\n" +
                            kAutoPreview + "=" + kOff + "\n" + kPreviewAll + "=" + kOff + "\n" +
                            kPreviewCount + "=10\n" + kColor + "\n" + kBackColor + "=8429696\n" +
                            kTextColor + "=8388608\n" + kTags + "\n" + kLegacy + "=GBK\n" +
                            kDisplay + "\n" + kLanguage + "=" + kChinese + "\n" + kAdd + "\n" +
                            kSubfolders + "=" + kOff + "\n" + kFolders + "=" + kOff + "\n";
  EXPECT_EQ(dir.Read("config.ini"), after);
}

TEST_F(SettingsTest, LegacyCodePageValues) {
  struct Case {
    std::string Value;
    text::LegacyCodePage Read;
    std::string Written;
  };
  // Values are matched ignoring ASCII case and written back in the spelling shown; an unknown or
  // empty value reads as GBK.
  const Case cases[] = {
      {"GBK", text::LegacyCodePage::Gbk, "GBK"},
      {"Big5", text::LegacyCodePage::Big5, "Big5"},
      {"shift_jis", text::LegacyCodePage::ShiftJis, "Shift_JIS"},  // ASCII case ignored
      {"Windows-1252", text::LegacyCodePage::Western, "Windows-1252"},
      {"UTF-8", text::LegacyCodePage::Gbk, "GBK"},  // unknown: the default
      {"", text::LegacyCodePage::Gbk, "GBK"},
  };
  for (const Case& c : cases) {
    Settings s = LoadFrom(kTags + "\r\n" + kLegacy + "=" + c.Value + "\r\n");
    EXPECT_EQ(s.LegacyCodePage, c.Read) << c.Value;
    ASSERT_TRUE(settings::SaveSettings(s, path));
    // Uses find instead of equality, because the saved file holds every section, not just this
    // key.
    EXPECT_NE(dir.Read("config.ini").find(kLegacy + "=" + c.Written + "\r\n"), std::string::npos)
        << c.Value;
  }
}

TEST_F(SettingsTest, LanguageValues) {
  struct Case {
    std::string Value;
    text::Language Read;
    std::string Written;
  };
  // Matching ignores ASCII case; an unknown or empty value gives the default language, which is
  // saved under its own word.
  const Case cases[] = {
      {kChinese, text::Language::Chinese, kChinese},
      {"English", text::Language::English, "English"},
      {"english", text::Language::English, "English"},  // ASCII case ignored
      {"en", text::Language::Chinese, kChinese},        // unknown: the default
      {"", text::Language::Chinese, kChinese},
  };
  for (const Case& c : cases) {
    const std::string file = kDisplay + "\r\n" + kLanguage + "=" + c.Value + "\r\n";
    Settings s = LoadFrom(file);
    EXPECT_EQ(s.Language, c.Read) << c.Value;
    // LoadLanguage reads only the language, and it must agree with the full load for every case.
    EXPECT_EQ(settings::LoadLanguage(path), c.Read) << c.Value;
    ASSERT_TRUE(settings::SaveSettings(s, path));
    EXPECT_NE(dir.Read("config.ini").find(kLanguage + "=" + c.Written + "\r\n"), std::string::npos)
        << c.Value;
  }
  // A missing file gives the default language.
  EXPECT_EQ(settings::LoadLanguage(dir.Path() + "none.ini"), text::Language::Chinese);
}

// The window's place is kept only once a window had one; a size that cannot be a
// window's reads as none, so the window opens at its default size.
TEST_F(SettingsTest, WindowPlace) {
  Settings s = LoadFrom(kDisplay + "\r\n" + kWindowX + "=10\r\n" + kWindowY + "=20\r\n" +
                        kWindowWidth + "=700\r\n" + kWindowHeight + "=400\r\n");
  EXPECT_EQ(s.WindowX, 10);
  EXPECT_EQ(s.WindowY, 20);
  EXPECT_EQ(s.WindowWidth, 700);
  EXPECT_EQ(s.WindowHeight, 400);
  EXPECT_FALSE(s.WindowMaximized);
  // A width of zero, a negative width or a width that is not a number clears both width and
  // height, though the height of 400 was valid.
  for (const char* width : {"0", "-5", "abc"}) {
    Settings none = LoadFrom(kDisplay + "\r\n" + kWindowWidth + "=" + width + "\r\n" +
                             kWindowHeight + "=400\r\n");
    EXPECT_EQ(none.WindowWidth, 0) << width;
    EXPECT_EQ(none.WindowHeight, 0) << width;
  }
  // Emptied first, so the save starts from an empty file and writes only what the settings hold.
  dir.Write("config.ini", "");
  ASSERT_TRUE(settings::SaveSettings(Defaults(), path));
  // The defaults hold no window size, so no width key is written.
  EXPECT_EQ(dir.Read("config.ini").find(kWindowWidth), std::string::npos);
}

TEST_F(SettingsTest, ReadsJunkWithoutHarm) {
  // The fixed seed makes the junk the same on every run.
  std::mt19937 random(11);
  std::string junk(20000, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  Settings expected = Defaults();
  expected.PreviewCount = 7;
  // Junk before a valid section does not stop the later lines being read: the count after it still
  // comes out as 7, even with no line end on the last line.
  EXPECT_EQ(LoadFrom(junk + "\r\n" + kPreview + "\r\n" + kPreviewCount + "=7"), expected);
}

TEST_F(SettingsTest, AFailedSaveIsQuietAndLeavesTheOldFile) {
  dir.Write("plain");
  // A plain file in the directory's place makes the save fail, and so does an empty path.
  EXPECT_FALSE(settings::SaveSettings(Defaults(), dir.Path() + "plain/config.ini"));
  EXPECT_FALSE(settings::SaveSettings(Defaults(), ""));

  std::filesystem::create_directory(dir.Path() + "folder.ini");
  EXPECT_FALSE(settings::SaveSettings(Defaults(), dir.Path() + "folder.ini"));
  // The directory standing where the file should be is not removed or replaced.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "folder.ini"));

  // A full disk: files may not grow past a few bytes while saving.
  dir.Write("config.ini", "old");
  // The default file is longer than 16 bytes, so this save cannot finish.
  EXPECT_FALSE(WithFileSizeLimit(16, [&] { return settings::SaveSettings(Defaults(), path); }));
  // The old bytes survive, so a save that cannot finish leaves config.ini as it was.
  EXPECT_EQ(dir.Read("config.ini"), "old");
}

}  // namespace
