// Chains (--then) and presets (--save-preset, --preset) end to end: a chain renames
// as its steps run one after the other would, in one run that one undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

// Four names that mix spaces, upper-case extensions, Hangul, CJK and a four-byte emoji, so each
// step of the chain changes something in three of them; plain.txt has no space and no capital, so
// both steps leave it as it is.
const char* const kNames[] = {"My Song.MP3", "한국 노래.TXT", "中文 文件 😀.Jpg", "plain.txt"};
// Applied in this order, the two steps turn "My Song.MP3" first into "My_Song.MP3" and then into
// "my_song.mp3"; the preview and the by-hand runs below expect exactly that.
const std::string kFirst = "--rule replace --find ' ' --replace _";
const std::string kSecond = "--rule case --name lower --ext lower";

// A set, so the comparison does not depend on the order the directory yields its entries; hidden
// state directories such as .state are listed too.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Each file holds its own old name as content, so reading a renamed file shows which original
// ended up under the new name.
void Fill(const TempDir& dir) {
  for (const char* name : kNames) dir.Write(name, name);
}

// corvane-cli copied into a directory called bin, so that it keeps its settings in
// $XDG_CONFIG_HOME/corvane/ as an installed copy does, not beside the build's.
class PresetCli : public ::testing::Test {
 protected:
  // copy_file does not create parent directories, so bin is made first.
  void SetUp() override {
    std::filesystem::create_directories(home_.Path() + "bin");
    std::filesystem::copy_file(CORVANE_CLI, Program());
  }
  std::string Program() const { return home_.Path() + "bin/corvane-cli"; }
  std::string PresetDir() const { return home_.Path() + "config/corvane/presets/"; }
  // Both the settings (presets) and the state (journals) are pointed into the temporary home, so
  // what one test saves is seen only by later calls of that same test.
  Result Run(const std::string& args) const {
    return ProgramWithEnv(Quote(Program()),
                          "XDG_CONFIG_HOME=" + Quote(home_.Path() + "config") +
                              " XDG_STATE_HOME=" + Quote(home_.Path() + "state"),
                          args);
  }

  TempDir home_;
};

// The chain is checked against the same two steps run one after the other on a second copy of the
// files; each by-hand run has its own state directory, so the two never share a journal.
TEST(ChainCliTest, TwoStepsRenameAsTheStepsRunByHandAndOneUndoTakesThemBack) {
  TempDir chained, byHand;
  Fill(chained);
  Fill(byHand);
  const std::string state = "XDG_STATE_HOME=" + Quote(chained.Path() + ".state");
  Result preview = Cli(kFirst + " --then " + kSecond + " " + Quote(chained.Path()));
  EXPECT_EQ(preview.Status, 0) << preview.Err;
  EXPECT_EQ(preview.Out,
            "My Song.MP3\tmy_song.mp3\nplain.txt\tplain.txt\n"
            "한국 노래.TXT\t한국_노래.txt\n中文 文件 😀.Jpg\t中文_文件_😀.jpg\n");
  // Four entries and no .state: the preview ran without XDG_STATE_HOME pointing into the directory
  // and renamed nothing.
  ASSERT_EQ(Listing(chained.Path()).size(), 4u) << "a preview touches nothing";

  // The files are named one by one rather than by their directory, so the .state directory that
  // the run creates here is never an entry of the run.
  Result run = CliWithEnv(state, "--run " + kFirst + " --then " + kSecond + " " +
                                     Quote(chained.Path() + "My Song.MP3") + " " +
                                     Quote(chained.Path() + "한국 노래.TXT") + " " +
                                     Quote(chained.Path() + "中文 文件 😀.Jpg") + " " +
                                     Quote(chained.Path() + "plain.txt"));
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(CliWithEnv("XDG_STATE_HOME=" + Quote(byHand.Path() + ".s1"),
                       "--run " + kFirst + " " + Quote(byHand.Path()))
                .Status,
            0);
  EXPECT_EQ(CliWithEnv("XDG_STATE_HOME=" + Quote(byHand.Path() + ".s2"),
                       "--run " + kSecond + " " + Quote(byHand.Path()))
                .Status,
            0);
  // .state stays in the renamed directory beside the four new names; the by-hand directory holds
  // its two state directories instead.
  std::set<std::string> expected = {".state", "my_song.mp3", "plain.txt", "한국_노래.txt",
                                    "中文_文件_😀.jpg"};
  EXPECT_EQ(Listing(chained.Path()), expected);
  expected.erase(".state");
  expected.insert({".s1", ".s2"});
  EXPECT_EQ(Listing(byHand.Path()), expected);
  EXPECT_EQ(chained.Read("中文_文件_😀.jpg"), "中文 文件 😀.Jpg") << "the file moved, not a copy";

  // The same XDG_STATE_HOME leads undo to the chain's journal; one undo restoring all four names
  // shows the two steps were recorded as a single run.
  Result undo = CliWithEnv(state, "undo");
  EXPECT_EQ(undo.Status, 0) << undo.Err;
  std::set<std::string> original(std::begin(kNames), std::end(kNames));
  original.insert(".state");
  EXPECT_EQ(Listing(chained.Path()), original);
}

