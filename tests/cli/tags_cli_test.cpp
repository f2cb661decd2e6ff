// End to end through the real corvane-cli binary: "corvane-cli tags".
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tags/mutagen_support.h"
#include "tags/tag_bytes.h"

namespace {

using namespace tagtest;

// Result of one command: Status is the exit code, or -1 when the command could not be started or
// did not exit normally; Out and Err hold what it printed.
struct Result {
  int Status = -1;
  std::string Out, Err;
};

// Wraps an argument in single quotes for the shell and turns each ' into '\'' (close, escaped
// quote, reopen), so a'b becomes 'a'\''b' while spaces, $ and non-ASCII bytes pass through as they
// are.
std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs a shell command: its exit status and what it printed on stdout.
Result Capture(const std::string& command) {
  // Status stays -1 if popen fails; Err is never filled here, since popen reads only the command's
  // stdout.
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.Out.append(buf, n);
  int status = pclose(pipe);
  // A command ended by a signal, for example SIGXFSZ under a file size limit, reports -1 instead
  // of an exit code.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Runs corvane-cli with the words, optionally behind a shell prefix (limits).
Result RunCli(const std::vector<std::string>& words, const std::string& shellPrefix = "") {
  // A fresh scratch directory for each call holds the stderr file, so one call never sees another
  // call's messages.
  TempDir scratch;
  std::string command = Quote(CORVANE_CLI);
  for (const auto& w : words) command += " " + Quote(w);
  std::string errPath = scratch.Path() + "err";
  // stderr goes to a file and stdout through the pipe, which keeps the two streams apart for exact
  // comparisons.
  command += " 2>" + Quote(errPath);
  // With a prefix such as "ulimit -f 100;" the command runs inside its own sh, so the limit
  // applies to it; exec replaces that shell, so the exit status is corvane-cli's. The whole script
  // is quoted once more because popen hands it to a shell as well.
  if (!shellPrefix.empty()) {
    std::string script = shellPrefix;
    script += " exec ";
    script += command;
    command = "/bin/sh -c ";
    command += Quote(script);
  }
  Result result = Capture(command);
  // The error file is read only after pclose, when the process has ended and the file is complete.
  result.Err = scratch.Read("err");
  return result;
}

// Takes the words by value so that "tags" can be put in front without touching the caller's
// vector.
Result Tags(std::vector<std::string> words) {
  words.insert(words.begin(), "tags");
  return RunCli(words);
}

class TagsCliTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary directory for the files it writes.
  TempDir dir_;
};

// Bad usage: the same "corvane-cli: " line as every command's, the pointer to the
// help of tags, exit status 2, and the file left as it was.
struct UsageCase {
  std::vector<std::string> Words;
  std::string Message;
};

// Checks each case in turn: exit status 2, the exact error text followed by the help hint, and
// nothing on stdout; the joined words label any failure.
void ExpectBadUsage(const std::vector<UsageCase>& cases) {
  for (const UsageCase& c : cases) {
    std::string words;
    for (const std::string& w : c.Words) words += " " + w;
    Result r = Tags(c.Words);
    EXPECT_EQ(r.Status, 2) << words;
    EXPECT_EQ(r.Err, "corvane-cli: " + c.Message + "\nTry 'corvane-cli tags --help'.\n") << words;
    EXPECT_EQ(r.Out, "") << words;
  }
}

TEST_F(TagsCliTest, BadUsageExitsWith2AndSaysWhy) {
  // The file name mixes Chinese, Korean and an emoji, so the messages that quote it must carry
  // non-ASCII paths unchanged.
  std::string f = dir_.Write("歌 한😀.mp3", Audio(1000));
  ExpectBadUsage({
      {{}, "no file given"},
      {{"--set-v1", "title=x"}, "the file must come first, before --set-v1"},
      {{f, "--bogus"}, "unknown option: --bogus"},
      {{f, "-x"}, "unknown option: -x"},
      {{f, "--set-v1=title"}, "--set-v1 takes no value"},
      {{f, "title=x"}, "unexpected argument \"title=x\" (FIELD=VALUE after --set-v1 or --set-v2)"},
      {{f, "--remove-v1", "title=晴天 한😀"},
       "unexpected argument \"title=晴天 한😀\" (FIELD=VALUE after --set-v1 or --set-v2)"},
      {{f, f}, "unexpected argument \"" + f + "\" (FIELD=VALUE after --set-v1 or --set-v2)"},
      {{f, "--set-v1", "title"},
       "unexpected argument \"title\" (FIELD=VALUE after --set-v1 or --set-v2)"},
      {{f, "--set-v1", "composer=x"}, "unknown ID3v1 field composer"},  // not an ID3v1 field
      {{f, "--set-v2", "colour=red"}, "unknown ID3v2 field colour"},
      {{f, "--set-v2", "标题=x"}, "unknown ID3v2 field 标题"},
      {{f, "--set-v1", "title=x", "--remove-v1"}, "--set-v1 and --remove-v1 together"},
      {{f, "--set-v2", "title=x", "--remove-v2"}, "--set-v2 and --remove-v2 together"},
      {{f, "--set-v1", "genre=NoSuchGenre"}, "unknown genre NoSuchGenre"},
      {{f, "--set-v1", "genre=256"}, "unknown genre 256"},
      {{f, "--set-v1", "title=\xFF"}, "the value of title is not valid UTF-8"},
  });
  // None of the rejected commands may have touched the file, not even those that named valid
  // fields before the bad one.
  EXPECT_EQ(dir_.Read("歌 한😀.mp3"), Audio(1000));  // nothing was written
}

// tags --help has the form of the main help: a Usage block, then the options; the
// main help names tags the same way, so the two cannot drift apart.
TEST_F(TagsCliTest, HelpHasTheFormOfTheMainHelp) {
  Result help = Tags({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Err, "");
  // rfind from position 0 can only match at the start, so this checks that the help begins with
  // the Usage line.
  EXPECT_EQ(help.Out.rfind("Usage: corvane-cli tags ", 0), 0u) << help.Out;
  // -h after a file prints the same help, even for a file that does not exist.
  EXPECT_EQ(Tags({dir_.Path() + "a.mp3", "-h"}).Out, help.Out);
  // Each option must start an indented line; "--legacy " carries a trailing space so that
  // --legacy-only cannot satisfy it.
  for (const char* option : {"--set-v1", "--set-v2", "--remove-v1", "--remove-v2", "--legacy ",
                             "--to-unicode", "--legacy-only", "--convert-chinese", "--lang"}) {
    EXPECT_NE(help.Out.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  const std::string main = RunCli({"--help"}).Out;
  // Takes the Usage block from "corvane-cli tags " up to the first empty line; each of its lines,
  // stripped of leading spaces, must appear as a whole line in the main help.
  std::istringstream lines(help.Out.substr(help.Out.find("corvane-cli tags ")));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    EXPECT_NE(main.find(line.substr(line.find_first_not_of(' ')) + "\n"), std::string::npos)
        << line;
  }
}

TEST_F(TagsCliTest, MissingFileExitsWith1) {
  Result r = Tags({dir_.Path() + "missing.mp3"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("cannot open"), std::string::npos);
  // An edit of a missing file fails with 1 as well, not only a print.
  EXPECT_EQ(Tags({dir_.Path() + "missing.mp3", "--remove-v1"}).Status, 1);
}

TEST_F(TagsCliTest, FileWithoutTags) {
  Result r = Tags({dir_.Write("a.mp3", Audio(1000))});
  EXPECT_EQ(r.Status, 0);
  // Both keys are always present, and null when the file has no tag of that kind.
  EXPECT_EQ(r.Out, "{\"id3v1\": null, \"id3v2\": null}\n");
}

TEST_F(TagsCliTest, PrintsBothTagsAsJson) {
  // The ID3v2 title needs JSON escapes for its quotes and backslash, the artist is UTF-16 with a
  // byte-order mark, the genre is the reference "(17)" and the comment holds a newline and a
  // control byte.
  std::string v2 =
      Tag(3,
          Frame23("TIT2", Latin("Say \"hi\"\\")) +
              Frame23("TPE1", Bytes({1, 0xFF, 0xFE, 0x4C, 0x6B})) + Frame23("TCON", Latin("(17)")) +
              Frame23("COMM", Bytes({0}) + "eng" + Bytes({0}) + "a\nb\x01"),
          100);
  std::string v1 = Id3v1("\xB8\xE8", "Artist", "Album", "1999", "Comment", 0, 7, 17);
  Result r = Tags({dir_.Write("a.mp3", v2 + Audio(1000) + v1)});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(
      r.Out,
      "{\"id3v1\": {\"title\": \"\xE6\xAD\x8C\", \"artist\": \"Artist\", \"album\": \"Album\", "
      "\"year\": \"1999\", \"comment\": \"Comment\", \"track\": \"7\", \"genre\": \"17\"}, "
      "\"id3v2\": {\"title\": \"Say \\\"hi\\\"\\\\\", \"artist\": \"\xE6\xAD\x8C\", "
      "\"album\": \"\", \"year\": \"\", \"track\": \"\", \"genre\": \"Rock\", "
      "\"comment\": \"a\\nb\\u0001\", \"composer\": \"\", \"original_artist\": \"\", "
      "\"rights\": \"\", \"url\": \"\", \"encoder\": \"\"}}\n");
}

TEST_F(TagsCliTest, SetV1WritesOverTheFieldsAlreadyThere) {
  std::string audio = Audio(2000);
  std::string f = dir_.Write("a.mp3", audio + Id3v1("Old", "Artist", "", "1999", "", 0, 3, 17));
  // Setting two fields keeps every other field of the block as it was.
  EXPECT_EQ(Tags({f, "--set-v1", "title=\xE6\xAD\x8C", "comment=Hi"}).Status, 0);
  std::string bytes = dir_.Read("a.mp3");
  // The last two Id3v1 arguments, track and genre, stay 3 and 17 because they were not named.
  EXPECT_EQ(bytes, audio + Id3v1("\xB8\xE8", "Artist", "", "1999", "Hi", 0, 3, 17));
  // An empty track clears it to 0, and genre=Pop is stored as 13.
  EXPECT_EQ(Tags({f, "--set-v1", "genre=Pop", "track="}).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), audio + Id3v1("\xB8\xE8", "Artist", "", "1999", "Hi", 0, 0, 13));
  // An empty genre is stored as 255, and track=12 as 12.
  EXPECT_EQ(Tags({f, "--set-v1", "genre=", "track=12"}).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), audio + Id3v1("\xB8\xE8", "Artist", "", "1999", "Hi", 0, 12, 255));
  EXPECT_EQ(Tags({f, "--set-v1", "genre=200"}).Status, 0);
  // A genre number the list has no name for is printed as the number itself.
  EXPECT_NE(Tags({f}).Out.find("\"genre\": \"200\""), std::string::npos);
}

TEST_F(TagsCliTest, SetV1CreatesATag) {
  std::string audio = Audio(2000);
  std::string f = dir_.Write("a.mp3", audio);
  // --set-v1 without a field is an edit that changes nothing, not a print.
  Result nothing = Tags({f, "--set-v1"});
  EXPECT_EQ(nothing.Status, 0);
  EXPECT_EQ(nothing.Out, "");
  EXPECT_EQ(dir_.Read("a.mp3"), audio);
  // Genre names are matched without regard to case: "rock" is stored as 17, the same as "Rock" in
  // the test below.
  EXPECT_EQ(Tags({f, "--set-v1", "title=T", "genre=rock"}).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), audio + Id3v1("T", "", "", "", "", 0, 0, 17));
}

TEST_F(TagsCliTest, SetV2StoresGenresTheWayTheGenreBoxDoes) {
  std::string f = dir_.Write("a.mp3", Audio(2000));
  EXPECT_EQ(Tags({f, "--set-v2", "genre=Rock", "title=T"}).Status, 0);
  // The frame size 9 is one text-encoding byte plus the 8 bytes of "(17)Rock"; the three zeros are
  // the two flag bytes and that encoding byte.
  EXPECT_NE(dir_.Read("a.mp3").find("TCON" + BigEndian(9) + Bytes({0, 0, 0}) + "(17)Rock"),
            std::string::npos);
  EXPECT_NE(Tags({f}).Out.find("\"genre\": \"Rock\""), std::string::npos);
  // A genre given as a number is stored as its reference followed by its name.
  EXPECT_EQ(Tags({f, "--set-v2", "genre=13"}).Status, 0);
  EXPECT_NE(dir_.Read("a.mp3").find("(13)Pop"), std::string::npos);
  // A genre outside the list is stored as plain text: size 12 is 1 plus the 11 bytes of "Chinese
  // Pop".
  EXPECT_EQ(Tags({f, "--set-v2", "genre=Chinese Pop"}).Status, 0);
  EXPECT_NE(dir_.Read("a.mp3").find("TCON" + BigEndian(12) + Bytes({0, 0, 0}) + "Chinese Pop"),
            std::string::npos);
  Result r = Tags({f});
  EXPECT_NE(r.Out.find("\"genre\": \"Chinese Pop\""), std::string::npos);
  EXPECT_NE(r.Out.find("\"title\": \"T\""), std::string::npos);  // kept from before
}

TEST_F(TagsCliTest, SetV2WritesAllFieldsAndTwiceGivesTheSameFile) {
  std::string audio = Audio(3000);
  std::string f = dir_.Write("a.mp3", audio);
  std::vector<std::string> words = {f,
                                    "--set-v2",
                                    "title=歌名",
                                    "artist=A",
                                    "album=B",
                                    "year=2001",
                                    "track=1/2",
                                    "genre=Jazz",
                                    "comment=C",
                                    "composer=D",
                                    "original_artist=E",
                                    "rights=F",
                                    "url=http://g/",
                                    "encoder=H"};
  EXPECT_EQ(Tags(words).Status, 0);
  std::string once = dir_.Read("a.mp3");
  // Writing the same fields a second time must give the very same bytes.
  EXPECT_EQ(Tags(words).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), once);
  // The audio must still end the file after the tag was created in front of it.
  EXPECT_EQ(once.substr(once.size() - audio.size()), audio);
  EXPECT_EQ(
      Tags({f}).Out,
      "{\"id3v1\": null, \"id3v2\": {\"title\": \"歌名\", \"artist\": \"A\", \"album\": \"B\", "
      "\"year\": \"2001\", \"track\": \"1/2\", \"genre\": \"Jazz\", \"comment\": \"C\", "
      "\"composer\": \"D\", \"original_artist\": \"E\", \"rights\": \"F\", "
      "\"url\": \"http://g/\", \"encoder\": \"H\"}}\n");
}

