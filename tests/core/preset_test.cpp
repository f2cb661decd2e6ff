// Presets as text and as files: what is saved is what comes back, a broken file says
// where it is broken, and no change of the store loses a preset.
#include "core/preset.h"

#include <gtest/gtest.h>

#include "core/preset_store.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

// Converts a UTF-8 literal to the internal text that preset fields hold.
std::string Internal(const std::string& utf8) {
  return text::Literal(utf8);
}

// One step of each rule, every field away from its default.
core::Preset EveryRule() {
  core::Preset preset;
  preset.Name = Internal("全部 \"规则\" 😀 한");
  // Returns the rule of the step just added. Each reference it returns is used before the next
  // call, since emplace_back may reallocate Steps and leave an earlier reference dangling.
  auto add = [&preset](core::RuleTab tab) -> core::RuleInputs& {
    core::ChainStep& step = preset.Steps.emplace_back();
    step.Rule.Tab = tab;
    return step.Rule;
  };
  core::RuleInputs& general = add(core::RuleTab::General);
  // Numeric-looking fields are text: "-2", "1.9" and "abc" must come back exactly as written.
  general.General = {
      core::Scope::Both, Internal("前"), "a\\b", "3", " ", "x", "y", "-2", "z", "1.9", "abc"};
  core::RuleInputs& replace = add(core::RuleTab::Replace);
  replace.Replace = {Internal(" (\\d+) 😀"), Internal("$1_한"), true, core::Scope::Extension, true};
  core::RuleInputs& insert = add(core::RuleTab::Insert);
  insert.Insert = {Internal("中"),           "e", core::InsertWhere::AtEnd, "7",
                   core::InsertWhere::AtEnd, ""};
  core::RuleInputs& letters = add(core::RuleTab::Case);
  letters.Case = {core::LetterCase::FirstLower, core::LetterCase::FirstUpper};
  core::RuleInputs& mp3 = add(core::RuleTab::Mp3);
  mp3.Mp3 = {"#1 - #2", true};
  core::RuleInputs& date = add(core::RuleTab::Date);
  date.Date.Pattern = "IMG_yyyyMMdd";
  date.Date.Sources = {false, true, false, true};
  date.Date.Counter = true;
  date.Date.CounterDigits = "4";
  date.Date.PerDay = true;
  date.Date.Pair = true;
  core::RuleInputs& chinese = add(core::RuleTab::Chinese);
  chinese.Chinese.Kind = core::ChineseKind::Pinyin;
  chinese.Chinese.Conversion = core::ScriptConversion::TW2SP;
  chinese.Chinese.Pinyin = {core::PinyinStyle::Numbers, core::PinyinCase::Title, "-", true};
  chinese.Chinese.Scope = core::Scope::Both;
  preset.Steps[3].On = false;
  return preset;
}