// A case with an empty error must succeed with exactly that output; otherwise the exit status must
// be 2 and standard error must begin with the error.
TEST(ChainCliTest, EachStepHasItsOwnRuleAndOptions) {
  TempDir dir;
  dir.Write("a b.txt");
  struct Case {
    std::string args;
    std::string expected;  // standard output, or the start of the error when empty
    std::string error;
  } cases[] = {
      // --ext-text belongs to both rules and means each step's own.
      {"--rule general --text 'b b' --scope both --ext-text t --then --rule insert "
       "--name-text 😀 --name-pos end --ext-text x --ext-pos end",
       "a b.txt\tb b0😀.tx\n", ""},
      // The default rule of a step without --rule is the general rule.
      {"--rule case --name upper --then --prefix p", "a b.txt\tp0.TXT\n", ""},
      {"--rule case --then --find x", "", "corvane-cli: --find does not belong to --rule general"},
      {"--find x --then --rule replace", "",
       "corvane-cli: --find does not belong to --rule general"},
      {"--rule replace --find '(' --regex --then --rule case", "", "corvane-cli: "},
      {"--rule date --per-day --then --rule case", "", "corvane-cli: --per-day needs --counter"},
  };
  for (const Case& c : cases) {
    Result r = Cli(c.args + " " + Quote(dir.Path() + "a b.txt"));
    if (c.error.empty()) {
      EXPECT_EQ(r.Status, 0) << c.args << r.Err;
      EXPECT_EQ(r.Out, c.expected) << c.args;
    } else {
      EXPECT_EQ(r.Status, 2) << c.args;
      // rfind with position 0 finds the text only at the very start, so this checks a prefix.
      EXPECT_EQ(r.Err.rfind(c.error, 0), 0u) << c.args << r.Err;
    }
  }
}

// Saving prints nothing on standard output and stores the chain as "<name>.preset" in the presets
// directory; the preset's preview must then equal that of the chain typed out.
TEST_F(PresetCli, ASavedChainNamesAsTheChainItself) {
  TempDir dir;
  Fill(dir);
  Result save = Run(kFirst + " --then " + kSecond + " --save-preset " + Quote("下划线 🎵"));
  EXPECT_EQ(save.Status, 0) << save.Err;
  EXPECT_EQ(save.Out, "");
  EXPECT_TRUE(std::filesystem::exists(PresetDir() + "下划线 🎵.preset"));
  Result chained = Run(kFirst + " --then " + kSecond + " " + Quote(dir.Path()));
  Result preset = Run("--preset " + Quote("下划线 🎵") + " " + Quote(dir.Path()));
  EXPECT_EQ(preset.Status, 0) << preset.Err;
  EXPECT_EQ(preset.Out, chained.Out);
  EXPECT_NE(preset.Out.find("中文 文件 😀.Jpg\t中文_文件_😀.jpg\n"), std::string::npos);

  // One rule is saved as a preset of one step.
  EXPECT_EQ(Run(kSecond + " --save-preset one").Status, 0);
  EXPECT_EQ(Run("--preset one " + Quote(dir.Path())).Out,
            Run(kSecond + " " + Quote(dir.Path())).Out);
}

TEST_F(PresetCli, AMissingOrBrokenPresetIsBadUsage) {
  TempDir dir;
  dir.Write("a.txt");
  std::filesystem::create_directories(PresetDir());
  std::ofstream(PresetDir() + "坏.preset")
      << "[preset]\nname = \"坏\"\n[step]\nrule = case\nname = loud\n";
  struct Case {
    std::string args, error;
  } cases[] = {
      {"--preset nothing", "corvane-cli: no preset called nothing\n"},
      {"--preset 坏", "corvane-cli: 预设文件第 5 行：name 的值无效\n"},
      {"--lang en --preset 坏", "corvane-cli: Preset file, line 5: bad value for name\n"},
      {"--preset 坏 --rule case", "corvane-cli: --preset takes the place of --rule"},
      {"--preset 坏 --then", "corvane-cli: --preset takes the place of --rule"},
      {"--preset 坏 --save-preset x", "corvane-cli: --preset and --save-preset together"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args + " " + Quote(dir.Path()));
    EXPECT_EQ(r.Status, 2) << c.args;
    EXPECT_EQ(r.Out, "") << c.args;
    EXPECT_EQ(r.Err.rfind(c.error, 0), 0u) << c.args << "\n" << r.Err;
  }
  EXPECT_TRUE(dir.Exists("a.txt"));
}

}  // namespace