TEST_F(TagsCliTest, RemoveBothVersions) {
  std::string audio = Audio(3000);
  std::string f = dir_.Write("a.mp3", Tag(3, Frame23("TIT2", Latin("x")), 50) + audio + Id3v1("t"));
  EXPECT_EQ(Tags({f, "--remove-v1", "--remove-v2"}).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), audio);
  // Removing tags that are no longer there succeeds and changes nothing.
  EXPECT_EQ(Tags({f, "--remove-v1", "--remove-v2"}).Status, 0);  // nothing to remove
  EXPECT_EQ(dir_.Read("a.mp3"), audio);
}

TEST_F(TagsCliTest, BothTagsSurviveEachOthersUpdates) {
  std::string audio = Audio(3000);
  std::string f = dir_.Write("a.mp3", audio);
  // Both tags are written by one command, then each is edited alone; neither edit may disturb the
  // other tag.
  EXPECT_EQ(Tags({f, "--set-v1", "title=one", "--set-v2", "title=two"}).Status, 0);
  EXPECT_EQ(Tags({f, "--set-v2", "artist=x"}).Status, 0);
  EXPECT_EQ(Tags({f, "--set-v1", "artist=y"}).Status, 0);
  Result r = Tags({f});
  EXPECT_NE(r.Out.find("\"id3v1\": {\"title\": \"one\", \"artist\": \"y\""), std::string::npos);
  EXPECT_NE(r.Out.find("\"id3v2\": {\"title\": \"two\", \"artist\": \"x\""), std::string::npos);
  EXPECT_EQ(Tags({f, "--remove-v2"}).Status, 0);
  // With the ID3v2 tag gone the file starts with the audio again, while the ID3v1 block still ends
  // it.
  EXPECT_EQ(dir_.Read("a.mp3").substr(0, audio.size()), audio);
  EXPECT_EQ(Tags({f, "--remove-v1"}).Status, 0);
  EXPECT_EQ(dir_.Read("a.mp3"), audio);
}

