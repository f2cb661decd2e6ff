// End-to-end tests of corvane-cli on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

// Files given as arguments are numbered in the order given: --digits 3 --start 1 makes 001 and
// 002, and the extension is kept because the general rule changes only the name by default.
TEST(CliTest, PreviewsGeneralRuleForFilesInTheirOrder) {
  TempDir dir;
  dir.Write("a.jpg");
  dir.Write("b.jpg");
  Result r = Cli("--prefix IMG_ --digits 3 --start 1 " + Quote(dir.Path() + "a.jpg") + " " +
                 Quote(dir.Path() + "b.jpg"));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "a.jpg\tIMG_001.jpg\nb.jpg\tIMG_002.jpg\n");
  EXPECT_TRUE(dir.Exists("a.jpg")) << "a preview touches nothing";
}

// Odd values are read leniently rather than refused: a start of 1.9 counts as 1, -3 padded to
// three digits becomes "0-3", and a start of "abc" with empty digits gives plain 0.
TEST(CliTest, OptionValuesReadAsTheBoxesDo) {
  TempDir dir;
  dir.Write("x.txt");
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"--start 1.9", "x.txt\t1.txt\n"},
      {"--start -3 --digits 3", "x.txt\t0-3.txt\n"},
      {"--start abc --digits ''", "x.txt\t0.txt\n"},
      {"--scope ext --ext-text bak", "x.txt\tx.bak\n"},
      {"--scope both --text " + Quote("中文") + " --ext-prefix e --ext-digits 2",
       "x.txt\t中文0.e00\n"},
      {"--rule replace --find x --replace " + Quote("文"), "x.txt\t文.txt\n"},
      {"--rule insert --name-text X --name-pos end", "x.txt\txX.txt\n"},
      {"--rule insert --ext-text Y --ext-pos ''", "x.txt\txY.txt\n"},
      {"--rule case --name upper --ext first-upper", "x.txt\tX.Txt\n"},
  };
  for (const auto& c : cases) {
    Result r = Cli(c.args + " " + Quote(dir.Path() + "x.txt"));
    EXPECT_EQ(r.Status, 0) << c.args;
    EXPECT_EQ(r.Out, c.expected) << c.args;
  }
}

// Replace with no --replace removes every match (banana becomes bnn); insert at position 3 puts
// the text before the third character (abXc); first-upper skips the leading "01 - " and raises the
// first letter.
TEST(CliTest, ExamplesOfTheOtherRules) {
  TempDir dir;
  dir.Write("banana.txt");
  dir.Write("abc.txt");
  dir.Write("01 - song.MP3");
  EXPECT_EQ(Cli("--rule replace --find a " + Quote(dir.Path() + "banana.txt")).Out,
            "banana.txt\tbnn.txt\n");
  EXPECT_EQ(Cli("--rule insert --name-text X --name-pos 3 " + Quote(dir.Path() + "abc.txt")).Out,
            "abc.txt\tabXc.txt\n");
  EXPECT_EQ(
      Cli("--rule case --name first-upper --ext lower " + Quote(dir.Path() + "01 - song.MP3")).Out,
      "01 - song.MP3\t01 - Song.mp3\n");
}

// The second case leaves out --convert and gets the same output, so s2t is the default; title case
// capitalises each word (Chongqing, Yinhang), not each syllable.
TEST(CliTest, ChineseRuleConvertsAndReadsPinyin) {
  TempDir dir;
  dir.Write("后来的头发.mp3");
  dir.Write("重庆银行.txt");
  std::string song = Quote(dir.Path() + "后来的头发.mp3");
  std::string bank = Quote(dir.Path() + "重庆银行.txt");
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"--rule chinese --convert s2t " + song, "后来的头发.mp3\t後來的頭髮.mp3\n"},
      {"--rule chinese " + song, "后来的头发.mp3\t後來的頭髮.mp3\n"},
      {"--rule chinese --pinyin plain --sep '' " + bank, "重庆银行.txt\tchongqingyinhang.txt\n"},
      {"--rule chinese --pinyin plain --sep '' --case title " + bank,
       "重庆银行.txt\tChongqingYinhang.txt\n"},
      {"--rule chinese --pinyin marks --sep _ --sep-words " + bank,
       "重庆银行.txt\tchóngqìng_yínháng.txt\n"},
      {"--rule chinese --pinyin initials --case upper --scope both " + bank,
       "重庆银行.txt\tCQYH.txt\n"},
  };
  for (const auto& c : cases) {
    Result r = Cli(c.args);
    EXPECT_EQ(r.Status, 0) << c.args << r.Err;
    EXPECT_EQ(r.Out, c.expected) << c.args;
  }
  // The run must actually rename the file to the converted name and leave no file under the old
  // one.
  Result run = Cli("--run --rule chinese --convert s2t " + song);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(dir.Exists("後來的頭髮.mp3"));
  EXPECT_FALSE(dir.Exists("后来的头发.mp3"));
}

// An ID3v1 tag is the last 128 bytes of the file: "TAG", then a 30-byte title at offset 3 and the
// artist at offset 33, so the pattern '#1 - #2' gives "Band - Song".
TEST(CliTest, Mp3RuleNamesFromTags) {
  TempDir dir;
  // An ID3v1 block alone: title "Song", artist "Band".
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, 4, "Song");
  block.replace(33, 4, "Band");
  dir.Write("x.mp3", std::string(200, '\xFF') + block);
  dir.Write("y.txt");
  Result r = Cli("--rule mp3 --pattern '#1 - #2' " + Quote(dir.Path() + "x.mp3") + " " +
                 Quote(dir.Path() + "y.txt"));
  // A file the rule gives no name would fail in the run, so the preview marks it.
  EXPECT_EQ(r.Status, 1);
  // y.txt has no tag, so the rule gives it no name; the preview marks it 名称无效 and exits 1.
  EXPECT_EQ(r.Out, "x.mp3\tBand - Song.mp3\ny.txt\t\t名称无效\n");
  // The run renames x.mp3, leaves y.txt as it is and still exits 1 because one file failed.
  Result run = Cli("--run --rule mp3 --pattern '#1 - #2' " + Quote(dir.Path() + "x.mp3") + " " +
                   Quote(dir.Path() + "y.txt"));
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(dir.Exists("Band - Song.mp3"));
  EXPECT_TRUE(dir.Exists("y.txt"));
}