// Besides checking each field, the test writes the read-back preset again and expects the same
// text, so no field is dropped or reformatted between saves.
TEST(PresetTest, EveryFieldOfEveryRuleComesBack) {
  const core::Preset saved = EveryRule();
  std::optional<std::string> text = core::PresetText(saved);
  ASSERT_TRUE(text);
  // ReadPreset returns either the preset or an error naming the fault, the line and the key.
  std::variant<core::Preset, core::PresetError> read = core::ReadPreset(*text);
  ASSERT_TRUE(std::holds_alternative<core::Preset>(read)) << *text;
  const core::Preset& back = std::get<core::Preset>(read);
  EXPECT_EQ(back.Name, saved.Name);
  ASSERT_EQ(back.Steps.size(), saved.Steps.size());
  for (std::size_t i = 0; i < saved.Steps.size(); ++i) {
    EXPECT_EQ(back.Steps[i].Rule.Tab, saved.Steps[i].Rule.Tab) << i;
    EXPECT_EQ(back.Steps[i].On, saved.Steps[i].On) << i;
  }
  const core::GeneralRuleInput& general = back.Steps[0].Rule.General;
  EXPECT_EQ(general.Scope, core::Scope::Both);
  EXPECT_EQ(general.NamePrefix, Internal("前"));
  EXPECT_EQ(general.NameText, "a\\b");
  EXPECT_EQ(general.NameSuffix, " ");
  EXPECT_EQ(general.ExtDigits, "-2");
  EXPECT_EQ(general.Start, "1.9");
  EXPECT_EQ(general.Step, "abc");
  const core::ReplaceRuleInput& replace = back.Steps[1].Rule.Replace;
  EXPECT_EQ(replace.FindText, Internal(" (\\d+) 😀"));
  EXPECT_EQ(replace.ReplaceText, Internal("$1_한"));
  EXPECT_TRUE(replace.CaseSensitive && replace.Regex);
  EXPECT_EQ(replace.Scope, core::Scope::Extension);
  const core::InsertRuleInput& insert = back.Steps[2].Rule.Insert;
  EXPECT_EQ(insert.NameInsertText, Internal("中"));
  EXPECT_EQ(insert.ExtWhere, core::InsertWhere::AtEnd);
  EXPECT_EQ(insert.NamePosition, "7");
  EXPECT_EQ(insert.ExtPosition, "");
  EXPECT_EQ(back.Steps[3].Rule.Case.ExtCase, core::LetterCase::FirstUpper);
  EXPECT_TRUE(back.Steps[4].Rule.Mp3.PreferV1);
  const core::DateRuleInput& date = back.Steps[5].Rule.Date;
  EXPECT_EQ(date.Pattern, "IMG_yyyyMMdd");
  EXPECT_TRUE(!date.Sources.Exif && date.Sources.Video && !date.Sources.FileName &&
              date.Sources.Modified);
  EXPECT_TRUE(date.Counter && date.PerDay && date.Pair);
  EXPECT_EQ(date.CounterDigits, "4");
  const core::ChineseRuleInput& chinese = back.Steps[6].Rule.Chinese;
  EXPECT_EQ(chinese.Kind, core::ChineseKind::Pinyin);
  EXPECT_EQ(chinese.Conversion, core::ScriptConversion::TW2SP);
  EXPECT_EQ(chinese.Pinyin.Style, core::PinyinStyle::Numbers);
  EXPECT_EQ(chinese.Pinyin.Case, core::PinyinCase::Title);
  EXPECT_EQ(chinese.Pinyin.Separator, "-");
  EXPECT_TRUE(chinese.Pinyin.WordsOnly);
  // Written again, it is the same text: nothing is lost on a second save.
  EXPECT_EQ(core::PresetText(back), text);
}

// The reader accepts a BOM, CRLF line ends, ';' and '#' comment lines, blank lines, spaces around
// key and value, and a bare word for an enumerated value.
TEST(PresetTest, AHandWrittenFileWithCommentsReads) {
  std::variant<core::Preset, core::PresetError> read = core::ReadPreset(
      "\xEF\xBB\xBF; made by hand\r\n[preset]\r\nname=\"小写 😀\"\r\n\r\n# the one step\r\n"
      "[step]\r\n  rule = case  \r\nname = lower\r\n");
  ASSERT_TRUE(std::holds_alternative<core::Preset>(read));
  const core::Preset& preset = std::get<core::Preset>(read);
  EXPECT_EQ(preset.Name, Internal("小写 😀"));
  ASSERT_EQ(preset.Steps.size(), 1u);
  EXPECT_EQ(preset.Steps[0].Rule.Case.NameCase, core::LetterCase::AllLower);
  // What the file leaves out keeps the rule's default.
  EXPECT_EQ(preset.Steps[0].Rule.Case.ExtCase, core::LetterCase::AllUpper);
}

