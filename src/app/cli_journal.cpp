/*
 * Backs the undo and recover commands and the warning about unfinished runs. Each opens the
 * journal store in the platform state directory and asks core for the kept or unfinished runs. It
 * then either prints them as numbered, tab-separated lines through PrintRun, or hands one run
 * (undo) or every run (recover) to core and prints core's summary on stderr. Exit statuses come
 * from StatusOf, which folds a RecoveryResult into 0, 1 or 3.
 */
#include "app/cli_journal.h"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>

#include "app/cli_options.h"
#include "core/recovery.h"
#include "platform/journal_file.h"
#include "text/encoding.h"
#include "words/words.h"

namespace {

// Local time of the run as year-month-day hours:minutes:seconds, 19 characters, which the 32-byte
// buffer holds with its NUL.
std::string TimeText(std::int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm local;
  localtime_r(&t, &local);
  char buffer[32];
  strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

// The run's first directory, and how many more it touched.
std::string WhereText(const core::Journal& journal) {
  // No directories give an empty column; three give the first one and " (+2)".
  if (journal.Directories.empty()) return {};
  std::string where = text::ToUtf8Lossy(journal.Directories.front());
  if (journal.Directories.size() > 1) {
    where += " (+" + std::to_string(journal.Directories.size() - 1) + ")";
  }
  return where;
}

void PrintRun(int number, const core::Journal& journal) {
  std::cout << number << '\t' << TimeText(journal.Time) << '\t' << WhereText(journal) << '\t'
            << words::Format("%1 个文件", {std::to_string(journal.Moves.size())}) << '\n';
}

const OptionSpec kUndoOptions[] = {{"--list"}};
const OptionSpec kRecoverOptions[] = {{"--finish"}, {"--undo"}};

// The run N of "undo N", counted from 1, the newest first.
std::size_t RunNumber(const std::string& word) {
  std::size_t number = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // The whole word must be digits and at least 1: "0", "2x", "-1" and "" all fail.
  if (error != std::errc() || end != word.data() + word.size() || number < 1) {
    Fail("not a run number: " + word);
  }
  return number;
}

// Exit status of a command over files: 0 all done, 1 some not, 3 none could be.
int StatusOf(const core::RecoveryResult& r) {
  if (r.NoJournal) return 3;
  // The result is clean only with no failure, nothing elsewhere and no cancel. Otherwise any
  // finished move makes it partial: Done 4 with Failed 1 gives 1, while Done 0 with Elsewhere 2
  // gives 3. A result with nothing done and no trouble gives 0.
  if (r.Failed == 0 && r.Elsewhere == 0 && !r.Cancelled) return 0;
  return r.Done > 0 ? 1 : 3;
}

}  // namespace

void WarnOfUnfinishedRuns() {
  core::JournalStore store(platform::StateDirectory());
  std::size_t count = core::UnfinishedRuns(store).size();
  if (count > 0) {
    std::cerr << "corvane-cli: "
              << words::Format(
                     "有 %1 次更名没有完成，请用 corvane-cli recover --finish 完成更名，"
                     "或 corvane-cli recover --undo 撤消已完成的部分",
                     {std::to_string(count)})
              << '\n';
  }
}

int RunUndoCommand(const std::vector<std::string>& args) {
  const std::vector<Argument> given = ParseOptions(kUndoOptions, args).Words;
  if (given.size() > 1) Fail("undo takes --list or one run number");
  core::JournalStore store(platform::StateDirectory());
  std::vector<core::Journal> runs = core::UndoableRuns(store);
  if (!given.empty() && given[0].Is("--list")) {
    for (std::size_t k = 0; k < runs.size(); ++k) PrintRun(static_cast<int>(k + 1), runs[k]);
    return 0;
  }
  // No word means 1, the newest run. With no kept runs at all, 1 exceeds the size 0 and the
  // message below is printed.
  const std::size_t number = given.empty() ? 1 : RunNumber(given[0].Value);
  if (number > runs.size()) {
    std::cerr << "corvane-cli: "
              << words::Format("没有可撤消的第 %1 次更名（共 %2 次，见 corvane-cli undo --list）",
                               {std::to_string(number), std::to_string(runs.size())})
              << '\n';
    return 3;
  }
  core::Journal& run = runs[number - 1];
  core::RecoveryResult result = core::UndoKeptRun(store, run, nullptr);
  std::cerr << "corvane-cli: " << words::KeptRunUndoSummary(result, "\n") << '\n';
  return StatusOf(result);
}

int RunRecoverCommand(const std::vector<std::string>& args) {
  const std::vector<Argument> given = ParseOptions(kRecoverOptions, args).Words;
  // A lone plain word (no Spec, so neither --finish nor --undo) is refused, as are two words.
  if (given.size() > 1 || (given.size() == 1 && !given[0].Spec)) {
    Fail("recover takes --finish or --undo");
  }
  core::JournalStore store(platform::StateDirectory());
  std::vector<core::Journal> runs = core::UnfinishedRuns(store);
  // Nothing to recover is not an error: the status is 0 even with --finish or --undo.
  if (runs.empty()) {
    std::cerr << "corvane-cli: " << words::Translate("没有未完成的更名") << '\n';
    return 0;
  }
  if (given.empty()) {
    for (std::size_t k = 0; k < runs.size(); ++k) PrintRun(static_cast<int>(k + 1), runs[k]);
    return 0;
  }
  const bool finish = given[0].Is("--finish");
  int status = 0;
  for (core::Journal& run : runs) {
    core::RecoveryResult result = core::RecoverRun(store, run, finish, nullptr);
    std::cerr << "corvane-cli: " << words::RecoverySummary(result, finish, "\n") << '\n';
    // Statuses are 0, 1 or 3, so the maximum keeps the worst run's: 0 and 1 give 1, 1 and 3 give
    // 3.
    status = std::max(status, StatusOf(result));
  }
  return status;
}