TEST_F(TagsCliTest, FileSizeLimitBelowTheFilesSize) {
  // ulimit -f below the file's size: a write that has to move the audio cannot make
  // the new file, fails with a message and leaves the file as it was, instead of being
  // killed by SIGXFSZ half-way; a write that fits in the tag is done in place.
  std::string before = Tag(3, Frame23("TIT2", Latin("Old")), 100) + Audio(200000);
  std::string f = dir_.Write("a.mp3", before);
  // The file, with about 200 KB of audio, is larger than either reading of the limit.
  const std::string limit = "ulimit -f 100;";  // 100 blocks: 50 or 100 KB
  // A 3000-byte comment cannot fit in the old tag, so this write would have to move the audio.
  Result r = RunCli({"tags", f, "--set-v2", "comment=" + std::string(3000, 'c')}, limit);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("writing the ID3v2 tag failed"), std::string::npos) << r.Err;
  EXPECT_EQ(dir_.Read("a.mp3"), before);
  // "New" is as long as "Old", so this write fits in place: the size is unchanged and so is the
  // audio.
  r = RunCli({"tags", f, "--set-v2", "title=New"}, limit);
  EXPECT_EQ(r.Status, 0) << r.Err;
  std::string after = dir_.Read("a.mp3");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(before.size() - 200000), before.substr(before.size() - 200000));
  EXPECT_NE(Tags({f}).Out.find("\"title\": \"New\""), std::string::npos);
}

TEST_F(TagsCliTest, GenreTextWithParenthesesSurvivesATitleWrite) {
  std::string f = dir_.Write(
      "a.mp3", Tag(3, Frame23("TIT2", Latin("Old")) + Frame23("TCON", Latin("Pop (live)")), 50) +
                   Audio(3000));
  // The title edit must not turn "Pop (live)" into a genre reference; the TCON frame must stay
  // byte for byte.
  EXPECT_EQ(Tags({f, "--set-v2", "title=New"}).Status, 0);
  Result r = Tags({f});
  EXPECT_NE(r.Out.find("\"genre\": \"Pop (live)\""), std::string::npos) << r.Out;
  EXPECT_NE(dir_.Read("a.mp3").find(Frame23("TCON", Latin("Pop (live)"))), std::string::npos);
}

// ---- Legacy code pages and the conversion to Unicode

