// The session on real directories: the order of added files, the marks of the
// preview, and runs that shift, swap and undo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/session.h"
#include "core/session_support.h"
#include "support/temp_dir.h"
#include "tags/tag_bytes.h"
#include "text/encoding.h"

namespace {

using core::Conflict;
using coretest::OldNamesOf;

// Turns each name from the session's internal encoding into UTF-8, in the same order, so expected
// lists can be written as plain UTF-8 literals.
std::vector<std::string> Utf8(const std::vector<std::string>& internal) {
  std::vector<std::string> out;
  for (const std::string& name : internal) out.push_back(text::ToUtf8Lossy(name));
  return out;
}

// The files are written in reverse of the expected order, so the check cannot pass just because
// names come back in the order they were created; AddPaths must sort the directory itself.
TEST(SessionDiskTest, ADirectoryComesInNaturalOrder) {
  TempDir dir;
  // Letters without regard to case, digit runs as numbers; other characters by
  // their GB18030 bytes (한 83.., 😀 94.., 中 D6 D0).
  std::vector<std::string> expected = {"b.txt", "C.txt", "d2.txt", "d10.txt"};
  // IMG_1 to IMG_20 test digit runs compared as numbers: IMG_2 must come before IMG_10, where a
  // byte-by-byte order would put IMG_10 right after IMG_1.
  for (int i = 1; i <= 20; ++i) expected.push_back("IMG_" + std::to_string(i) + ".jpg");
  std::vector<std::string> more = {"한.txt", "😀.txt", "中1.txt", "中9.txt", "中10.txt"};
  expected.insert(expected.end(), more.begin(), more.end());
  std::vector<std::string> written = expected;
  std::reverse(written.begin(), written.end());
  for (const std::string& name : written) dir.Write(name);
  core::Session session;
  core::AddResult added = session.AddPaths({dir.Path()});
  // Every written file must be counted as added, 4 + 20 + 5 = 29 here, and none reported as left
  // out.
  EXPECT_EQ(added.Added, static_cast<int>(expected.size()));
  EXPECT_TRUE(added.LeftOut.empty());
  EXPECT_EQ(Utf8(OldNamesOf(session)), expected);
}

TEST(SessionDiskTest, DroppedItemsKeepTheirOrder) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir.Path() + "sub").c_str(), 0755), 0);
  for (const char* name : {"z.txt", "a.txt", "sub/b.txt", "sub/a.txt"}) dir.Write(name);
  core::Session session;
  // The loose files z.txt and a.txt come first, in the order given, even though the directory was
  // listed before them; the directory's own files follow in natural order. The missing gone.txt
  // only shows up in LeftOut.
  core::AddResult added = session.AddPaths(
      {dir.Path() + "sub", dir.Path() + "z.txt", dir.Path() + "gone.txt", dir.Path() + "a.txt"});
  EXPECT_EQ(OldNamesOf(session), (std::vector<std::string>{"z.txt", "a.txt", "a.txt", "b.txt"}));
  // Entry 2 is the a.txt inside sub, so its Directory is the sub path with a trailing slash; this
  // tells it apart from the top-level a.txt at index 1.
  EXPECT_EQ(session.Entries().Directory(2), dir.Path() + "sub/");
  ASSERT_EQ(added.LeftOut.size(), 1u);
  EXPECT_EQ(added.LeftOut[0].Path, dir.Path() + "gone.txt");
  EXPECT_EQ(added.LeftOut[0].Reason, core::LeftOutReason::Missing);
}

// A snapshot of the preview taken after it is built: one UTF-8 new name and one mark per row, plus
// the session's own count of marked rows.
struct MarkedPreview {
  std::vector<std::string> NewNames;
  std::vector<Conflict> Marks;
  int MarkCount = 0;
};

// Reads each row up to session.Count(); rows the preview left unnamed come back as empty strings.
MarkedPreview Preview(core::Session& session) {
  MarkedPreview shown;
  for (int i = 0; i < session.Count(); ++i) {
    shown.NewNames.push_back(text::ToUtf8Lossy(session.Entries().NewName(i)));
    shown.Marks.push_back(session.Entries().Mark(i));
  }
  shown.MarkCount = session.Entries().MarkCount();
  return shown;
}

