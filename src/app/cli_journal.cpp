#include "app/cli_journal.h"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>

#include "core/recovery.h"
#include "platform/journal_file.h"
#include "text/encoding.h"
#include "words/words.h"

namespace {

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

int Usage(const std::string& message, const char* usage) {
  std::cerr << "corvane-cli: " << message << "\nUsage: " << usage << '\n';
  return 2;
}

// Exit status of a command over files: 0 all done, 1 some not, 3 none could be.
int StatusOf(const core::RecoveryResult& r) {
  if (r.NoJournal) return 3;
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
  static const char* kUsageText = "corvane-cli undo [--list | N]";
  core::JournalStore store(platform::StateDirectory());
  std::vector<core::Journal> runs = core::UndoableRuns(store);
  if (args.size() == 1 && args[0] == "--list") {
    for (std::size_t k = 0; k < runs.size(); ++k) PrintRun(static_cast<int>(k + 1), runs[k]);
    return 0;
  }
  if (args.size() > 1) return Usage("too many arguments", kUsageText);
  std::size_t number = 1;
  if (args.size() == 1) {
    auto [end, error] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), number);
    if (error != std::errc() || end != args[0].data() + args[0].size() || number < 1) {
      return Usage("not a run number: " + args[0], kUsageText);
    }
  }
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
  static const char* kUsageText = "corvane-cli recover [--finish | --undo]";
  core::JournalStore store(platform::StateDirectory());
  std::vector<core::Journal> runs = core::UnfinishedRuns(store);
  if (args.empty()) {
    for (std::size_t k = 0; k < runs.size(); ++k) PrintRun(static_cast<int>(k + 1), runs[k]);
    if (runs.empty()) std::cerr << "corvane-cli: " << words::Translate("没有未完成的更名") << '\n';
    return 0;
  }
  if (args.size() != 1 || (args[0] != "--finish" && args[0] != "--undo")) {
    return Usage("recover takes --finish or --undo", kUsageText);
  }
  bool finish = args[0] == "--finish";
  int status = 0;
  for (core::Journal& run : runs) {
    core::RecoveryResult result = core::RecoverRun(store, run, finish, nullptr);
    std::cerr << "corvane-cli: " << words::RecoverySummary(result, finish, "\n") << '\n';
    status = std::max(status, StatusOf(result));
  }
  if (runs.empty()) std::cerr << "corvane-cli: " << words::Translate("没有未完成的更名") << '\n';
  return status;
}
