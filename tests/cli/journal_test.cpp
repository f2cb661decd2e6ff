// The journal end to end through corvane-cli: undo after the program has exited, and
// the kill harness — a run with a chain, a swap and a 3-cycle killed after every
// possible number of moves, or meeting a failing volume mid-cycle, then recovered
// both ways. Every file must end under its old or its new name with its own content,
// no temporary name may be left, and the journal must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "cli/cli_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The list order 2 3 1 | 5 4 | 6 | 8 9 numbered from 1: a 3-cycle (2→1, 3→2, 1→3), a
// swap (5↔4), a name kept (6) and a chain (9→8→7, 7 free): nine renames in all, or
// seven where the swap is one exchange of names.
const char* const kOrder[] = {"2", "3", "1", "5", "4", "6", "8", "9"};
const std::map<std::string, std::string> kNewName = {
    {"2", "1"}, {"3", "2"}, {"1", "3"}, {"5", "4"}, {"4", "5"}, {"6", "6"}, {"8", "7"}, {"9", "8"}};
constexpr int kRenames = 9;
constexpr int kRenamesWithExchange = 7;
// The shim's setting for file systems that cannot exchange two names.
constexpr const char* kNoExchange = "CORVANE_SHIM_NO_EXCHANGE=1 ";

struct Harness {
  TempDir files;
  TempDir state;

  Harness() {
    for (const auto& [old, name] : kNewName) files.Write(old, "content " + old);
  }
  std::string Env(const std::string& extra = "") const {
    // ASan must not insist on coming first when the shim is preloaded.
    return "XDG_STATE_HOME=" + Quote(state.Path()) + " ASAN_OPTIONS=verify_asan_link_order=0 " +
           extra + " ";
  }
  Result Run(const std::string& shimSettings) const {
    std::string paths;
    for (const char* name : kOrder) paths += " " + Quote(files.Path() + name);
    std::string command = "--run --digits 0 --start 1" + paths;
    return CliWithEnv(Env("LD_PRELOAD=" + Quote(CORVANE_SHIM) + " " + shimSettings), command);
  }
  Result Cli(const std::string& args) const { return CliWithEnv(Env(), args); }

  // Each file's name now, by its content: "content 2" under "1" gives 2→1.
  std::map<std::string, std::string> Where() const {
    std::map<std::string, std::string> where;
    for (const auto& entry : fs::directory_iterator(files.Path())) {
      std::string name = entry.path().filename().string();
      std::string content = files.Read(name);
      where[content.substr(content.find(' ') + 1)] = name;
    }
    return where;
  }
  std::size_t Journals() const {
    std::size_t count = 0;
    if (!fs::exists(state.Path() + "corvane")) return 0;
    for (const auto& entry : fs::directory_iterator(state.Path() + "corvane")) {
      count += entry.path().extension() == ".journal";
    }
    return count;
  }
};

std::map<std::string, std::string> OldNames() {
  std::map<std::string, std::string> names;
  for (const auto& [old, name] : kNewName) names[old] = old;
  return names;
}

TEST(KillHarnessTest, AKilledRunIsRecoveredBothWaysAfterEveryMove) {
  for (bool exchange : {false, true}) {
    for (bool finish : {false, true}) {
      for (int n = 1; n < (exchange ? kRenamesWithExchange : kRenames); ++n) {
        SCOPED_TRACE((finish ? "finish after " : "undo after ") + std::to_string(n) +
                     (exchange ? ", swap exchanged" : ", swap through a free name"));
        Harness h;
        Result killed = h.Run((exchange ? "" : kNoExchange) +
                              std::string("CORVANE_SHIM_KILL_AFTER=") + std::to_string(n));
        // Killed by the signal (the shell may report it as 128 + 9).
        EXPECT_TRUE(killed.Status == -1 || killed.Status == 137) << killed.Status;
        // A new run in the directory waits for the recovery.
        Result refused = h.Cli("--run --prefix x " + Quote(h.files.Path()));
        EXPECT_EQ(refused.Status, 3) << refused.Err;
        EXPECT_NE(refused.Err.find("recover"), std::string::npos);

        Result recovered = h.Cli(std::string("recover ") + (finish ? "--finish" : "--undo"));
        EXPECT_EQ(recovered.Status, 0) << recovered.Err;
        EXPECT_EQ(h.Where(), finish ? kNewName : OldNames());
        // Nothing is left to recover, and the run just finished can be undone.
        EXPECT_NE(h.Cli("recover").Err.find("没有未完成的更名"), std::string::npos);
        if (finish) {
          EXPECT_EQ(h.Cli("undo").Status, 0);
          EXPECT_EQ(h.Where(), OldNames());
        }
      }
    }
  }
}

// Whether the file system exchanges names or not, the finished run is the same, and
// so is its undo.
TEST(KillHarnessTest, ASwapEndsTheSameWithOrWithoutExchange) {
  for (bool exchange : {false, true}) {
    SCOPED_TRACE(exchange ? "exchanged" : "through a free name");
    Harness h;
    Result done = h.Run(exchange ? "" : kNoExchange);
    EXPECT_EQ(done.Status, 0) << done.Err;
    EXPECT_EQ(h.Where(), kNewName);
    EXPECT_EQ(h.Cli("undo").Status, 0);
    EXPECT_EQ(h.Where(), OldNames());
  }
}