TEST(SessionDiskTest, ThePreviewMarksRenamesThatWouldFail) {
  TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "ab.txt", "c.txt", "taken.txt"}) dir.Write(name);
  core::Session session;
  session.AddPaths(
      {dir.Path() + "a.txt", dir.Path() + "b.txt", dir.Path() + "ab.txt", dir.Path() + "c.txt"});
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Replace;
  // a.txt -> taken.txt, a file of its own; ab.txt -> takenb.txt; b and c stay.
  inputs.Replace.FindText = "a";
  inputs.Replace.ReplaceText = "taken";
  session.SetRule(inputs);
  session.Preview();
  MarkedPreview shown = Preview(session);
  EXPECT_EQ(shown.NewNames,
            (std::vector<std::string>{"taken.txt", "b.txt", "takenb.txt", "c.txt"}));
  // Only a.txt is marked: its target taken.txt already exists on disk and is not one of the listed
  // files. MarkCount counts marked rows, so it is 1.
  EXPECT_EQ(shown.Marks, (std::vector<Conflict>{Conflict::Exists, Conflict::None, Conflict::None,
                                                Conflict::None}));
  EXPECT_EQ(shown.MarkCount, 1);

  // The general rule with NameText "same", Step 0 and NameDigits 0 gives all four files one new
  // name; the first keeps it, and each later row is marked Duplicate.
  inputs.Tab = core::RuleTab::General;
  inputs.General.NameText = "same";
  inputs.General.Step = "0";
  inputs.General.NameDigits = "0";
  session.SetRule(inputs);
  session.Preview();
  shown = Preview(session);
  EXPECT_EQ(shown.Marks, (std::vector<Conflict>{Conflict::None, Conflict::Duplicate,
                                                Conflict::Duplicate, Conflict::Duplicate}));

  // Inserting "/" puts a path separator into every name, so all four rows are Invalid and
  // MarkCount counts all four.
  inputs.Tab = core::RuleTab::Insert;
  inputs.Insert.NameInsertText = "/";
  session.SetRule(inputs);
  session.Preview();
  EXPECT_EQ(Preview(session).Marks, std::vector<Conflict>(4, Conflict::Invalid));
  EXPECT_EQ(Preview(session).MarkCount, 4);
  // taken.txt was written with no content, and it still reads empty after three previews.
  EXPECT_EQ(dir.Read("taken.txt"), "") << "the preview touches nothing";
}

TEST(SessionDiskTest, MarksSeeWhatTheDirectoryHoldsNow) {
  TempDir dir;
  std::vector<std::string> names;
  // Enough names that the directory is read as a whole rather than name by name.
  for (int i = 0; i < 40; ++i) names.push_back("f" + std::to_string(i) + ".txt");
  for (const std::string& name : names) dir.Write(name);
  // A directory named sub0.txt also counts as a taken name for a file's rename.
  ASSERT_EQ(mkdir((dir.Path() + "sub0.txt").c_str(), 0755), 0);
  core::Session session;
  session.AddPaths({dir.Path()});
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Replace;
  inputs.Replace.FindText = "f";
  inputs.Replace.ReplaceText = "sub";
  session.SetRule(inputs);
  session.Preview();
  // f0.txt -> sub0.txt, a directory's name; the others are free.
  EXPECT_EQ(session.Entries().Mark(0), Conflict::Exists);
  EXPECT_EQ(session.Entries().MarkCount(), 1);
  // An entry taken out of the list leaves its file, and its name, on disk.
  std::vector<bool> remove(session.Count());
  // Remove takes one flag per entry; only index 39 is set, which is f39.txt in natural order.
  remove[39] = true;  // f39.txt
  session.Remove(remove);
  // A fresh RuleInputs uses the general numbering, so prefix h gives h0.txt upward; none of these
  // names is on disk.
  core::RuleInputs general;
  general.General.NamePrefix = "h";
  session.SetRule(general);
  session.Preview();
  EXPECT_EQ(session.Entries().MarkCount(), 0) << "h0.txt .. h38.txt are free";
  general.General.NamePrefix = "f";
  // With Start 1, each fN.txt becomes f(N+1).txt. Every target is freed by the next file moving,
  // except f39.txt, which is still on disk but no longer in the list.
  general.General.Start = "1";
  general.General.Step = "1";
  general.General.NameText = "";
  session.SetRule(general);
  session.Preview();
  // f38.txt -> f39.txt, the name of the file taken out of the list: the shift by one
  // cannot end, so none of it can move.
  EXPECT_EQ(session.Entries().Mark(38), Conflict::Exists);
  // f0 -> f1 depends on f1 moving away, and so on up to f38, which cannot move; so the whole chain
  // is marked, not only its last link.
  EXPECT_EQ(session.Entries().Mark(0), Conflict::Exists);
  // A file another program makes meanwhile is seen too.
  general.General.NamePrefix = "h";
  general.General.Start = "0";
  session.SetRule(general);
  // h7.txt is written after SetRule but before Preview, so the preview must read the directory
  // again instead of reusing an earlier listing.
  dir.Write("h7.txt");
  session.Preview();
  EXPECT_EQ(session.Entries().Mark(7), Conflict::Exists);
  EXPECT_EQ(session.Entries().MarkCount(), 1);
}

