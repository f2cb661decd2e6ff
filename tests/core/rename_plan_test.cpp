// The planner on names alone: which renames would fail and why, and the order of
// the moves. The disk is a set of names.
#include "core/rename_plan.h"

#include <gtest/gtest.h>

#include <set>

#include "text/encoding.h"

namespace {

using core::Conflict;

class SetProbe : public core::DiskProbe {
 public:
  std::set<std::pair<std::uint32_t, std::string>> Names;
  int Calls = 0;
  std::vector<bool> Taken(const core::PlanNames& entries, const std::vector<int>& asked) override {
    ++Calls;
    std::vector<bool> taken;
    for (int i : asked) {
      core::PlanEntry entry = entries.At(i);
      taken.push_back(Names.count({entry.Directory, std::string(entry.Target)}) > 0);
    }
    return taken;
  }
};

// One entry: old name -> target in directory 0, names in UTF-8.
struct Rename {
  std::string Old, Target;
  std::uint32_t Directory = 0;
};

// windows: directory 0 lies on a volume with Windows' rules.
std::vector<Conflict> ConflictsOf(const std::vector<Rename>& renames,
                                  const std::vector<std::string>& onDisk, int count = -1,
                                  bool windows = false) {
  std::vector<std::string> internal;
  for (const Rename& r : renames) {
    internal.push_back(text::Literal(r.Old));
    std::optional<std::string> target = text::FromUtf8(r.Target);
    internal.push_back(target ? *target : r.Target);
  }
  std::vector<core::PlanEntry> entries;
  for (std::size_t i = 0; i < renames.size(); ++i) {
    entries.push_back({renames[i].Directory, internal[2 * i], internal[2 * i + 1]});
  }
  SetProbe disk;
  for (const Rename& r : renames) disk.Names.insert({r.Directory, text::Literal(r.Old)});
  for (const std::string& name : onDisk) disk.Names.insert({0, text::Literal(name)});
  core::RenamePlan plan(entries, std::vector<bool>{windows});
  return plan.Conflicts(count < 0 ? static_cast<int>(entries.size()) : count, disk);
}

TEST(RenamePlanTest, MarksWhatWouldFail) {
  const Conflict ok = Conflict::None, dup = Conflict::Duplicate, taken = Conflict::Exists,
                 bad = Conflict::Invalid;
  struct Case {
    const char* what;
    std::vector<Rename> renames;
    std::vector<std::string> onDisk;
    std::vector<Conflict> expected;
  } cases[] = {
      {"free names", {{"a", "b"}, {"中", "한"}}, {}, {ok, ok}},
      {"two entries, one name", {{"a", "x"}, {"b", "x"}, {"c", "x"}}, {}, {ok, dup, dup}},
      {"the same name in other directories", {{"a", "x", 0}, {"b", "x", 1}}, {}, {ok, ok}},
      {"a file of its own", {{"a", "😀"}}, {"😀"}, {taken}},
      {"a file the run moves away", {{"a", "b"}, {"b", "c"}}, {}, {ok, ok}},
      {"a chain whose end is taken", {{"a", "b"}, {"b", "c"}}, {"c"}, {taken, taken}},
      {"a swap", {{"a", "b"}, {"b", "a"}}, {}, {ok, ok}},
      {"a rotation", {{"1", "2"}, {"2", "3"}, {"3", "1"}}, {}, {ok, ok, ok}},
      {"held by an entry that stays", {{"a", "b"}, {"b", "b"}}, {}, {taken, ok}},
      {"held by a duplicate that fails",
       {{"a", "b"}, {"x", "y"}, {"b", "y"}},
       {},
       {taken, ok, dup}},
      {"names no file can have",
       {{"a", ""}, {"b", "."}, {"c", ".."}, {"d", "AC/DC"}, {"e", std::string(256, 'x')}},
       {},
       {bad, bad, bad, bad, bad}},
      {"255 bytes is still a name", {{"a", std::string(255, 'x')}}, {}, {ok}},
      // 85 Chinese characters take 255 bytes in UTF-8 and are a name; 86 are not.
      {"long Chinese names",
       {{"a",
         [] {
           std::string s;
           for (int i = 0; i < 86; ++i) s += "中";
           return s;
         }()}},
       {},
       {bad}},
      {"no move needed", {{"same", "same"}}, {}, {ok}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConflictsOf(c.renames, c.onDisk), c.expected);
  }
}

// On FAT, exFAT, NTFS and SMB volumes names meet ignoring letter case, and the
// characters Windows refuses make a name invalid; elsewhere the same renames are fine.
TEST(RenamePlanTest, MarksWhatAWindowsVolumeRefuses) {
  const Conflict ok = Conflict::None, dup = Conflict::Duplicate, taken = Conflict::Exists,
                 bad = Conflict::Invalid;
  struct Case {
    const char* what;
    std::vector<Rename> renames;
    std::vector<Conflict> onWindows, elsewhere;
  } cases[] = {
      {"a change of case alone",
       {{"song.mp3", "SONG.MP3"}, {"한.txt", "한.TXT"}},
       {ok, ok},
       {ok, ok}},
      {"a swap by case", {{"2.txt", "1.TXT"}, {"1.txt", "2.TXT"}}, {ok, ok}, {ok, ok}},
      {"targets that differ by case", {{"a", "X.txt"}, {"b", "x.txt"}}, {ok, dup}, {ok, ok}},
      {"held by an entry that stays", {{"a", "B"}, {"b", "b"}}, {taken, ok}, {ok, ok}},
      {"characters Windows refuses",
       {{"a", "a:b.txt"},
        {"b", "what?.mp3"},
        {"c", "中|"},
        {"d", "<>"},
        {"e", "\"x\""},
        {"f", "a*"},
        {"g", "AC\\DC"},
        {"h", "tab\there"}},
       std::vector<Conflict>(8, bad),
       std::vector<Conflict>(8, ok)},
      {"a dot or a space at the end",
       {{"a", "x."}, {"b", "x "}, {"c", ".x"}},
       {bad, bad, ok},
       {ok, ok, ok}},
      // GBK trail bytes that are "\\" and "|" are parts of characters, not those.
      {"trail bytes", {{"a", "乗亅.txt"}}, {ok}, {ok}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConflictsOf(c.renames, {}, -1, true), c.onWindows);
    EXPECT_EQ(ConflictsOf(c.renames, {}, -1, false), c.elsewhere);
  }
}

TEST(RenamePlanTest, NotRepresentableOnDiskIsInvalid) {
  // A lone lead byte is no character: the name has no UTF-8 form.
  std::string old = "a";
  std::string target = "b\xD6";
  std::vector<core::PlanEntry> entries = {{0, old, target}};
  core::RenamePlan plan(entries);
  SetProbe disk;
  EXPECT_EQ(plan.Conflicts(1, disk), std::vector<Conflict>{Conflict::Invalid});
  EXPECT_FALSE(core::IsValidTarget(std::string("n\0ul", 4)));
}

TEST(RenamePlanTest, OnlyTheCountAskedIsMarkedAndTheDiskIsAskedOnce) {
  // A shift of 1000 by one: one chain; its free end is asked about once.
  std::vector<std::string> names;
  for (int i = 0; i <= 1000; ++i) names.push_back(std::to_string(i));
  std::vector<core::PlanEntry> entries;
  for (int i = 0; i < 1000; ++i) entries.push_back({0, names[i], names[i + 1]});
  core::RenamePlan plan(entries);
  SetProbe disk;
  std::vector<Conflict> marks = plan.Conflicts(10, disk);
  EXPECT_EQ(marks.size(), 10u);
  EXPECT_EQ(disk.Calls, 1);
  disk.Names.insert({0, "1000"});
  EXPECT_EQ(plan.Conflicts(3, disk), std::vector<Conflict>(3, Conflict::Exists));
}

TEST(RenamePlanTest, OrderMovesChainsFromTheFreeEndAndClosesCycles) {
  std::vector<std::string> names = {"1", "2", "3", "a", "b", "x", "y", "z"};
  std::vector<core::PlanEntry> entries = {
      {0, names[0], names[1]},  // 1 -> 2
      {0, names[1], names[2]},  // 2 -> 3
      {0, names[2], "4"},       // 3 -> 4: the free end
      {0, names[3], names[4]},  // a -> b
      {0, names[4], names[3]},  // b -> a
      {0, names[5], names[6]},  // x -> y, held by y, which stays
      {0, names[6], names[6]},  // y stays
      {0, names[7], names[0]},  // z -> 1 starts the chain before 1
  };
  core::RenamePlan plan(entries);
  core::RenamePlan::Moves moves = plan.Order();
  ASSERT_EQ(moves.Groups.size(), 2u);
  auto group = [&](int g) {
    const auto& range = moves.Groups[g];
    return std::vector<int>(moves.Order.begin() + range.Begin, moves.Order.begin() + range.End);
  };
  EXPECT_EQ(group(0), (std::vector<int>{2, 1, 0, 7}));
  EXPECT_FALSE(moves.Groups[0].Cycle);
  EXPECT_EQ(group(1), (std::vector<int>{3, 4}));
  EXPECT_TRUE(moves.Groups[1].Cycle);
  EXPECT_EQ(moves.Blocked, std::vector<int>{5});
}

}  // namespace
