// Timings of the commands that must stay linear on a list of 100,000 entries. The
// rename run is compared with the bare rename system calls it makes.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/session.h"

namespace {

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i) names.push_back("file" + std::to_string(i) + ".txt");
  return names;
}

// A directory of count empty files.
std::string MakeDirectory(const std::string& tag, int count) {
  std::string dir = std::filesystem::temp_directory_path() /
                    ("corvane-bench-" + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  dir += "/";
  for (const auto& name : Names(count)) std::ofstream(dir + name);
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::vector<std::string> names = Names(count);

  core::Session session;
  double add = Seconds([&] { session.AddNames("/d/", names); });
  core::RuleInputs inputs;
  inputs.General.NamePrefix = "IMG_";
  inputs.General.NameDigits = "6";
  session.SetRule(inputs);
  double preview = Seconds([&] { session.SetPreviewOptions({true, true, 10}); });
  // Marks every even index, so the removal takes half the list rounded up: a count of 5 marks
  // indices 0, 2 and 4.
  std::vector<bool> half(count);
  for (int i = 0; i < count; i += 2) half[i] = true;
  double remove = Seconds([&] { session.Remove(half); });
  printf("entries %d: add %.3f s, preview all %.3f s, remove half %.3f s\n", count, add, preview,
         remove);

  // The bare system calls: rename every file once.
  std::string bareDir = MakeDirectory("bare", count);
  // Times one rename per file into an "r"-prefixed name; this is the floor that the session's run
  // is compared with. Failed renames are not counted or reported.
  double bare = Seconds([&] {
    for (int i = 0; i < count; ++i) {
      std::string from = bareDir + names[i];
      std::string to = bareDir + "r" + names[i];
      rename(from.c_str(), to.c_str());
    }
  });
  // A second, fresh directory holding the same names, so the session's run starts from untouched
  // files rather than the ones the bare loop already renamed.
  std::string runDir = MakeDirectory("run", count);
  core::Session run;
  run.AddNames(runDir, names);
  inputs.General.NamePrefix = "r";
  inputs.General.NameDigits = "1";
  run.SetRule(inputs);
  core::RunResult result;
  // The result is assigned inside the timed lambda so that its Done count can be printed and
  // checked afterwards.
  double renameRun = Seconds([&] { result = run.Run(); });
  double undo = Seconds([&] { run.Undo(); });
  printf("rename run %.3f s (%d renamed), bare renames %.3f s, ratio %.2f; undo %.3f s\n",
         renameRun, result.Done, bare, renameRun / bare, undo);
  std::filesystem::remove_all(bareDir);
  std::filesystem::remove_all(runDir);
  // Exits with 1 unless the run renamed every entry, so a calling script can tell a partial run
  // from a full one.
  return result.Done == count ? 0 : 1;
}