TEST(SessionDiskTest, MarksFollowTheAutomaticPreviewCount) {
  TempDir dir;
  for (const char* name : {"a", "b", "c", "d"}) dir.Write(name);
  core::Session session;
  session.SetPreviewOptions(coretest::AutoPreview(2));
  core::RuleInputs inputs;
  inputs.General.NameText = "x";
  inputs.General.Step = "0";
  inputs.General.NameDigits = "0";
  session.SetRule(inputs);
  // The rule and the preview count are set before the files are added; adding them builds the
  // preview without a Preview call.
  session.AddPaths({dir.Path()});
  // Only two rows show names; their marks still weigh the names of all four.
  MarkedPreview shown = Preview(session);
  // AutoPreview(2) names only the first two rows. Both get x0 because Step 0 keeps the counter
  // where it is.
  EXPECT_EQ(shown.NewNames, (std::vector<std::string>{"x0", "x0", "", ""}));
  EXPECT_EQ(shown.Marks, (std::vector<Conflict>{Conflict::None, Conflict::Duplicate, Conflict::None,
                                                Conflict::None}));
  // Removing the first refreshes the preview: the duplicate is the first now.
  session.Remove({true});
  shown = Preview(session);
  EXPECT_EQ(shown.Marks,
            (std::vector<Conflict>{Conflict::None, Conflict::Duplicate, Conflict::None}));
}

TEST(SessionDiskTest, RenumberingSwapAndShiftSucceedAndUndoRestoresEveryFile) {
  TempDir dir;
  // Each file holds its own original name as content, so every rename can be traced by reading the
  // content.
  for (const char* name : {"1.txt", "2.txt", "3.txt"}) dir.Write(name, name);
  core::Session session;
  session.AddPaths({dir.Path()});
  core::RuleInputs inputs;
  // Start 2 maps 1 -> 2, 2 -> 3, 3 -> 4. Two of the targets are current names of other listed
  // files, so the run has to order the moves; the preview marks no conflict.
  inputs.General.Start = "2";
  session.SetRule(inputs);
  session.Preview();
  EXPECT_EQ(session.Entries().MarkCount(), 0) << "a shift is no conflict";
  core::RunResult run = session.Run();
  EXPECT_EQ(run.Done, 3);
  EXPECT_EQ(dir.Read("4.txt"), "3.txt");
  EXPECT_EQ(dir.Read("2.txt"), "1.txt");
  // After the run, the old names are the new ones. The rule still gives 2.txt for entry 0, so
  // nothing is marked.
  EXPECT_EQ(OldNamesOf(session), (std::vector<std::string>{"2.txt", "3.txt", "4.txt"}));
  EXPECT_EQ(session.Entries().NewName(0), "2.txt");
  EXPECT_EQ(session.Entries().MarkCount(), 0);

  // Down by two, to 0 1 2, then undo: all three files back.
  inputs.General.Start = "0";
  // Start 0 maps 2 -> 0, 3 -> 1, 4 -> 2.
  session.SetRule(inputs);
  run = session.Run();
  EXPECT_EQ(run.Done, 3);
  EXPECT_EQ(dir.Read("0.txt"), "1.txt");
  // Undo reverts only the last run: the files go back to 2, 3 and 4, not to 1, 2 and 3, and each
  // entry's status becomes Restored.
  core::RunResult undo = session.Undo();
  EXPECT_EQ(undo.Done, 3);
  EXPECT_EQ(undo.Total, 3);
  EXPECT_EQ(dir.Read("2.txt"), "1.txt");
  EXPECT_EQ(dir.Read("3.txt"), "2.txt");
  EXPECT_EQ(dir.Read("4.txt"), "3.txt");
  EXPECT_FALSE(dir.Exists("0.txt"));
  EXPECT_EQ(session.Entries().Status(0), core::Outcome::Restored);
}