TEST(PresetTest, ABrokenFileSaysWhereAndWhy) {
  using core::PresetFault;
  const std::string head = "[preset]\nname = \"p\"\n[step]\n";
  struct Case {
    std::string text;
    PresetFault fault;
    int line;
    std::string key;
  } cases[] = {
      {head + "rule = case\nname = loud\n", PresetFault::BadValue, 5, "name"},
      {head + "rule = replace\nfind = \"(\n", PresetFault::BadValue, 5, "find"},
      {head + "rule = replace\nfind = bare\n", PresetFault::BadValue, 5, "find"},
      {head + "rule = replace\nfind = \"a\" b\n", PresetFault::BadValue, 5, "find"},
      {head + "rule = case\nfind = \"a\"\n", PresetFault::UnknownKey, 5, "find"},
      {head + "rule = 中文\n", PresetFault::BadValue, 4, "rule"},
      {head + "rule = case\nrule = mp3\n", PresetFault::BadValue, 5, "rule"},
      {head + "name = lower\nrule = case\n", PresetFault::NoRule, 4, "name"},
      {head + "[step]\nrule = case\n", PresetFault::NoRule, 3, ""},
      {head, PresetFault::NoRule, 3, ""},
      {head + "rule = case\non = maybe\n", PresetFault::BadValue, 5, "on"},
      {head + "rule = date\nsource = exif,gps\n", PresetFault::BadValue, 5, "source"},
      {head + "rule = case\njust words\n", PresetFault::BadLine, 5, ""},
      {"name = \"p\"\n", PresetFault::BadLine, 1, ""},
      {"[preset]\nname = \"p\"\n[steps]\n", PresetFault::UnknownSection, 3, "[steps]"},
      {"[preset]\ncolour = \"红\"\n", PresetFault::UnknownKey, 2, "colour"},
      {"[preset]\nname = 이름😀\n", PresetFault::BadValue, 2, "name"},
      {head + "rule = \"case\"\n", PresetFault::BadValue, 4, "rule"},
      {head + "rule = case\non = \"yes\"\n", PresetFault::BadValue, 5, "on"},
      {"[preset]\nname = \"\"\n[step]\nrule = case\n", PresetFault::NoName, 0, ""},
      {"[step]\nrule = case\n", PresetFault::NoName, 0, ""},
      {"[preset]\nname = \"p\"\n", PresetFault::NoSteps, 0, ""},
      {"[preset]\nname = \"\xB0\xA1\"\n", PresetFault::NotText, 0, ""},
  };
  for (const Case& c : cases) {
    std::variant<core::Preset, core::PresetError> read = core::ReadPreset(c.text);
    const core::PresetError* error = std::get_if<core::PresetError>(&read);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->Fault, c.fault) << c.text;
    EXPECT_EQ(error->Line, c.line) << c.text;
    EXPECT_EQ(error->Key, c.key) << c.text;
  }
}

// A one-step preset that lower-cases the name, saved under the given UTF-8 name.
core::Preset Lower(const std::string& name) {
  core::Preset preset;
  preset.Name = Internal(name);
  preset.Steps.emplace_back().Rule.Tab = core::RuleTab::Case;
  preset.Steps[0].Rule.Case.NameCase = core::LetterCase::AllLower;
  return preset;
}

// The store's listed names, in its order, as UTF-8.
std::vector<std::string> NamesIn(const core::PresetStore& store) {
  std::vector<std::string> names;
  for (const core::PresetStore::Listed& listed : store.List()) {
    names.push_back(text::ToUtf8Lossy(listed.Name));
  }
  return names;
}