// --legacy names the code page of old tag text; GBK when it is not given.
TEST(CliTest, Mp3RuleReadsOldTagsInTheLegacyCodePage) {
  TempDir dir;
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, 12, "Caf\xE9 del Mar");
  block.replace(33, 4, "\xB4\xB8\xA4\xD1");  // 晴天 in Big5
  dir.Write("x.mp3", std::string(200, '\xFF') + block);
  const std::string file = " " + Quote(dir.Path() + "x.mp3");
  Result r = Cli("--rule mp3 --pattern '#2' --legacy western" + file);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "x.mp3\tCafé del Mar.mp3\n");
  r = Cli("--rule mp3 --legacy big5 --pattern '#1'" + file);
  EXPECT_EQ(r.Out, "x.mp3\t晴天.mp3\n");
  // Without --legacy the same artist bytes are read as GBK and give other characters, which shows
  // GBK is the default.
  r = Cli("--rule mp3 --pattern '#1'" + file);
  EXPECT_EQ(r.Out, "x.mp3\t锤ぱ.mp3\n");  // the same bytes as GBK
  // An unknown code page name, and --legacy without the mp3 rule, are both bad usage.
  for (const std::string& args : {"--rule mp3 --legacy latin1" + file, "--legacy big5" + file}) {
    r = Cli(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_NE(r.Err.find("--legacy"), std::string::npos) << args;
  }
}

// Only files directly in the directory are added, hidden ones included; neither sub nor the files
// inside it appear.
TEST(CliTest, DirectoryAddsTheFilesDirectlyInIt) {
  TempDir dir;
  dir.Write(".hidden");
  ASSERT_EQ(system(("mkdir " + Quote(dir.Path() + "sub")).c_str()), 0);
  dir.Write("sub/inner.txt");
  Result r = Cli("--text n " + Quote(dir.Path()));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, ".hidden\tn0.hidden\n");
}

TEST(CliTest, BadUsageDoesNothingAndExitsTwo) {
  TempDir dir;
  dir.Write("a.txt");
  std::string file = " " + Quote(dir.Path() + "a.txt");
  // Every case must exit 2 with empty standard output, an error starting "corvane-cli: " and the
  // help hint, and must leave a.txt untouched; "--prefix" lacks its value and "--run" has no
  // files.
  for (const std::string& args : std::vector<std::string>{
           "--bogus" + file, "--scope sideways" + file, "--rule magic" + file,
           std::string("--prefix"), std::string("--run"),
           // An option of another rule than the chosen one.
           "--run --rule case --name lower --prefix ZZ" + file,
           "--run --rule replace --start 3" + file, "--run --rule insert --scope both" + file,
           "--run --pattern '#1'" + file,
           // Numbers beyond what the window's boxes hold.
           "--run --digits 2000000000" + file, "--run --digits 256" + file,
           "--run --start 100000000" + file, "--run --rule insert --name-pos 999" + file,
           // Chinese: one kind at a time, and only the choices there are.
           "--run --rule chinese --convert s2t --pinyin plain" + file,
           "--run --rule chinese --pinyin plain --convert s2t" + file,
           "--run --rule chinese --convert s2x" + file, "--run --rule chinese --pinyin ipa" + file,
           "--run --rule chinese --case title-ish" + file, "--run --sep -" + file}) {
    Result r = Cli(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_EQ(r.Out, "") << args;
    EXPECT_EQ(r.Err.rfind("corvane-cli: ", 0), 0u) << args << r.Err;
    EXPECT_NE(r.Err.find("Try 'corvane-cli --help'."), std::string::npos) << args;
  }
  EXPECT_TRUE(dir.Exists("a.txt"));
  Result help = Cli("--help");
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("Usage: corvane-cli"), std::string::npos);
  // The build directory is writable, so the settings stay beside the programs.
  std::string buildDir = std::filesystem::path(CORVANE_CLI).parent_path().string() + "/";
  EXPECT_NE(help.Out.find("\nSettings: " + buildDir + " (config.ini, dir.txt)\n"),
            std::string::npos)
      << help.Out;
  // undo and recover are told there too, so their --help shows the same text.
  for (const char* args : {"undo --help", "recover -h"}) {
    Result journalHelp = Cli(args);
    EXPECT_EQ(journalHelp.Status, 0) << args;
    EXPECT_EQ(journalHelp.Out, help.Out) << args;
  }
}

// 1.txt already exists, so b.txt fails while a.txt and c.txt still go through; the run exits 1 and
// its summary gives the total, a blank line, then the renamed and failed counts.
TEST(CliTest, RunRenamesAndNeverReplacesAnExistingFile) {
  TempDir dir;
  dir.Write("a.txt", "A");
  dir.Write("b.txt", "B");
  dir.Write("c.txt", "C");
  dir.Write("1.txt", "existing");
  // Name each file explicitly so the order is known: a->0, b->1 (taken), c->2.
  Result r = Cli("--run " + Quote(dir.Path() + "a.txt") + " " + Quote(dir.Path() + "b.txt") + " " +
                 Quote(dir.Path() + "c.txt"));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out,
            "a.txt\t0.txt\t更名成功\n"
            "b.txt\t1.txt\t更名失败\n"
            "c.txt\t2.txt\t更名成功\n");
  EXPECT_EQ(r.Err, "文件总数：3 个文件\n\n2 个文件更名成功！\n1 个文件更名失败！\n");
  EXPECT_EQ(dir.Read("1.txt"), "existing");
  EXPECT_EQ(dir.Read("b.txt"), "B");
  EXPECT_EQ(dir.Read("0.txt"), "A");
  EXPECT_EQ(dir.Read("2.txt"), "C");

  // When every file is renamed, the summary is the single line 文件更名完毕！.
  Result again = Cli("--run --prefix z " + Quote(dir.Path() + "0.txt"));
  EXPECT_EQ(again.Status, 0);
  EXPECT_EQ(again.Out, "0.txt\tz0.txt\t更名成功\n");
  EXPECT_EQ(again.Err, "文件更名完毕！\n");
}