TEST(KillHarnessTest, AVolumeFailingMidCycleLeavesNothingLost) {
  // Renames 1-2 are the chain, 3-6 the 3-cycle (its head parked first), 7-9 the swap.
  // From 4 on, a step of the cycle fails and so does every take-back, so the head
  // stays under the temporary name.
  for (int n = 4; n <= 6; ++n) {
    for (bool finish : {false, true}) {
      SCOPED_TRACE("failing from rename " + std::to_string(n) + (finish ? ", finish" : ", undo"));
      Harness h;
      Result failed = h.Run("CORVANE_SHIM_FAIL_FROM=" + std::to_string(n));
      EXPECT_EQ(failed.Status, 1) << failed.Err;
      EXPECT_NE(h.Cli("recover").Out.find("\t7 个文件"), std::string::npos);
      Result recovered = h.Cli(std::string("recover ") + (finish ? "--finish" : "--undo"));
      EXPECT_EQ(recovered.Status, 0) << recovered.Err;
      EXPECT_EQ(h.Where(), finish ? kNewName : OldNames());
    }
  }
}

// SIGINT stops the run after the move it is making: the rows say what was done, the
// rest is untouched, and what was done can be undone.
TEST(JournalCliTest, SigintStopsTheRunBetweenMoves) {
  Harness h;
  // After the chain's first rename: the chain ends, both cycles are not started.
  Result r = h.Run("CORVANE_SHIM_KILL_AFTER=1 CORVANE_SHIM_SIGNAL=2");
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_NE(r.Out.find("9\t8\t更名成功"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("2\t1\t已取消"), std::string::npos) << r.Out;
  EXPECT_NE(r.Err.find("未更名（已取消）"), std::string::npos) << r.Err;
  std::map<std::string, std::string> expected = OldNames();
  expected["8"] = "7";
  expected["9"] = "8";
  EXPECT_EQ(h.Where(), expected);
  EXPECT_EQ(h.Cli("undo").Status, 0);
  EXPECT_EQ(h.Where(), OldNames());
}

TEST(JournalCliTest, UndoAfterTheProgramExitedAndTheListOfRuns) {
  Harness h;
  EXPECT_EQ(h.Run("").Status, 0);
  EXPECT_EQ(h.Where(), kNewName);
  Result list = h.Cli("undo --list");
  EXPECT_EQ(list.Status, 0);
  EXPECT_NE(list.Out.find("1\t"), std::string::npos);
  EXPECT_NE(list.Out.find(h.files.Path()), std::string::npos);
  // The name kept (6) needed no move.
  EXPECT_NE(list.Out.find("7 个文件"), std::string::npos) << list.Out;
  EXPECT_EQ(h.Cli("undo").Status, 0);
  EXPECT_EQ(h.Where(), OldNames());
  // Undone, the run is offered no more.
  EXPECT_EQ(h.Cli("undo").Status, 3);
  EXPECT_EQ(h.Cli("undo 0").Status, 2);
  EXPECT_GE(h.Journals(), 2u);
}

// A file moved by hand after the run stays where the user put it; the others go back.
TEST(JournalCliTest, UndoLeavesFilesThatMovedSince) {
  Harness h;
  EXPECT_EQ(h.Run("").Status, 0);
  fs::rename(h.files.Path() + "7", h.files.Path() + "moved by hand");
  Result undo = h.Cli("undo");
  EXPECT_EQ(undo.Status, 1);
  EXPECT_NE(undo.Err.find("6 个文件撤消成功！\n1 个文件已不在该次更名留下的位置，未动！"),
            std::string::npos)
      << undo.Err;
  std::map<std::string, std::string> expected = OldNames();
  expected["8"] = "moved by hand";
  EXPECT_EQ(h.Where(), expected);
}

// With --lang en every message of the journal commands is English; the paths are the
// only text of the user's, and they are ASCII here.
TEST(JournalCliTest, EnglishMessages) {
  Harness h;
  Result killed = h.Run("CORVANE_SHIM_KILL_AFTER=3");
  EXPECT_TRUE(killed.Status == -1 || killed.Status == 137) << killed.Status;
  const std::string dir = Quote(h.files.Path());
  struct Case {
    std::string args, out, err;
  } cases[] = {
      {"--lang en undo --list", "",
       "corvane-cli: Unfinished runs: 1. Finish them with corvane-cli recover --finish, or "
       "undo what they did with corvane-cli recover --undo\n"},
      {"--lang en --run --prefix x " + dir + " " + Quote(h.files.Path() + "1"), "",
       "Already in the list, not added again: 1\ncorvane-cli: A run in a directory of the "
       "list was not finished: recover it first, then start a new run. (corvane-cli recover "
       "--finish or --undo)\n"},
      {"--lang en recover", "\t7 file(s)\n", ""},
      {"--lang en recover --undo", "", "corvane-cli: Back to the old names: "},
      {"--lang en recover", "", "corvane-cli: No unfinished run\n"},
      {"--lang en undo 4", "",
       "corvane-cli: No run 4 to undo (there are 0; see corvane-cli undo --list)\n"},
  };
  for (const Case& c : cases) {
    Result r = h.Cli(c.args);
    EXPECT_NE(r.Out.find(c.out), std::string::npos) << c.args << "\n" << r.Out;
    EXPECT_NE(r.Err.find(c.err), std::string::npos) << c.args << "\n" << r.Err;
    // Nothing above U+2E7F: no Chinese, no full-width punctuation.
    for (const std::string& said : {r.Out, r.Err}) {
      EXPECT_EQ(said.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF"), std::string::npos)
          << c.args << "\n"
          << said;
    }
  }
}

}  // namespace