TEST_F(TagsCliTest, LegacyCodePageReadsAndWritesOldText) {
  std::string audio = Audio(2000);
  std::string f = dir_.Write(
      "a.mp3", Tag(3, Frame23("TIT2", Latin("\xA9\x50\xAA\x4E\xAD\xDB")), 50) + audio);  // Big5
  // --legacy may come before the file, or after it as --legacy=big5; both must print the same.
  Result r = Tags({"--legacy", "big5", f});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("\"title\": \"周杰倫\""), std::string::npos) << r.Out;
  EXPECT_EQ(Tags({f, "--legacy=big5"}).Out, r.Out);
  // ID3v1 goes in the same code page; what Big5 lacks becomes "?".
  r = Tags({f, "--set-v1", "title=晴天 한", "--legacy", "big5"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string bytes = dir_.Read("a.mp3");
  // The last 128 bytes are the ID3v1 block: "TAG", the title's encoded bytes, a space, "?" for the
  // character the code page lacks, and the first zero of the padding, ten bytes in all.
  EXPECT_EQ(bytes.substr(bytes.size() - 128, 10), "TAG\xB4\xB8\xA4\xD1 ?" + std::string(1, '\0'));
}

TEST_F(TagsCliTest, ToUnicodeSaysWhatHappenedToEachFile) {
  std::string gbk = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC"))) + Audio(2000);
  std::string latin1 = Tag(3, Frame23("TIT2", Latin("Caf\xE9 del Mar"))) + Audio(2000);
  std::string a = dir_.Write("a.mp3", gbk);
  std::string b = dir_.Write("b.mp3", latin1);
  std::string c = dir_.Write("c.txt", gbk);
  std::string d = dir_.Path() + "missing.mp3";
  // Four files: one to convert, one in Western text, one that is not an MP3 and one missing; the
  // two failures make the status 1.
  Result r = Tags({"--to-unicode", a, b, c, d});
  EXPECT_EQ(r.Status, 1);
  // Latin-1 text is plain Western text: it stays as it is.
  EXPECT_EQ(r.Out, a + "\t已转换\n" + b + "\t无需转换\n" + c + "\t转换失败\t非MP3文件\n" + d +
                       "\t转换失败\t无法打开文件\n");
  // The totals on stderr: 4 files, 1 converted, 1 needing no conversion, 2 failed.
  EXPECT_NE(r.Err.find("文件总数：4 个文件\n\n1 个文件已转换！\n1 个文件无需转换！\n"
                       "2 个文件转换失败！\n"),
            std::string::npos)
      << r.Err;
  // Files that needed no conversion or failed are left byte for byte.
  EXPECT_EQ(dir_.Read("b.mp3"), latin1);
  EXPECT_EQ(dir_.Read("c.txt"), gbk);
  // Options may follow the files; after "--" every word is a file.
  std::string dashed = dir_.Write("--x.mp3", gbk);
  // "--" ends the options, so "--x.mp3" is taken as a file; a was converted above, so it now needs
  // no conversion.
  r = Tags({a, "--to-unicode", "--", dashed});
  EXPECT_EQ(r.Status, 0) << r.Out;
  EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), a + "\t无需转换");
  EXPECT_NE(r.Out.find(dashed + "\t已转换\n"), std::string::npos) << r.Out;
}

TEST_F(TagsCliTest, LegacyAndToUnicodeUsage) {
  std::string f = dir_.Write("a.mp3", Tag(3, Frame23("TIT2", Latin("\xC7\xE7"))) + Audio(100));
  const std::string before = dir_.Read("a.mp3");
  // "--legacy=" with an empty value is a bad value, not a missing one, and the message shows the
  // empty value between two spaces.
  ExpectBadUsage({
      {{f, "--legacy"}, "missing value for --legacy"},
      {{f, "--legacy", "utf8"}, "bad value for --legacy: utf8 (gbk|big5|sjis|western)"},
      {{f, "--legacy=", "--set-v1", "title=x"}, "bad value for --legacy:  (gbk|big5|sjis|western)"},
      {{"--to-unicode"}, "no file given"},
      {{"--to-unicode", "--legacy", "sjis"}, "no file given"},
      {{"--to-unicode", "--set-v1", f}, "--set-v1 does not belong to --to-unicode"},
      {{f, "--legacy-only"}, "--legacy-only belongs to --to-unicode"},
      {{f, "--", "--x"}, "-- belongs to --to-unicode or --convert-chinese"},
      {{"--convert-chinese"}, "missing value for --convert-chinese"},
      {{"--convert-chinese", "x2y", f}, "bad value for --convert-chinese: x2y"},
      {{"--convert-chinese", "t2s", "--to-unicode", f},
       "--to-unicode and --convert-chinese together"},
      {{"--convert-chinese", "t2s", "--set-v2", f},
       "--set-v2 does not belong to --convert-chinese"},
      {{"--convert-chinese", "t2s", "--legacy-only", f}, "--legacy-only belongs to --to-unicode"},
  });
  // Not one of the refused commands may have changed the file.
  EXPECT_EQ(dir_.Read("a.mp3"), before);
}

// ---- Against mutagen

class TagsCliMutagenTest : public TagsCliTest {
 protected:
  void SetUp() override {
    // Skips the test body when no python3 with mutagen is found.
    if (MutagenPython().empty()) GTEST_SKIP() << "python3 with mutagen is not installed";
  }
};

// The twelve fields of a "tags" JSON object's id3v2 part, by key (UTF-8).
std::map<std::string, std::string> Id3v2Json(const std::string& json) {
  // Reads the id3v2 object of the printed JSON into a key-to-value map; an id3v2 of null has no
  // "{" after the key and gives an empty map.
  std::map<std::string, std::string> fields;
  std::size_t at = json.find("\"id3v2\": {");
  if (at == std::string::npos) return fields;
  // 10 is the length of "\"id3v2\": {", so the scan starts just inside the object.
  for (std::size_t pos = at + 10; pos < json.size();) {
    std::size_t k0 = json.find('"', pos);
    if (k0 == std::string::npos) break;
    std::size_t k1 = json.find('"', k0 + 1);
    std::size_t v0 = json.find('"', k1 + 1);
    std::string value;
    std::size_t i = v0 + 1;
    for (; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\') ++i;  // good enough for the texts used here
      value += json[i];
    }
    fields[json.substr(k0 + 1, k1 - k0 - 1)] = value;
    pos = i + 1;
    // The object ends where "}" directly follows a value's closing quote.
    if (json.compare(pos, 1, "}") == 0) break;
  }
  return fields;
}