// Status 1 even though this is only a preview, because two paths were left out.
TEST(CliTest, AddsAsTheWindowDoesAndSaysWhatItLeftOut) {
  // Files first in the order given, then the directories' files; a name that is not
  // UTF-8 and a missing path are reported, and the rest goes on.
  TempDir dir;
  ASSERT_EQ(system(("mkdir " + Quote(dir.Path() + "d")).c_str()), 0);
  dir.Write("d/a.txt");
  dir.Write("d/bad\xFF.txt");
  dir.Write("b.txt");
  Result r = Cli(Quote(dir.Path() + "d") + " " + Quote(dir.Path() + "missing.txt") + " " +
                 Quote(dir.Path() + "b.txt"));
  // b.txt comes first although it was named last, because files given directly precede the files
  // of a directory.
  EXPECT_EQ(r.Out, "b.txt\t0.txt\na.txt\t1.txt\n");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << r.Err;
  // The byte that is not UTF-8 is reported escaped as \xFF, and the file itself is left on disk.
  EXPECT_NE(r.Err.find("bad\\xFF.txt"), std::string::npos) << r.Err;
  EXPECT_TRUE(dir.Exists("d/bad\xFF.txt"));
}

// "--" ends the options, so "-x.txt" is taken as a path; the renamed file still holds "dash".
TEST(CliTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  dir.Write("-x.txt", "dash");
  Result r = Cli("--run --prefix p -- " + Quote(dir.Path() + "-x.txt"));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read("p0.txt"), "dash");
}

// The system resolves link/.. through the link, to sub; read as plain text, the path would have
// meant the top-level a.txt.
TEST(CliTest, PathsThroughALinkAreResolvedByTheSystem) {
  // link points to sub/deep, so link/.. is sub: sub/a.txt is renamed, a.txt stays.
  TempDir dir;
  ASSERT_EQ(system(("mkdir -p " + Quote(dir.Path() + "sub/deep")).c_str()), 0);
  ASSERT_EQ(symlink((dir.Path() + "sub/deep").c_str(), (dir.Path() + "link").c_str()), 0);
  dir.Write("a.txt", "top");
  dir.Write("sub/a.txt", "inner");
  Result r = Cli("--run --prefix r " + Quote(dir.Path() + "link/../a.txt"));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read("a.txt"), "top");
  EXPECT_EQ(dir.Read("sub/r0.txt"), "inner");
}

// The find text shares its first UTF-8 bytes with the name's first character but is a different
// character, so nothing may match; the run reports success with the name unchanged.
TEST(CliTest, FourByteCharactersStayWhole) {
  TempDir dir;
  dir.Write("귭가.txt", "k");
  dir.Write("😀.txt", "e");
  Result replace =
      Cli("--run --rule replace --find 귬 --replace '' " + Quote(dir.Path() + "귭가.txt"));
  EXPECT_EQ(replace.Out, "귭가.txt\t귭가.txt\t更名成功\n");
  EXPECT_EQ(dir.Read("귭가.txt"), "k");
  // Position 3 lies past the one-character name, so X goes after the whole emoji instead of
  // splitting its four bytes.
  Result insert = Cli("--rule insert --name-text X --name-pos 3 " + Quote(dir.Path() + "😀.txt"));
  EXPECT_EQ(insert.Out, "😀.txt\t😀X.txt\n");
}

// The preview marks 1.txt because taken.txt exists, exits 1 and gives the count on standard error.
TEST(CliTest, ThePreviewMarksConflictsAndTheRunPlansItsMoves) {
  TempDir dir;
  for (const char* name : {"1.txt", "2.txt", "3.txt"}) dir.Write(name, name);
  dir.Write("taken.txt", "other");
  std::string all = Quote(dir.Path() + "1.txt") + " " + Quote(dir.Path() + "2.txt") + " " +
                    Quote(dir.Path() + "3.txt");
  Result marked = Cli("--rule replace --find 1 --replace taken " + all);
  EXPECT_EQ(marked.Out, "1.txt\ttaken.txt\t文件已存在\n2.txt\t2.txt\n3.txt\t3.txt\n");
  EXPECT_EQ(marked.Status, 1);
  EXPECT_NE(marked.Err.find("1 个文件无法更名"), std::string::npos) << marked.Err;
  // Renumbering by +1 succeeds in list order.
  Result run = Cli("--run --start 2 " + all);
  EXPECT_EQ(run.Status, 0) << run.Out;
  EXPECT_EQ(dir.Read("4.txt"), "3.txt");
  EXPECT_EQ(dir.Read("2.txt"), "1.txt");
}