// The conversion touches the selected MP3 files only and marks each of them; the
// others keep their bytes and show nothing.
TEST(SessionDiskTest, ConvertsTheTagsOfTheSelectedMp3Files) {
  using namespace tagtest;
  TempDir dir;
  const std::string audio = Audio(2000);
  const std::string gbk = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC"))) + audio;  // 晴天
  const std::string unicode = Tag(3, Frame23("TIT2", Utf16Text(u"한😀 晴天"))) + audio;
  // substr(0, 300) cuts the tag short, so d.mp3 is an MP3 whose tag cannot be read whole.
  const std::string damaged = Tag(3, Frame23("TIT2", Latin("\xC7\xE7")), 9000).substr(0, 300);
  struct File {
    const char* Name;
    std::string Bytes;
    bool Selected;
    core::Outcome Outcome;
    bool Changed;
  };
  // Only selected MP3 files are handled, matched case-insensitively (b.MP3 counts). That makes
  // Total 3 (a, b, d): c.txt is skipped despite being selected, and e.mp3 is not selected.
  const File files[] = {
      {"a.mp3", gbk, true, core::Outcome::Converted, true},
      {"b.MP3", unicode, true, core::Outcome::AlreadyUnicode, false},
      {"c.txt", gbk, true, core::Outcome::None, false},
      {"d.mp3", damaged, true, core::Outcome::ConvertFailed, false},
      {"e.mp3", gbk, false, core::Outcome::None, false},
  };
  core::Session session;
  std::vector<bool> selected;
  for (const File& f : files) {
    dir.Write(f.Name, f.Bytes);
    session.AddNames(dir.Path(), {f.Name});
    selected.push_back(f.Selected);
  }
  std::vector<std::pair<int, int>> progress;
  core::ConversionResult result = session.ConvertTagsToUnicode(
      selected, text::LegacyCodePage::Gbk,
      [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(result.Total, 3);
  EXPECT_EQ(result.Converted, 1);
  EXPECT_EQ(result.Unneeded, 1);
  ASSERT_FALSE(progress.empty());
  // The last progress call reports 3 of 3, the count of selected MP3 files rather than all five.
  EXPECT_EQ(progress.back(), std::make_pair(3, 3));
  for (int i = 0; i < 5; ++i) {
    const File& f = files[i];
    EXPECT_EQ(session.Entries().Status(i), f.Outcome) << f.Name;
    EXPECT_EQ(dir.Read(f.Name) != f.Bytes, f.Changed) << f.Name;
  }
  // The same again: nothing left to convert.
  const std::string converted = dir.Read("a.mp3");
  // A second pass with no progress callback finds a.mp3 already Unicode and leaves its bytes
  // alone.
  result = session.ConvertTagsToUnicode(selected, text::LegacyCodePage::Gbk);
  EXPECT_EQ(result.Unneeded, 2);
  EXPECT_EQ(session.Entries().Status(0), core::Outcome::AlreadyUnicode);
  EXPECT_EQ(dir.Read("a.mp3"), converted);

  // Single-file calls give the reason directly: not an MP3, a path that cannot be opened, or a tag
  // that cannot be parsed.
  EXPECT_EQ(core::ConvertFileToUnicode(dir.Path() + "c.txt", text::LegacyCodePage::Gbk),
            core::Conversion::NotMp3);
  EXPECT_EQ(core::ConvertFileToUnicode(dir.Path() + "gone.mp3", text::LegacyCodePage::Gbk),
            core::Conversion::CannotOpen);
  EXPECT_EQ(core::ConvertFileToUnicode(dir.Path() + "d.mp3", text::LegacyCodePage::Gbk),
            core::Conversion::DamagedTag);
}

// Files rewritten whole wait for the end of the batch: one replaced by another
// program meanwhile fails and keeps that program's bytes, and only that one.
TEST(SessionDiskTest, ABatchedConversionFailsOnlyTheFileReplacedMeanwhile) {
  using namespace tagtest;
  TempDir dir;
  const std::string gbk = Tag(3, Frame23("TIT2", Latin("\xC7\xE7\xCC\xEC"))) + Audio(3000);
  const std::string unicode = Tag(3, Frame23("TIT2", Utf16Text(u"\uD55C\U0001F600"))) + Audio(3000);
  // ASCII, Chinese (晴天), an emoji with Hangul; the second one is already Unicode.
  const std::vector<std::string> names = {"a.mp3", "\xE6\x99\xB4\xE5\xA4\xA9.mp3",
                                          "\xF0\x9F\x98\x80\xED\x95\x9C.mp3", "z.mp3"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    dir.Write(name, name == names[1] ? unicode : gbk);
    paths.push_back(*text::FromUtf8(dir.Path() + name));
  }
  // Wraps ConvertFileToUnicode with the shared batch. Right after the third path is handled, it
  // swaps a different file in under that name through rename, before the batch writes its results.
  auto convert = [&](std::string_view path, std::string* undecided, platform::ReplaceBatch* batch) {
    core::Conversion conversion = core::ConvertFileToUnicode(
        path, text::LegacyCodePage::Gbk, tags::LegacyChoice::Judged, undecided, batch);
    if (path == paths[2]) {
      dir.Write("theirs", "THEIRS");
      std::rename((dir.Path() + "theirs").c_str(), (dir.Path() + names[2]).c_str());
    }
    return conversion;
  };
  std::vector<std::string> undecided;
  std::vector<std::size_t> done;
  // ConvertFiles reports each finished index in turn; the undecided list is passed in empty.
  std::vector<core::Conversion> conversions =
      core::ConvertFiles(paths, convert, undecided, [&](std::size_t k) { done.push_back(k); });
  // Only the swapped-in file fails to write and keeps THEIRS; the first and last files are still
  // converted.
  EXPECT_EQ(conversions, (std::vector<core::Conversion>{
                             core::Conversion::Converted, core::Conversion::Unneeded,
                             core::Conversion::WriteFailed, core::Conversion::Converted}));
  EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(dir.Read(names[1]), unicode);
  EXPECT_EQ(dir.Read(names[2]), "THEIRS");
  // The two rewritten files are now judged Unneeded when converted again.
  for (const std::string& name : {names[0], names[3]}) {
    EXPECT_NE(dir.Read(name), gbk) << name;
    EXPECT_EQ(
        core::ConvertFileToUnicode(*text::FromUtf8(dir.Path() + name), text::LegacyCodePage::Gbk),
        core::Conversion::Unneeded)
        << name;
  }
  std::vector<std::string> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    onDisk.push_back(entry.path().filename().string());
  }
  std::sort(onDisk.begin(), onDisk.end());
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  // The directory holds exactly the four names: no leftover file from the batch and no stray
  // theirs.
  EXPECT_EQ(onDisk, expected);
}

TEST(SessionDiskTest, TagValuesBecomeValidNames) {
  coretest::TableReader reader;
  // TableReader serves tag records by path, so no file needs to exist under /m/.
  tags::TagRecord& acdc = reader.Tags["/m/a.mp3"];
  acdc.Artist = "AC/DC";
  acdc.Title = "T\x01itle\x7F";
  acdc.Track = "3/12";
  reader.Tags["/m/b.mp3"].Artist = text::Literal("周杰伦/아이유😀");
  core::Session session(&reader);
  session.AddNames("/m/", {"a.mp3", "b.mp3"});
  core::RuleInputs inputs;
  inputs.Tab = core::RuleTab::Mp3;
  inputs.Mp3.Pattern = "#1 - #2 #4";
  session.SetRule(inputs);
  session.Preview();
  // Slashes become full-width solidi and the control bytes 0x01 and 0x7F are dropped. b.mp3 has no
  // title or track, so those fields come out empty, leaving two spaces before the extension.
  EXPECT_EQ(Utf8(coretest::NewNamesOf(session)),
            (std::vector<std::string>{"AC／DC - Title 3／12.mp3", "周杰伦／아이유😀 -  .mp3"}));
  // The cleaned name is valid, so a.mp3 gets no Invalid mark.
  EXPECT_EQ(session.Entries().Mark(0), Conflict::None);
}

}  // namespace