TEST_F(TagsCliMutagenTest, ReadsTheTextsMutagenReads) {
  for (const char* name :
       {"latin1_v23", "utf16_v23", "utf16_v24", "utf16be_v24", "utf8_v24", "latin1_v24"}) {
    std::string f = dir_.Write(std::string(name) + ".mp3", Audio(20000));
    ASSERT_TRUE(MutagenWrite(f, name));
    auto mutagen = MutagenRead(f, false);
    Result r = Tags({f});
    ASSERT_EQ(r.Status, 0) << name;
    auto ours = Id3v2Json(r.Out);
    // All twelve fields must be found, so a parse that stopped early fails here.
    ASSERT_EQ(ours.size(), 12u) << r.Out;
    // Each value must equal what mutagen reads under the same key.
    for (const auto& [key, value] : ours) EXPECT_EQ(value, mutagen[key]) << name << " " << key;
  }
}

TEST_F(TagsCliMutagenTest, SetV2KeepsPictureAudioAndId3v1AndMutagenReadsIt) {
  for (const char* name : {"latin1_v23", "utf16_v23", "utf8_v24", "utf16_v24"}) {
    std::string audio = Audio(60000, 11);
    std::string v1 = Id3v1("v1", "", "", "", "", 0, 1, 1);
    std::string f = dir_.Write(std::string(name) + ".mp3", audio);
    ASSERT_TRUE(MutagenWrite(f, name));
    {
      // The ID3v1 block is appended after mutagen has written its tag, so it ends the file.
      std::ofstream out(f, std::ios::binary | std::ios::app);
      out << v1;
    }
    auto before = MutagenRead(f, false);
    Result r = Tags({f, "--set-v2", "title=新的 title", "artist=New Artist", "genre=Rock"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::string bytes = dir_.Read(std::string(name) + ".mp3");
    // The audio and the ID3v1 block must come through the edit byte for byte at the end of the
    // file.
    EXPECT_EQ(bytes.substr(bytes.size() - audio.size() - 128), audio + v1) << name;
    auto after = MutagenRead(f, true);
    // The edited tag is ID3v2.3 whatever version the fixture had, and its one picture is kept
    // unchanged.
    EXPECT_EQ(after["version"], "2.3");
    EXPECT_EQ(after["title"], "新的 title");
    EXPECT_EQ(after["artist"], "New Artist");
    EXPECT_EQ(after["genre"], "Rock");
    EXPECT_EQ(after["album"], before["album"]) << name;
    EXPECT_EQ(after["comment"], before["comment"]) << name;
    EXPECT_EQ(after["composer"], before["composer"]) << name;
    EXPECT_EQ(after["pictures"], "1");
    EXPECT_EQ(after["picture0"], before["picture0"]) << name;
    auto ours = Id3v2Json(Tags({f}).Out);
    EXPECT_EQ(ours["title"], "新的 title");
    EXPECT_EQ(ours["album"], before["album"]);
  }
}

TEST_F(TagsCliMutagenTest, TitleWriteOnAUtf16TagKeepsTheChineseArtist) {
  // Tagged in UTF-16 by mutagen: artist 周杰伦, title 旧标题.
  std::ifstream in(CORVANE_SOURCE_DIR "/tests/data/utf16_artist.mp3", std::ios::binary);
  std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty read means the fixture could not be opened, which would make the rest meaningless.
  ASSERT_FALSE(original.empty());
  std::string f = dir_.Write("a.mp3", original);
  Result r = Tags({f, "--set-v2", "title=新标题"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  auto mutagen = MutagenRead(f, false);
  EXPECT_EQ(mutagen["title"], "新标题");
  EXPECT_EQ(mutagen["artist"], "周杰伦");
  EXPECT_EQ(mutagen["album"], "范特西");
}

// GBK in both tags, as old Chinese programs wrote them: after the conversion mutagen,
// which knows nothing of GBK, reads the Chinese, and a second conversion changes
// nothing.
TEST_F(TagsCliMutagenTest, ToUnicodeMakesGbkTagsReadableEverywhere) {
  std::string audio = Audio(20000, 3);
  std::string v1 = Id3v1("\xC7\xE7\xCC\xEC", "\xD6\xDC\xBD\xDC\xC2\xD7", "", "2003", "", 0, 7, 13);
  struct Case {
    const char* Name;
    std::string Before;
  };
  const Case cases[] = {
      {"both.mp3", Tag(3,
                       Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC")) +
                           Frame23("TPE1", Latin("\xD6\xDC\xBD\xDC\xC2\xD7")) +
                           Frame23("TALB", Utf16Text(u"叶惠美 한😀")),
                       100) +
                       audio + v1},
      {"v1only.mp3", audio + v1},
  };
  for (const Case& c : cases) {
    std::string f = dir_.Write(c.Name, c.Before);
    // Before the conversion mutagen does not show the GBK title as Chinese.
    EXPECT_NE(MutagenRead(f, false)["title"], "晴天") << c.Name;
    Result r = Tags({"--to-unicode", f});
    ASSERT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), f + "\t已转换");
    const std::string once = dir_.Read(c.Name);
    // The audio and the ID3v1 block are unchanged at the end of the file.
    EXPECT_EQ(once.substr(once.size() - audio.size() - 128), audio + v1) << c.Name;
    auto mutagen = MutagenRead(f, false);
    EXPECT_EQ(mutagen["title"], "晴天") << c.Name;
    EXPECT_EQ(mutagen["artist"], "周杰伦") << c.Name;
    // A second conversion finds nothing to do and leaves the bytes as they were.
    r = Tags({"--to-unicode", f});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), f + "\t无需转换");
    EXPECT_EQ(dir_.Read(c.Name), once) << c.Name;
  }
  EXPECT_EQ(MutagenRead(dir_.Path() + "both.mp3", false)["album"], "叶惠美 한😀");
  // The Korean and emoji of the UTF-16 album survive, and the ID3v1 genre 13 reads as Pop.
  EXPECT_EQ(MutagenRead(dir_.Path() + "v1only.mp3", false)["genre"], "Pop");
}