// A folder of the four kinds of dated files, made by Debian's tools: a camera JPEG
// (EXIF by exiv2), an MP4 (creation time by ffmpeg, in UTC), a WeChat export and a
// file that has only its modification time. Times are read in China's time zone.
class DateCliTest : public ::testing::Test {
 protected:
  // TZ is set in this process so the programs started through popen inherit it; the old value is
  // saved so TearDown can put it back or unset it.
  void SetUp() override {
    const char* old = std::getenv("TZ");
    savedTz_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", "Asia/Shanghai", 1);
    // These commands need ffmpeg, exiv2 and touch on the PATH; Make runs each inside the directory
    // and fails on any non-zero exit.
    Make("ffmpeg -loglevel error -f lavfi -i color=c=red:s=16x16 -frames:v 1 cam.jpg");
    Make("exiv2 -M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12' cam.jpg");
    // 06:05:04 UTC is 14:05:04 in Asia/Shanghai (UTC+8), which is the "140504" the next test
    // expects for clip.mp4.
    Make(
        "ffmpeg -loglevel error -f lavfi -i color=c=black:s=16x16:d=0.2 "
        "-metadata creation_time=2025-01-26T06:05:04Z -c:v mpeg4 clip.mp4");
    // 2025-01-24 06:26:40 UTC.
    dir_.Write("mmexport1737700000000.jpg", "not a picture");
    dir_.Write("plain.txt", "text");
    Make("touch -d '2024-12-31 23:59:58' plain.txt");
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
  }
  void Make(const std::string& command) {
    std::string line = "cd " + Quote(dir_.Path()) + " && " + command + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
  }

  TempDir dir_;
  std::optional<std::string> savedTz_;
};

// The third column names the source each date came from, one file per source kind.
TEST_F(DateCliTest, EachFileIsNamedByTheDateOfItsBestSource) {
  Result r =
      Cli("--rule date --pattern " + Quote("yyyy年MM月dd日_HHmmss") + " " + Quote(dir_.Path()));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "cam.jpg\t2025年01月25日_143012.jpg\tEXIF\n"
            "clip.mp4\t2025年01月26日_140504.mp4\t视频\n"
            "mmexport1737700000000.jpg\t2025年01月24日_142640.jpg\t文件名\n"
            "plain.txt\t2024年12月31日_235958.txt\t修改时间\n");
}

TEST_F(DateCliTest, PerDayCounterNumbersEachDayFromOne) {
  // This file has no EXIF, so its date comes from its name, 25 January 08:15, the same day as
  // cam.jpg at 14:30.
  dir_.Write("IMG_20250125_081500.jpg", "no EXIF here");
  Result r = Cli("--rule date --pattern " + Quote("yyyy年MM月dd日") + " --per-day --counter 2 " +
                 Quote(dir_.Path()));
  EXPECT_EQ(r.Status, 0) << r.Err;
  // Within a day the counter follows the time, not the list: IMG_… (08:15) gets _01 and cam.jpg
  // (14:30) gets _02.
  EXPECT_EQ(r.Out,
            "cam.jpg\t2025年01月25日_02.jpg\tEXIF\n"
            "clip.mp4\t2025年01月26日_01.mp4\t视频\n"
            "IMG_20250125_081500.jpg\t2025年01月25日_01.jpg\t文件名\n"
            "mmexport1737700000000.jpg\t2025年01月24日_01.jpg\t文件名\n"
            "plain.txt\t2024年12月31日_01.txt\t修改时间\n");

  // Without --per-day one counter runs across all files in date order: 20241231_1, 20250124_2,
  // then the two files of the 25th as _3 (08:15) and _4 (14:30), then 20250126_5.
  r = Cli("--rule date --pattern yyyyMMdd --counter 1 --run " + Quote(dir_.Path()));
  EXPECT_EQ(r.Status, 0) << r.Err;
  for (const char* renamed :
       {"20241231_1.txt", "20250124_2.jpg", "20250125_3.jpg", "20250125_4.jpg", "20250126_5.mp4"}) {
    EXPECT_TRUE(dir_.Exists(renamed)) << renamed;
  }
  // _3 holds the IMG file's content, confirming the earlier time came first.
  EXPECT_EQ(dir_.Read("20250125_3.jpg"), "no EXIF here");
}

TEST_F(DateCliTest, ASourceLeftOutGivesNoDateAndNoName) {
  // With only exif and video allowed, the WeChat export and the plain file get 无日期 and an empty
  // name, marked 名称无效.
  Result r = Cli("--rule date --source exif,video --pattern yyyy " + Quote(dir_.Path()));
  EXPECT_EQ(r.Out,
            "cam.jpg\t2025.jpg\tEXIF\n"
            "clip.mp4\t2025.mp4\t视频\n"
            "mmexport1737700000000.jpg\t\t无日期\t名称无效\n"
            "plain.txt\t\t无日期\t名称无效\n");
  // As with an MP3 file without a tag, an entry without a name would fail in a run:
  // it is marked, and the preview says so in its status.
  EXPECT_EQ(r.Status, 1);
}

TEST(CliTest, DateOptionsAreChecked) {
  TempDir dir;
  dir.Write("a.jpg");
  // Each of these option sets must exit 2 and write nothing on standard output.
  for (const std::string args :
       {"--rule date --per-day", "--rule date --source exif,gps", "--rule date --source ''",
        "--counter 2", "--pair", "--rule date --counter 300"}) {
    Result r = Cli(args + " " + Quote(dir.Path() + "a.jpg"));
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_EQ(r.Out, "") << args;
  }
}

}  // namespace

