// End-to-end tests of corvane-cli on real files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct Result {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs corvane-cli with the arguments (already shell-quoted where needed).
Result Cli(const std::string& args) {
  TempDir scratch;
  std::string command = std::string(CORVANE_CLI) + " " + args + " 2>'" + scratch.Path() + "err'";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.Out.append(buffer.data(), n);
  int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Err = scratch.Read("err");
  return result;
}

std::string Quote(const std::string& s) {
  return "'" + s + "'";
}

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
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "x.mp3\tBand - Song.mp3\ny.txt\t\n");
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
  r = Cli("--rule mp3 --pattern '#1'" + file);
  EXPECT_EQ(r.Out, "x.mp3\t锤ぱ.mp3\n");  // the same bytes as GBK
  for (const std::string& args : {"--rule mp3 --legacy latin1" + file, "--legacy big5" + file}) {
    r = Cli(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_NE(r.Err.find("--legacy"), std::string::npos) << args;
  }
}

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
  for (const std::string& args : std::vector<std::string>{
           "--bogus" + file, "--scope sideways" + file, "--rule magic" + file,
           std::string("--prefix"), std::string("--run"),
           // An option of another rule than the chosen one.
           "--run --rule case --name lower --prefix ZZ" + file,
           "--run --rule replace --start 3" + file, "--run --rule insert --scope both" + file,
           "--run --pattern '#1'" + file,
           // Numbers beyond what the window's boxes hold.
           "--run --digits 2000000000" + file, "--run --digits 256" + file,
           "--run --start 100000000" + file, "--run --rule insert --name-pos 999" + file}) {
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
}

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

  Result again = Cli("--run --prefix z " + Quote(dir.Path() + "0.txt"));
  EXPECT_EQ(again.Status, 0);
  EXPECT_EQ(again.Out, "0.txt\tz0.txt\t更名成功\n");
  EXPECT_EQ(again.Err, "文件更名完毕！\n");
}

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
  EXPECT_EQ(r.Out, "b.txt\t0.txt\na.txt\t1.txt\n");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("missing.txt"), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("bad\\xFF.txt"), std::string::npos) << r.Err;
  EXPECT_TRUE(dir.Exists("d/bad\xFF.txt"));
}

TEST(CliTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  dir.Write("-x.txt", "dash");
  Result r = Cli("--run --prefix p -- " + Quote(dir.Path() + "-x.txt"));
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(dir.Read("p0.txt"), "dash");
}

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

TEST(CliTest, FourByteCharactersStayWhole) {
  TempDir dir;
  dir.Write("귭가.txt", "k");
  dir.Write("😀.txt", "e");
  Result replace =
      Cli("--run --rule replace --find 귬 --replace '' " + Quote(dir.Path() + "귭가.txt"));
  EXPECT_EQ(replace.Out, "귭가.txt\t귭가.txt\t更名成功\n");
  EXPECT_EQ(dir.Read("귭가.txt"), "k");
  Result insert = Cli("--rule insert --name-text X --name-pos 3 " + Quote(dir.Path() + "😀.txt"));
  EXPECT_EQ(insert.Out, "😀.txt\t😀X.txt\n");
}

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

TEST(CliTest, SaysItsVersion) {
  Result r = Cli("--version");
  EXPECT_EQ(r.Status, 0);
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
    EXPECT_NE(withEquals.Out, "x.txt\t0.txt\n") << c.WithEquals << ": the option did nothing";
  }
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
  dir.Write("list.txt", d + "b c.txt\n" + d + "中文.txt\n\n");
  dir.Write("nul.list", d + "가😀.txt" + '\0' + d + "new\nline.txt" + '\0');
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
    Result r = Cli("--text '' " + c.Args);
    EXPECT_EQ(r.Status, 0) << c.Args << r.Err;
    EXPECT_EQ(r.Out, c.Expected) << c.Args;
  }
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
  EXPECT_EQ(preview.Out,
            "{\"old\": \"1.txt\", \"new\": \"taken😀.txt\", \"mark\": \"文件已存在\", \"code\": "
            "\"exists\"}\n"
            "{\"old\": \"中\\\"q\\\".txt\", \"new\": \"中\\\"q\\\".txt\", \"mark\": null, "
            "\"code\": \"none\"}\n"
            "{\"summary\": {\"total\": 2, \"marked\": 1, \"left_out\": 0}}\n");
  EXPECT_NE(preview.Err.find("1 个文件无法更名"), std::string::npos) << preview.Err;

  Result run = Cli("--json --run --rule replace --find 1 --replace 'taken😀' " + files + " " +
                   Quote(dir.Path() + "missing"));
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out,
            "{\"old\": \"1.txt\", \"new\": \"taken😀.txt\", \"outcome\": \"更名失败\", \"code\": "
            "\"failed\"}\n"
            "{\"old\": \"中\\\"q\\\".txt\", \"new\": \"中\\\"q\\\".txt\", \"outcome\": "
            "\"更名成功\", \"code\": \"renamed\"}\n"
            "{\"summary\": {\"total\": 2, \"renamed\": 1, \"failed\": 1, \"left_out\": 1}}\n");
  EXPECT_NE(run.Err.find("1 个文件更名失败"), std::string::npos) << run.Err;
  EXPECT_EQ(dir.Read("taken😀.txt"), "other");
}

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

}  // namespace