// Traditional tags made Simplified: the changed fields are written as Unicode, which
// mutagen reads; the audio stays; a second run has nothing to do.
TEST_F(TagsCliMutagenTest, ConvertChineseRewritesTheFieldsAsUnicode) {
  std::string audio = Audio(20000, 3);
  std::string both = dir_.Write("both.mp3", Tag(3,
                                                Frame23("TPE1", Utf16Text(u"周杰倫")) +
                                                    Frame23("TIT2", Utf16Text(u"後來的頭髮 한😀")) +
                                                    Frame23("TALB", Latin("Jay")),
                                                100) +
                                                audio);
  std::string v1 = dir_.Write("v1.mp3", audio);
  // The ID3v1-only file gets its Traditional text through --set-v1.
  ASSERT_EQ(Tags({v1, "--set-v1", "artist=周杰倫", "title=晴天"}).Status, 0);
  std::string text = dir_.Write("a.txt", "周杰倫");
  Result r = Tags({"--convert-chinese", "t2s", both, v1, text});
  // The text file fails, so the status is 1 although two files were converted.
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, both + "\t已转换\n" + v1 + "\t已转换\n" + text + "\t转换失败\t非MP3文件\n");
  EXPECT_EQ(r.Err,
            "文件总数：3 个文件\n\n2 个文件已转换！\n0 个文件无需转换！\n"
            "1 个文件转换失败！\n");
  auto mutagen = MutagenRead(both, false);
  EXPECT_EQ(mutagen["artist"], "周杰伦");
  EXPECT_EQ(mutagen["title"], "后来的头发 한😀");
  EXPECT_EQ(mutagen["album"], "Jay");
  const std::string once = dir_.Read("both.mp3");
  EXPECT_EQ(once.substr(once.size() - audio.size()), audio);
  Result json = Tags({v1});
  EXPECT_NE(json.Out.find("\"artist\": \"周杰伦\""), std::string::npos) << json.Out;
  // The file that is not an MP3 is never written.
  EXPECT_EQ(dir_.Read("a.txt"), "周杰倫");

  r = Tags({"--convert-chinese", "t2s", both});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), both + "\t无需转换");
  EXPECT_EQ(dir_.Read("both.mp3"), once);
  // Converting the other way brings the Traditional artist back.
  r = Tags({"--convert-chinese", "s2twp", both});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(MutagenRead(both, false)["artist"], "周杰倫");
}

// An ID3v1 tag in Big5 cannot hold the Simplified text: the file is left as it was.
TEST_F(TagsCliTest, ConvertChineseRefusesWhatTheCodePageCannotHold) {
  std::string f = dir_.Write("a.mp3", Audio(3000));
  // The Traditional artist is stored in Big5 in the ID3v1 block.
  ASSERT_EQ(Tags({f, "--set-v1", "artist=周杰倫", "--legacy", "big5"}).Status, 0);
  const std::string before = dir_.Read("a.mp3");
  Result r = Tags({"--convert-chinese", "t2s", "--legacy", "big5", f});
  EXPECT_EQ(r.Status, 1);
  // The Simplified text cannot be written in Big5, so the file fails, the reason says the text
  // exceeds the chosen legacy encoding, and its bytes stay.
  EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), f + "\t转换失败\t转换后的文字超出所选旧标签编码");
  EXPECT_EQ(dir_.Read("a.mp3"), before);
}

TEST_F(TagsCliMutagenTest, ToUnicodeWithWesternReadsLatin1) {
  // "\xE9\x65" spells the final e as \x65 because a hex escape takes every following hex digit,
  // and e is one.
  std::string f =
      dir_.Write("a.mp3", Tag(3, Frame23("TIT2", Latin("Caf\xE9 del Mar")) +
                                     Frame23("TPE1", Latin("Cr\xE8me Br\xFBl\xE9\x65"))) +
                              Audio(5000));
  // With --legacy western the Latin-1 bytes become Unicode that mutagen reads as accented text.
  Result r = Tags({"--to-unicode", "--legacy", "western", f});
  ASSERT_EQ(r.Status, 0) << r.Out;
  auto mutagen = MutagenRead(f, false);
  EXPECT_EQ(mutagen["title"], "Café del Mar");
  EXPECT_EQ(mutagen["artist"], "Crème Brûlée");
}

TEST_F(TagsCliMutagenTest, GenreTextWithParenthesesAsMutagenReadsIt) {
  std::string f = dir_.Write("a.mp3", Audio(3000));
  ASSERT_TRUE(MutagenWrite(f, "latin1_v23"));
  // A genre with parentheses must stay text through a later title write.
  EXPECT_EQ(Tags({f, "--set-v2", "genre=Pop (live)"}).Status, 0);
  EXPECT_EQ(Tags({f, "--set-v2", "title=流行"}).Status, 0);
  auto mutagen = MutagenRead(f, false);
  EXPECT_EQ(mutagen["genre"], "Pop (live)");
  EXPECT_EQ(mutagen["title"], "流行");
}

// ---- Other players read what corvane-cli writes: mutagen, TagLib, eyeD3, kid3-cli
// and ffprobe (ffmpeg), on one small fixture per case.

// A command's exit status and everything it printed, stderr included.
Result Shell(const std::string& command) {
  // stderr is merged into Out, so Err always stays empty.
  return Capture(command + " 2>&1");
}

bool HasProgram(const char* name) {
  // command -v succeeds only when the program can be found on PATH.
  return Shell(std::string("command -v ") + name + " >/dev/null").Status == 0;
}

// Real MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, 417 bytes each) of silence, so
// that ffprobe takes the file for an MP3.
std::string MpegAudio(int frames = 20) {
  // Each frame is this four-byte header padded with zeros to 417 bytes; the default 20 frames make
  // 8340 bytes.
  std::string frame = Bytes({0xFF, 0xFB, 0x90, 0x64});
  frame.resize(417, '\0');
  std::string audio;
  for (int i = 0; i < frames; ++i) audio += frame;
  return audio;
}

// A small PNG (1x1 pixel) for pictures.
std::string Png() {
  return Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82});
}

// What each second reader shows of a file: its output, to look for texts in.
struct Readers {
  // Taglib stays empty when no TagLib reader was built.
  std::string Ffprobe, Eyed3, Kid3, Taglib;
};