namespace {

std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// One file is one entry however it was reached: the same path twice, a file and its
// directory, a directory and a link to it. The run renames each file once and the
// disk matches the report.
TEST(CliTest, AFileListedTwiceIsOneEntry) {
  // Skipped is the count standard error must report as 已在列表中; After is the full directory listing
  // after the run, including the "link" every case makes.
  struct Case {
    const char* Name;
    std::vector<std::string> Files;  // made in the directory, with their own content
    std::string Args;                // {} stands for the directory
    std::string Out;                 // the run's lines
    std::set<std::string> After;
    int Skipped;
  } cases[] = {
      {"files and their directory",
       {"1.jpg", "2.jpg", "3.jpg"},
       "--digits 0 --start 2 {}1.jpg {}2.jpg {}3.jpg {}",
       "1.jpg\t2.jpg\t更名成功\n2.jpg\t3.jpg\t更名成功\n3.jpg\t4.jpg\t更名成功\n",
       {"2.jpg", "3.jpg", "4.jpg", "link"},
       3},
      {"the same path twice",
       {"1", "2"},
       "--digits 0 --start 5 --step -4 {}1 {}2 {}1",
       "1\t5\t更名成功\n2\t1\t更名成功\n",
       {"1", "5", "link"},
       1},
      {"a directory and a link to it",
       {"한.txt", "😀.txt", "中.txt"},
       "--prefix x --digits 1 --start 1 {} {}link",
       "한.txt\tx1.txt\t更名成功\n😀.txt\tx2.txt\t更名成功\n中.txt\tx3.txt\t更名成功\n",
       {"x1.txt", "x2.txt", "x3.txt", "link"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    for (const std::string& name : c.Files) dir.Write(name, "content of " + name);
    // link points to the directory itself, so "{}link" reaches the same files by another path.
    std::filesystem::create_directory_symlink(".", dir.Path() + "link");
    std::string args = c.Args;
    // Each {} is replaced by the quoted directory path, and the file name that follows joins it as
    // one shell word.
    for (std::size_t at; (at = args.find("{}")) != std::string::npos;) {
      args.replace(at, 2, Quote(dir.Path()) + "");
    }
    // Quote('d/')+'name' is 'd/'name for the shell: one word.
    Result r = Cli("--run " + args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_NE(r.Err.find(std::to_string(c.Skipped) + " 个文件已在列表中"), std::string::npos)
        << r.Err;
    EXPECT_EQ(NamesIn(dir.Path()), c.After);
  }
  // The second row moved the file that had held its name, not the first one again.
  TempDir dir;
  dir.Write("1", "one");
  dir.Write("2", "two");
  Cli("--run --digits 0 --start 5 --step -4 " + Quote(dir.Path() + "1") + " " +
      Quote(dir.Path() + "2") + " " + Quote(dir.Path() + "1"));
  EXPECT_EQ(dir.Read("5"), "one");
  EXPECT_EQ(dir.Read("1"), "two");
}

}  // namespace

namespace {

// Output that cannot be written is a failure the caller must see.
TEST(CliTest, FailsWhenItsOutputCannotBeWritten) {
  TempDir dir;
  dir.Write("a.txt");
  // Writing to /dev/full fails with no space left, so the preview cannot be printed; the program
  // must exit non-zero and say so, while /dev/null, which accepts everything, still exits 0.
  Result r = Cli("--prefix x " + Quote(dir.Path() + "a.txt") + " >/dev/full");
  EXPECT_NE(r.Status, 0);
  EXPECT_NE(r.Err.find("无法写出结果"), std::string::npos) << r.Err;
  EXPECT_EQ(Cli("--prefix x " + Quote(dir.Path() + "a.txt") + " >/dev/null").Status, 0);
}

}  // namespace

namespace {

// --lang chooses the language of marks, outcomes and summaries; names stay as they are.
TEST(CliTest, LangChoosesTheLanguageOfTheWords) {
  // errStart is what standard error begins with: the line for the missing path comes before the
  // summary.
  struct Case {
    std::string lang, out, errStart, reason, summary;
  } cases[] = {
      {"--lang en", "a.txt\tp0.txt\tRenamed\n한글😀.txt\tp1.txt\tRenamed\n",
       "corvane-cli: Not added to the list: ", "does not exist", "All files renamed!\n"},
      {"--lang zh", "a.txt\tp0.txt\t更名成功\n한글😀.txt\tp1.txt\t更名成功\n",
       "corvane-cli: 未加入列表：", "（不存在）", "文件更名完毕！\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("a.txt");
    dir.Write("한글😀.txt");
    // The option may stand anywhere before "--".
    Result r = Cli("--run " + c.lang + " --prefix p " + Quote(dir.Path()) + " " +
                   Quote(dir.Path() + "没有.txt"));
    EXPECT_EQ(r.Status, 1) << c.lang;
    EXPECT_EQ(r.Out, c.out) << c.lang;
    EXPECT_EQ(r.Err.rfind(c.errStart, 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(c.reason), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(dir.Path() + "没有.txt"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.summary), std::string::npos) << r.Err;
  }
}

TEST(CliTest, LangRefusesOtherValuesAndEndsWithTheOptions) {
  // An unknown language and a --lang without a value are both bad usage naming --lang.
  for (const char* args : {"--lang fr x", "--lang"}) {
    Result r = Cli(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_NE(r.Err.find("--lang"), std::string::npos) << r.Err;
  }
  // After "--", --lang is a file name like any other.
  TempDir dir;
  dir.Write("--lang");
  Result r = Cli("--lang en --prefix q -- " + Quote(dir.Path() + "--lang"));
  EXPECT_EQ(r.Status, 0) << r.Err;
  // After "--", "--lang" is a file name; it has no extension, so its new name is just "q0".
  EXPECT_EQ(r.Out, "--lang\tq0\n");
}

}  // namespace

namespace {

// --regex swaps the parts of a name; a pattern that does not compile is a usage
// error that says where, and nothing is renamed.
TEST(CliTest, RegularExpressionsSwapPartsAndRefuseBadPatterns) {
  // $2_$1 swaps the two captured groups: "01_晴天" becomes "晴天_01".
  TempDir dir;
  dir.Write("01_晴天.mp3", "a");
  Result r = Cli("--run --rule replace --regex --find '^(\\d+)_(.*)$' --replace '$2_$1' " +
                 Quote(dir.Path()));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read("晴天_01.mp3"), "a");
  Result bad = Cli("--run --rule replace --regex --find '(晴' --replace x " + Quote(dir.Path()));
  EXPECT_EQ(bad.Status, 2);
  // The place is counted in characters: "(晴" is two characters although 晴 takes three bytes, and
  // the unclosed group is reported at character 3, just past the end.
  EXPECT_NE(bad.Err.find("正则表达式有误（第 3 个字符）"), std::string::npos) << bad.Err;
  EXPECT_TRUE(dir.Exists("晴天_01.mp3"));
  // --regex without the replace rule is bad usage.
  EXPECT_EQ(Cli("--regex --find a " + Quote(dir.Path())).Status, 2) << "--regex belongs to replace";
}

TEST(CliTest, SaysItsVersion) {
  Result r = Cli("--version");
  EXPECT_EQ(r.Status, 0);
  // The version must be the program name, then a dotted number with at least two parts, then a
  // line feed.
  EXPECT_TRUE(std::regex_match(r.Out, std::regex("corvane-cli [0-9]+(\\.[0-9]+)+\n"))) << r.Out;
}

TEST(CliTest, AnOptionTakesItsValueAfterAnEqualsSignToo) {
  TempDir dir;
  dir.Write("x.txt");
  const std::string file = " " + Quote(dir.Path() + "x.txt");
  struct Case {
    std::string WithEquals, Apart;
  } cases[] = {
      {"--prefix=IMG_ --digits=3", "--prefix IMG_ --digits 3"},
      {"--text=a=b", "--text a=b"},  // the first '=' ends the name
      {"--rule=replace --find=x --replace=", "--rule replace --find x --replace ''"},
      {"--rule=insert --name-text=" + Quote("가😀中") + " --name-pos=end",
       "--rule insert --name-text " + Quote("가😀中") + " --name-pos end"},
  };
  for (const Case& c : cases) {
    Result withEquals = Cli(c.WithEquals + file);
    Result apart = Cli(c.Apart + file);
    EXPECT_EQ(withEquals.Status, 0) << c.WithEquals << withEquals.Err;
    EXPECT_EQ(withEquals.Out, apart.Out) << c.WithEquals;
    // Rules out both forms being ignored alike, which would give the default "0.txt" for both.
    EXPECT_NE(withEquals.Out, "x.txt\t0.txt\n") << c.WithEquals << ": the option did nothing";
  }
  // A flag given a value, an unknown option, and a short option written with '=' are all refused.
  for (const char* bad : {"--run=yes", "--bogus=1", "--json=", "-0=x"}) {
    Result r = Cli(bad + file);
    EXPECT_EQ(r.Status, 2) << bad;
    EXPECT_EQ(r.Out, "") << bad;
  }
  EXPECT_TRUE(dir.Exists("x.txt"));
}

TEST(CliTest, ReadsPathsFromAFileOrStandardInput) {
  TempDir dir;
  const std::string d = dir.Path();
  // A name with a line feed can only come through a NUL-separated list.
  for (const char* name : {"a.txt", "b c.txt", "中文.txt", "가😀.txt", "new\nline.txt"}) {
    dir.Write(name);
  }
  // Paths from a list come after those given as arguments, in list order; empty lines, such as the
  // trailing one here, are skipped.
  dir.Write("list.txt", d + "b c.txt\n" + d + "中文.txt\n\n");
  // NUL-separated, so the second path may contain a line feed.
  dir.Write("nul.list", d + "가😀.txt" + '\0' + d + "new\nline.txt" + '\0');
  // find -print0 writes the NUL-separated list that --null reads; only the emoji file matches the
  // pattern.
  ASSERT_EQ(
      system(("find " + Quote(d) + " -name '*😀*' -print0 > " + Quote(d + "found.list")).c_str()),
      0);
  struct Case {
    std::string Args, Expected;
  } cases[] = {
      // After the paths given as arguments, in the order of the list; empty lines skipped.
      {Quote(d + "a.txt") + " --files-from " + Quote(d + "list.txt"),
       "a.txt\t0.txt\nb c.txt\t1.txt\n中文.txt\t2.txt\n"},
      {"--files-from - < " + Quote(d + "list.txt"), "b c.txt\t0.txt\n中文.txt\t1.txt\n"},
      {"--files-from=- -0 < " + Quote(d + "nul.list"), "가😀.txt\t0.txt\nnew\\nline.txt\t1.txt\n"},
      {"--null --files-from " + Quote(d + "found.list"), "가😀.txt\t0.txt\n"},
  };
  for (const Case& c : cases) {
    // An empty --text leaves just the number as each new name.
    Result r = Cli("--text '' " + c.Args);
    EXPECT_EQ(r.Status, 0) << c.Args << r.Err;
    EXPECT_EQ(r.Out, c.Expected) << c.Args;
  }
  // -0 without --files-from, and a list file that does not exist, are both bad usage with no
  // output.
  for (const std::string& bad :
       {"-0 " + Quote(d + "a.txt"), "--files-from " + Quote(d + "missing.txt")}) {
    Result r = Cli(bad);
    EXPECT_EQ(r.Status, 2) << bad;
    EXPECT_EQ(r.Out, "") << bad;
  }
}

TEST(CliTest, NamesWithControlCharactersArePrintedEscaped) {
  TempDir dir;
  struct Case {
    std::string Name, Printed;
  } cases[] = {
      {"tab\there.txt", "tab\\there.txt"},
      {"两\n行.txt", "两\\n行.txt"},
      {"cr\r😀.txt", "cr\\r😀.txt"},
      {"back\\slash가.txt", "back\\\\slash가.txt"},
      {"bell\x07\x7F.txt", "bell\\x07\\x7F.txt"},
  };
  // Tab, LF and CR print as \t, \n and \r, other control bytes as \xNN, and a backslash is doubled
  // so that an escape cannot be confused with a name.
  for (const Case& c : cases) {
    dir.Write(c.Name);
    // A rule that leaves the name as it is: old and new are the same escaped text.
    Result r = Cli("--rule replace --find zzz --replace y " + Quote(dir.Path() + c.Name));
    EXPECT_EQ(r.Status, 0) << c.Printed;
    EXPECT_EQ(r.Out, c.Printed + "\t" + c.Printed + "\n");
  }
}

TEST(CliTest, JsonGivesEachFileAndASummary) {
  TempDir dir;
  dir.Write("1.txt", "1");
  dir.Write("\xE4\xB8\xAD\"q\".txt", "2");  // 中"q".txt
  dir.Write("taken😀.txt", "other");
  const std::string files = Quote(dir.Path() + "1.txt") + " " + Quote(dir.Path() + "中\"q\".txt");
  Result preview = Cli("--json --rule replace --find 1 --replace 'taken😀' " + files);
  EXPECT_EQ(preview.Status, 1);
  // Quotes in names are escaped; a row with no conflict has mark null and code "none"; the summary
  // counts two files, one marked and none left out.
  EXPECT_EQ(preview.Out,
            "{\"old\": \"1.txt\", \"new\": \"taken😀.txt\", \"mark\": \"文件已存在\", \"code\": "
            "\"exists\"}\n"
            "{\"old\": \"中\\\"q\\\".txt\", \"new\": \"中\\\"q\\\".txt\", \"mark\": null, "
            "\"code\": \"none\"}\n"
            "{\"summary\": {\"total\": 2, \"marked\": 1, \"left_out\": 0}}\n");
  EXPECT_NE(preview.Err.find("1 个文件无法更名"), std::string::npos) << preview.Err;

  // The missing path is not a row; it shows only as left_out 1 in the summary.
  Result run = Cli("--json --run --rule replace --find 1 --replace 'taken😀' " + files + " " +
                   Quote(dir.Path() + "missing"));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "{\"old\": \"1.txt\", \"new\": \"taken😀.txt\", \"outcome\": \"更名失败\", \"code\": "
            "\"failed\"}\n"
            "{\"old\": \"中\\\"q\\\".txt\", \"new\": \"中\\\"q\\\".txt\", \"outcome\": "
            "\"更名成功\", \"code\": \"renamed\"}\n"
            "{\"summary\": {\"total\": 2, \"renamed\": 1, \"failed\": 1, \"cancelled\": 0, "
            "\"left_out\": 1}}\n");
  EXPECT_NE(run.Err.find("1 个文件更名失败"), std::string::npos) << run.Err;
  // The failed rename did not replace the existing file.
  EXPECT_EQ(dir.Read("taken😀.txt"), "other");
}

// 0 means all done cleanly, 1 means partly done or a path left out, and 3 means nothing could be
// done, whether previewed or run.
TEST(CliTest, ExitStatusTellsNothingDoneFromPartlyDone) {
  TempDir dir;
  dir.Write("a.txt", "a");
  dir.Write("b.txt", "b");
  dir.Write("0.txt", "taken");
  const std::string a = " " + Quote(dir.Path() + "a.txt");
  const std::string b = " " + Quote(dir.Path() + "b.txt");
  const std::string missing = " " + Quote(dir.Path() + "missing.txt");
  struct Case {
    std::string Args;
    int Status;
  } cases[] = {
      {"--text r" + b, 0},                  // previewed clean
      {"--text ''" + missing, 3},           // no file in the list
      {"--text ''" + a + b, 1},             // a would become 0.txt, which is taken
      {"--text ''" + a, 3},                 // the only file would fail
      {"--run --text ''" + a, 3},           // and fails: nothing renamed
      {"--run --text x" + a + missing, 1},  // renamed, but a path was left out
      {"--run --text r" + b, 0},            // renamed
  };
  for (const Case& c : cases) {
    Result r = Cli(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Args << "\n" << r.Out << r.Err;
  }
  EXPECT_EQ(dir.Read("x0.txt"), "a");
  EXPECT_EQ(dir.Read("r0.txt"), "b");
  EXPECT_EQ(dir.Read("0.txt"), "taken");
}

// The Status field is 0 when extra names are only reported, and 1 when a file is left without a
// name.
TEST(CliTest, ListRuleNamesFilesInOrderOrByTheirOldNames) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(name, name);
  TempDir lists;
  const std::string files = " " + Quote(dir.Path() + "a.txt") + " " + Quote(dir.Path() + "b.txt") +
                            " " + Quote(dir.Path() + "c.txt");
  struct Case {
    const char* what;
    std::string option, list, out, err;
    int status;
  } cases[] = {
      {"more names than files", "--names", "一.txt\n둘.txt\n😀.txt\n넷.txt\n",
       "a.txt\t一.txt\nb.txt\t둘.txt\nc.txt\t😀.txt\n",
       "corvane-cli: 共 4 个名称，多出 1 个\ncorvane-cli: 第 4 行：多出的名称 넷.txt\n", 0},
      {"fewer names than files, CRLF", "--names", "一.txt\r\n\r\n",
       "a.txt\t一.txt\nb.txt\t\t不在列表中\nc.txt\t\t不在列表中\n",
       "corvane-cli: 2 个文件无法更名\n", 1},
      {"GBK", "--names", "\xD2\xBB.txt\n\xB6\xFE.txt\n\xC8\xFD.txt\n",
       "a.txt\t一.txt\nb.txt\t二.txt\nc.txt\t三.txt\n", "", 0},
      {"CSV pairs", "--csv",
       "\xEF\xBB\xBF"
       "c.txt,\"丙, 3.txt\"\r\nzz.txt,q.txt\r\na.txt,😀.txt\r\na.txt,x.txt\r\n",
       "a.txt\t😀.txt\nb.txt\t\t不在列表中\nc.txt\t丙, 3.txt\n",
       "corvane-cli: 共 3 个名称，1 个原名称没有对应的文件，1 个原名称重复，1 个文件没有新名称\n"
       "corvane-cli: 第 2 行：没有名为 zz.txt 的文件\n"
       "corvane-cli: 第 4 行：原名称 a.txt 在前面已出现，此行不用\n"
       "corvane-cli: 1 个文件无法更名\n",
       1},
  };
  for (const Case& c : cases) {
    const std::string list = lists.Write("list", c.list);
    Result r = Cli("--rule list " + c.option + " " + Quote(list) + files);
    EXPECT_EQ(r.Status, c.status) << c.what << "\n" << r.Err;
    EXPECT_EQ(r.Out, c.out) << c.what;
    EXPECT_EQ(r.Err, c.err) << c.what;
  }
  const std::string pairs = lists.Write("pairs.csv", "b.txt,乙.txt\n");
  // In JSON a file the list leaves out has an empty new name and the code "not_listed".
  Result json = Cli("--json --rule list --csv " + Quote(pairs) + files);
  EXPECT_NE(json.Out.find("{\"old\": \"a.txt\", \"new\": \"\", \"mark\": \"不在列表中\", "
                          "\"code\": \"not_listed\"}\n"),
            std::string::npos)
      << json.Out;
  Result run = Cli("--run --rule list --csv " + Quote(pairs) + files);
  EXPECT_EQ(run.Status, 1);
  // Files without a new name fail in the run, and only b.txt moves.
  EXPECT_EQ(run.Out, "a.txt\t\t更名失败\nb.txt\t乙.txt\t更名成功\nc.txt\t\t更名失败\n");
  EXPECT_EQ(dir.Read("乙.txt"), "b.txt");
  EXPECT_EQ(dir.Read("a.txt"), "a.txt");
}

TEST(CliTest, AListThatCannotBeUsedIsBadUsage) {
  TempDir dir;
  dir.Write("a.txt");
  const std::string binary = dir.Write("binary.txt", std::string("\x80\xFF\x80", 3));
  const std::string names = dir.Write("names.txt", "b.txt\n");
  const std::string file = " " + Quote(dir.Path() + "a.txt");
  struct Case {
    std::string args, message;
  } cases[] = {
      {"--rule list" + file, "--rule list needs --names FILE or --csv FILE"},
      {"--rule list --names " + Quote(dir.Path() + "missing.txt") + file,
       "无法读取名称列表：" + dir.Path() + "missing.txt"},
      {"--rule list --csv " + Quote(dir.Path()) + file, "无法读取名称列表：" + dir.Path()},
      {"--rule list --names " + Quote(binary) + file,
       "名称列表不是 UTF-8、UTF-16 或 GBK 文本：" + binary},
      {"--rule list --names " + Quote(names) + " --csv " + Quote(names) + file,
       "--names and --csv together"},
      {"--names " + Quote(names) + file, "--names does not belong to --rule general"},
  };
  for (const Case& c : cases) {
    Result r = Cli(c.args);
    EXPECT_EQ(r.Status, 2) << c.args;
    EXPECT_EQ(r.Out, "") << c.args;
    // The message must be exact: prefix, text, then the help hint.
    EXPECT_EQ(r.Err, "corvane-cli: " + c.message + "\nTry 'corvane-cli --help'.\n") << c.args;
  }
  EXPECT_TRUE(dir.Exists("a.txt"));
}

// A thousand episodes named from a list: empty names, names with '/', names given
// twice and a file past the list are marked, in the preview and in the run.
TEST(CliTest, AListNamesAThousandFilesWithTheRightMarks) {
  TempDir dir;
  constexpr int kFiles = 1000;
  for (int i = 1; i <= kFiles; ++i)
    dir.Write("第" + std::to_string(i) + "集.mp4", std::to_string(i));
  // Names cycle through four scripts by i % 4, so the run renames a mix of CJK, Hangul, emoji and
  // ASCII names.
  auto newName = [](int i) {
    const char* words[] = {"标题", "제목", "😀", "title"};
    return "E" + std::to_string(i) + " " + words[i % 4] + ".mp4";
  };
  std::string list;
  // The list below has 999 lines, so file 1000 has no name; only the second holder of a name (file
  // 31) is marked 重名, and file 30 keeps its name.
  std::map<int, std::string> marked = {
      {10, "名称无效"}, {20, "名称无效"}, {31, "重名"}, {kFiles, "不在列表中"}};
  for (int i = 1; i < kFiles; ++i) {
    // The empty line at file 10 still holds its place, so file 11 gets name 11; the '/' at file 20
    // makes that name invalid.
    list += i == 10 ? "" : i == 20 ? "目录/" + newName(i) : i == 31 ? newName(30) : newName(i);
    list += "\n";
  }
  TempDir lists;
  const std::string names =
      " --rule list --names " + Quote(lists.Write("names.txt", list)) + " " + Quote(dir.Path());
  Result preview = Cli(names);
  EXPECT_EQ(preview.Status, 1);
  EXPECT_EQ(preview.Err, "corvane-cli: 4 个文件无法更名\n");
  std::istringstream lines(preview.Out);
  std::string line;
  // Unmarked rows must show exactly the expected name; for marked rows only the last tab-separated
  // field is checked.
  for (int i = 1; std::getline(lines, line); ++i) {
    const std::string old = "第" + std::to_string(i) + "集.mp4\t";
    auto mark = marked.find(i);
    if (mark == marked.end()) {
      ASSERT_EQ(line, old + newName(i)) << i;
    } else {
      ASSERT_EQ(line.substr(line.rfind('\t') + 1), mark->second) << line;
    }
  }

  Result run = Cli("--run" + names);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "文件总数：1000 个文件\n\n996 个文件更名成功！\n4 个文件更名失败！\n");
  // Each file holds its number as content, so the renamed ones are read under their new names and
  // the four marked ones under their old names.
  for (int i = 1; i <= kFiles; ++i) {
    const bool kept = marked.count(i) > 0;
    ASSERT_EQ(dir.Read(kept ? "第" + std::to_string(i) + "集.mp4" : newName(i)), std::to_string(i))
        << i;
  }
}

}  // namespace