// The store's directory does not exist until the first save, and List reports nothing before then.
// The listing puts "한글 9" before "한글 10", so numbers in names are not compared character by
// character. A '/' and a leading '.' are written into file names as %2F and %2E.
TEST(PresetStoreTest, SaveListLoadRenameRemove) {
  TempDir dir;
  core::PresetStore store(dir.Path() + "presets/");
  EXPECT_TRUE(store.List().empty()) << "no directory yet";
  // Names that are no file names as they stand: a slash, a leading dot, a percent sign.
  for (const char* name : {"小写 😀", "a/b", ".hidden", "100%", "한글 10", "한글 9"}) {
    EXPECT_TRUE(store.Save(Lower(name))) << name;
  }
  EXPECT_EQ(NamesIn(store),
            (std::vector<std::string>{".hidden", "100%", "a/b", "한글 9", "한글 10", "小写 😀"}));
  EXPECT_TRUE(dir.Exists("presets/%2Ehidden.preset"));
  EXPECT_TRUE(dir.Exists("presets/a%2Fb.preset"));
  std::variant<core::Preset, core::PresetError> loaded = store.Load(Internal("a/b"));
  ASSERT_TRUE(std::holds_alternative<core::Preset>(loaded));
  EXPECT_EQ(std::get<core::Preset>(loaded).Steps[0].Rule.Tab, core::RuleTab::Case);

  // Saving under a name that is taken replaces that preset, and only it.
  core::Preset other = Lower("a/b");
  other.Steps[0].Rule.Tab = core::RuleTab::Insert;
  EXPECT_TRUE(store.Save(other));
  EXPECT_EQ(std::get<core::Preset>(store.Load(Internal("a/b"))).Steps[0].Rule.Tab,
            core::RuleTab::Insert);
  EXPECT_EQ(store.List().size(), 6u);

  // A rename onto a taken name changes nothing.
  EXPECT_FALSE(store.Rename(Internal("a/b"), Internal("小写 😀")));
  EXPECT_EQ(std::get<core::Preset>(store.Load(Internal("a/b"))).Steps[0].Rule.Tab,
            core::RuleTab::Insert);
  // A successful rename also removes the old file, not just the listed name.
  EXPECT_TRUE(store.Rename(Internal("a/b"), Internal("插入 🎵")));
  EXPECT_FALSE(store.Contains(Internal("a/b")));
  EXPECT_FALSE(dir.Exists("presets/a%2Fb.preset"));
  EXPECT_EQ(std::get<core::Preset>(store.Load(Internal("插入 🎵"))).Steps[0].Rule.Tab,
            core::RuleTab::Insert);
  // A name too long for a file: the rename fails and the preset stays as it was.
  EXPECT_FALSE(store.Rename(Internal("插入 🎵"), std::string(300, 'x')));
  EXPECT_TRUE(store.Contains(Internal("插入 🎵")));

  // A second remove of the same name fails, as nothing is left to remove.
  EXPECT_TRUE(store.Remove(Internal("100%")));
  EXPECT_FALSE(store.Remove(Internal("100%")));
  EXPECT_FALSE(store.Contains(Internal("100%")));
}

// Only .preset files are listed, so notes.txt is left out. The broken file is listed under the
// name taken from its file name, "坏 😀", rather than the "坏" inside it. It carries the line of its
// fault, 5, where "loud" is not a letter case.
TEST(PresetStoreTest, ABrokenFileIsListedWithItsFaultAndTheOthersStillLoad) {
  TempDir dir;
  core::PresetStore store(dir.Path());
  ASSERT_TRUE(store.Save(Lower("好")));
  dir.Write("坏 😀.preset", "[preset]\nname = \"坏\"\n[step]\nrule = case\nname = loud\n");
  dir.Write("notes.txt", "not a preset");
  std::vector<core::PresetStore::Listed> listed = store.List();
  ASSERT_EQ(listed.size(), 2u);
  // 好 sorts before 坏 (hao, huai).
  EXPECT_EQ(listed[0].Name, Internal("好"));
  EXPECT_FALSE(listed[0].Error);
  EXPECT_EQ(listed[1].Name, Internal("坏 😀"));
  ASSERT_TRUE(listed[1].Error);
  EXPECT_EQ(listed[1].Error->Line, 5);
  EXPECT_TRUE(std::holds_alternative<core::PresetError>(store.Load(Internal("坏 😀"))));
  EXPECT_TRUE(std::holds_alternative<core::Preset>(store.Load(Internal("好"))));
}

// The exported file is compared by its written text, which covers every field EveryRule sets. The
// path is turned into internal text with FromUtf8, which must succeed here.
TEST(PresetStoreTest, ExportAndImportCarryThePresetWhole) {
  TempDir dir;
  const core::Preset saved = EveryRule();
  const std::string path = text::FromUtf8(dir.Path() + "导出 😀.preset").value();
  ASSERT_TRUE(core::WritePresetFile(path, saved));
  std::variant<core::Preset, core::PresetError> read = core::ReadPresetFile(path);
  ASSERT_TRUE(std::holds_alternative<core::Preset>(read));
  EXPECT_EQ(core::PresetText(std::get<core::Preset>(read)), core::PresetText(saved));
  // A path with no file behind it reads as Unreadable.
  EXPECT_EQ(std::get<core::PresetError>(core::ReadPresetFile(path + "x")).Fault,
            core::PresetFault::Unreadable);
  // Without a directory nothing is saved, and nothing written elsewhere.
  core::PresetStore nowhere("");
  EXPECT_FALSE(nowhere.Save(saved));
}

}  // namespace