Readers ReadWithEveryone(const std::string& path) {
  Readers r;
  const std::string q = Quote(path);
  // Prints the format's tags and each stream's codec type, one key=value per line; a picture shows
  // up as a video stream.
  r.Ffprobe = Shell(
                  "ffprobe -v warning -show_entries format_tags:stream=codec_type -of "
                  "default=nw=1 " +
                  q)
                  .Out;
  // LANG=C.UTF-8 makes the tools print UTF-8, so Chinese texts can be searched for.
  r.Eyed3 = Shell("LANG=C.UTF-8 eyeD3 --no-color " + q).Out;
  // Asks kid3-cli for the title, artist and comment of tag 2.
  r.Kid3 =
      Shell("LANG=C.UTF-8 kid3-cli -c 'get title 2' -c 'get artist 2' -c 'get comment 2' " + q).Out;
#ifdef CORVANE_TAGLIB_READ
  r.Taglib = Shell(Quote(CORVANE_TAGLIB_READ) + " " + q).Out;
#endif
  return r;
}

class TagsInteropTest : public TagsCliTest {
 protected:
  void SetUp() override {
    // The test is skipped, not failed, when any reader is missing; GTEST_SKIP returns from SetUp
    // at the first one.
    for (const char* program : {"ffprobe", "eyeD3", "kid3-cli"}) {
      if (!HasProgram(program)) GTEST_SKIP() << program << " is not installed (scripts/setup.sh)";
    }
    if (MutagenPython().empty()) GTEST_SKIP() << "python3 with mutagen is not installed";
#ifndef CORVANE_TAGLIB_READ
    GTEST_SKIP() << "TagLib (libtag1-dev) was not found when building";
#endif
  }
};

// Fails with the whole output printed when the text is not found; the output expression is
// evaluated twice.
#define EXPECT_SHOWS(output, text) EXPECT_NE((output).find(text), std::string::npos) << (output)

// A frame with a lower-case identifier mid-tag: the edit keeps every frame byte for
// byte, the odd one moved behind the others, where the readers that stop at it
// (TagLib, eyeD3) find every other frame before it.
TEST_F(TagsInteropTest, BadFrameIdMidTag) {
  // The frame id is lower case, which ID3v2.3 frame ids are not.
  const std::string odd = Frame23("tpe1", Latin("odd"));
  const std::string picture =
      Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3}) + "cover" + Bytes({0}) + Png());
  const std::string f =
      dir_.Write("a.mp3", Tag(3, Frame23("TIT2", Latin("Old")) + odd + picture, 200) + MpegAudio());
  // The edit changes the title and adds an artist the tag did not have.
  Result r = Tags({f, "--set-v2", "title=新的", "artist=歌手"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The picture frame and the odd frame must both still be in the file, whole.
  EXPECT_NE(dir_.Read("a.mp3").find(picture), std::string::npos);
  EXPECT_NE(dir_.Read("a.mp3").find(odd), std::string::npos);
  auto mutagen = MutagenRead(f, false);
  EXPECT_EQ(mutagen["title"], "新的");
  EXPECT_EQ(mutagen["pictures"], "1");
  Readers readers = ReadWithEveryone(f);
  EXPECT_SHOWS(readers.Ffprobe, "title=新的");
  EXPECT_SHOWS(readers.Ffprobe, "codec_type=video");  // the picture
  EXPECT_SHOWS(readers.Eyed3, "新的");
  EXPECT_SHOWS(readers.Eyed3, "image/png");
  EXPECT_SHOWS(readers.Kid3, "新的");
  EXPECT_SHOWS(readers.Kid3, "歌手");
  EXPECT_SHOWS(readers.Taglib, "title=新的");
  EXPECT_SHOWS(readers.Taglib, "artist=歌手");
  EXPECT_SHOWS(readers.Taglib, "pictures=1");
}

// zlib of "\0Compressed": read, and an edit replaces the frame; every reader then
// shows the new title, none the old.
TEST_F(TagsInteropTest, CompressedFrame) {
  // The length 19 is given so the string keeps its zero bytes.
  const std::string zipped(
      "\x78\x9C\x63\x70\xCE\xCF\x2D\x28\x4A\x2D\x2E\x4E\x4D\x01\x00\x16\x00\x04\x16", 19);
  const std::string f = dir_.Write(
      "a.mp3",
      Tag(3, Frame23("TIT2", BigEndian(11) + zipped, 0x0080) + Frame23("TPE1", Latin("Band")),
          100) +
          MpegAudio());
  // The compressed title is read through corvane-cli before any edit.
  EXPECT_SHOWS(Tags({f}).Out, "\"title\": \"Compressed\"");
  ASSERT_EQ(Tags({f, "--set-v2", "title=New"}).Status, 0);
  EXPECT_EQ(MutagenRead(f, false)["title"], "New");
  Readers readers = ReadWithEveryone(f);
  for (const std::string* out :
       {&readers.Ffprobe, &readers.Eyed3, &readers.Kid3, &readers.Taglib}) {
    EXPECT_SHOWS(*out, "New");
    // No reader may show the old text anywhere in its output.
    EXPECT_EQ(out->find("Compressed"), std::string::npos) << *out;
  }
}

// ID3v2.4 with comment, lyrics and picture of empty descriptions in UTF-8: after an
// edit the tag is ID3v2.3 with UTF-16, and every empty description keeps its
// byte-order mark, so ffmpeg drops none of them and says nothing.
TEST_F(TagsInteropTest, EmptyDescriptionsInV24) {
  // Four ID3v2.4 frames in UTF-8 (encoding byte 3); the comment and lyrics use language "chi" with
  // empty descriptions, and the picture has an empty description too.
  const std::string f = dir_.Write(
      "a.mp3", Tag(4,
                   Frame24("TIT2", Bytes({3}) + "歌") +
                       Frame24("COMM", Bytes({3}) + "chi" + Bytes({0}) + "注释") +
                       Frame24("USLT", Bytes({3}) + "chi" + Bytes({0}) + "歌词") +
                       Frame24("APIC", Bytes({3}) + "image/png" + Bytes({0, 3, 0}) + Png()),
                   100) +
                   MpegAudio());
  ASSERT_EQ(Tags({f, "--set-v2", "artist=歌手"}).Status, 0);
  Readers readers = ReadWithEveryone(f);
  // No line of ffprobe's output may mention a byte-order mark.
  EXPECT_EQ(readers.Ffprobe.find("BOM"), std::string::npos) << readers.Ffprobe;
  EXPECT_SHOWS(readers.Ffprobe, "comment=注释");
  EXPECT_SHOWS(readers.Ffprobe, "歌词");
  EXPECT_SHOWS(readers.Ffprobe, "codec_type=video");
  EXPECT_SHOWS(readers.Taglib, "comments=:注释");
  EXPECT_SHOWS(readers.Taglib, "lyrics=歌词");
  EXPECT_SHOWS(readers.Taglib, "pictures=1");
  EXPECT_SHOWS(readers.Eyed3, "注释");
  EXPECT_SHOWS(readers.Kid3, "歌手");
  EXPECT_SHOWS(MutagenRead(f, false)["reprs"], "歌词");
}

// A mixed library converted to Unicode: GBK becomes UTF-16 (with a byte-order mark
// on the comment's empty description), Western text stays, the undecidable file waits
// for --legacy-only; every reader then shows each file's text right.
TEST_F(TagsInteropTest, MixedLibraryToUnicode) {
  struct File {
    const char* Name;
    std::string Title;  // marked ISO-8859-1
    const char* Outcome;
    const char* Shown;  // as every reader shows it afterwards
  };
  // The literal "M\xF6tley Cr\xFC" "e" is split because a hex escape would take the e as one more
  // hex digit.
  const File files[] = {
      {"gbk.mp3", "\xC7\xE7\xCC\xEC", "已转换", "晴天"},
      {"motley.mp3",
       "M\xF6tley Cr\xFC"
       "e",
       "无需转换", "Mötley Crüe"},
      {"beyonce.mp3", "Beyonc\xE9", "无需转换", "Beyoncé"},
      {"sigur.mp3", "Sigur R\xF3s", "无需转换", "Sigur Rós"},
      {"either.mp3", "a\xE7\xE3o", "需确认", "ação"},
  };
  std::vector<std::string> words = {"--to-unicode"};
  std::string expected;
  for (const File& file : files) {
    // The comment frame has language "chi", an empty description ended by a zero byte, then the
    // same title text.
    std::string bytes =
        Tag(3, Frame23("TIT2", Latin(file.Title)) +
                   Frame23("COMM", Latin("chi" + std::string(1, '\0') + file.Title))) +
        MpegAudio();
    words.push_back(dir_.Write(file.Name, bytes));
    expected += words.back() + "\t" + file.Outcome + "\n";
  }
  Result r = Tags(words);
  // The file left undecided makes the status 1.
  EXPECT_EQ(r.Status, 1);  // one file is left for the user
  // The outcomes come in the order the files were given.
  EXPECT_EQ(r.Out.substr(0, expected.size()), expected);
  EXPECT_SHOWS(r.Err, "1 个文件需确认！");
  for (const File& file : files) {
    // The undecided file was not converted, so it is not checked against the readers.
    if (std::string(file.Outcome) == "需确认") continue;
    SCOPED_TRACE(file.Name);
    const std::string path = dir_.Path() + file.Name;
    Readers readers = ReadWithEveryone(path);
    EXPECT_EQ(readers.Ffprobe.find("BOM"), std::string::npos) << readers.Ffprobe;
    EXPECT_SHOWS(readers.Ffprobe, std::string("title=") + file.Shown);
    EXPECT_SHOWS(readers.Ffprobe, std::string("comment=") + file.Shown);
    EXPECT_SHOWS(readers.Taglib, std::string("title=") + file.Shown);
    EXPECT_SHOWS(readers.Eyed3, file.Shown);
    EXPECT_SHOWS(readers.Kid3, file.Shown);
    EXPECT_EQ(MutagenRead(path, false)["title"], file.Shown);
  }
  // The user decides: the legacy code page after all.
  const std::string either = dir_.Path() + "either.mp3";
  // --legacy-only makes the file left undecided use the legacy code page.
  r = Tags({"--to-unicode", "--legacy-only", either});
  EXPECT_EQ(r.Status, 0) << r.Out;
  EXPECT_SHOWS(r.Out, "已转换");
  EXPECT_SHOWS(ReadWithEveryone(either).Taglib, "title=a玢o");
}

// A 100 KB tag under ulimit -f, with the edit past the limit: refused before any
// byte is written, with the reason, where it used to replace part of the tag.
TEST_F(TagsInteropTest, HundredKilobyteTagUnderTheFileSizeLimit) {
  const std::string picture =
      Frame23("APIC", Bytes({0}) + "image/png" + Bytes({0, 3, 0}) + Png() + Audio(100000, 9));
  const std::string before = Tag(3, picture + Frame23("TIT2", Latin("Old")), 500) + MpegAudio(300);
  // The file must be larger than 100 000 bytes, so that the limit falls inside it at either block
  // size.
  ASSERT_GT(before.size(), 100'000u);
  const std::string f = dir_.Write("a.mp3", before);
  // Under the limit the edit is refused with the size-limit message and the file stays as it was.
  Result r = RunCli({"tags", f, "--set-v2", "title=New"}, "ulimit -f 100;");  // 50 or 100 KB
  EXPECT_EQ(r.Status, 1);
  EXPECT_SHOWS(r.Err, "文件超过大小限制");
  EXPECT_EQ(dir_.Read("a.mp3"), before);
  // Without the limit the same edit is done, and the picture stays.
  ASSERT_EQ(Tags({f, "--set-v2", "title=New"}).Status, 0);
  Readers readers = ReadWithEveryone(f);
  EXPECT_SHOWS(readers.Taglib, "title=New");
  EXPECT_SHOWS(readers.Taglib, "pictures=1");
}

// --set-v1 with --set-v2: an ID3v2 write that cannot be done (the title is in an
// encrypted frame) leaves the ID3v1 block unwritten too, and says why.
TEST_F(TagsCliTest, CombinedEditIsAllOrNothing) {
  const std::string before =
      Tag(3, Frame23("TIT2", Bytes({0x80}) + "secret", 0x0040), 100) + Audio(3000) + Id3v1("v1");
  const std::string f = dir_.Write("a.mp3", before);
  Result r = Tags({f, "--set-v1", "title=New", "--set-v2", "title=New"});
  EXPECT_EQ(r.Status, 1);
  // The ID3v1 write is reported as failed too, the reason mentions the encryption, and not a
  // single byte of the file changes.
  EXPECT_SHOWS(r.Err, "writing the ID3v1 tag failed");
  EXPECT_SHOWS(r.Err, "加密");
  EXPECT_EQ(dir_.Read("a.mp3"), before);
}

}  // namespace
