#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

struct RestartCase {
  const char* Name;
  std::optional<std::string> Given;  // GLIBC_TUNABLES before, if set
  const char* Program;
  std::string Seen;  // what the started program saw, or "returned: " and the variable
};

// What the program saw after RestartWithLargePages in a child of this test: the
// started shell writes its GLIBC_TUNABLES; a child that was not started again
// writes "returned: " and its own.
std::string SeenAfterRestart(const RestartCase& c, const std::string& out) {
  pid_t child = fork();
  if (child == 0) {
    if (c.Given) {
      setenv("GLIBC_TUNABLES", c.Given->c_str(), 1);
    } else {
      unsetenv("GLIBC_TUNABLES");
    }
    std::string command = "printf '%s' \"$GLIBC_TUNABLES\" > '" + out + "'";
    char sh[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, command.data(), nullptr};
    platform::RestartWithLargePages(c.Program, argv);
    const char* now = getenv("GLIBC_TUNABLES");
    std::ofstream(out) << "returned: " << (now ? now : "(unset)");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(out);
  std::stringstream seen;
  seen << in.rdbuf();
  return seen.str();
}

TEST(ProcessTest, RestartsOnceWithLargePagesKeepingTheUsersTunables) {
  const RestartCase cases[] = {
      {"none given", std::nullopt, "/bin/sh", "glibc.malloc.hugetlb=1"},
      {"empty", std::string(), "/bin/sh", "glibc.malloc.hugetlb=1"},
      {"others kept", std::string("glibc.malloc.check=0"), "/bin/sh",
       "glibc.malloc.check=0:glibc.malloc.hugetlb=1"},
      // The first start set it, or the user chose otherwise: never started again.
      {"set already", std::string("glibc.malloc.hugetlb=1"), "/bin/sh",
       "returned: glibc.malloc.hugetlb=1"},
      {"user's choice", std::string("glibc.malloc.hugetlb=0"), "/bin/sh",
       "returned: glibc.malloc.hugetlb=0"},
      // A start that fails leaves the environment as it was.
      {"no program", std::nullopt, "/nonexistent/corvane", "returned: (unset)"},
      {"no program, others", std::string("glibc.malloc.check=0"), "/nonexistent/corvane",
       "returned: glibc.malloc.check=0"},
  };
  TempDir dir;
  for (const RestartCase& c : cases) {
    const std::string out = dir.Path() + "seen";
    std::remove(out.c_str());
    EXPECT_EQ(SeenAfterRestart(c, out), c.Seen) << c.Name;
  }
}

// The VmFlags of the mapping that holds address, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(' ') > line.find('-')) {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

// A run's blocks come from room on the heap marked for large pages: in a child, so
// that the allocator's settings stay this test's own.
TEST(ProcessTest, GrowsTheHeapWithLargePagesForTheBlocksThatFollow) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps no heap of the C library's";
#endif
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "this kernel has no transparent large pages";
  }
  TempDir dir;
  const std::string out = dir.Path() + "flags";
  pid_t child = fork();
  if (child == 0) {
    platform::KeepFreedMemoryForReuse();
    platform::GrowHeapWithLargePages(std::size_t{40} << 20);
    // Blocks of a run's sizes, then the middle of the last one.
    char* block = nullptr;
    for (std::size_t size : {std::size_t{3} << 20, std::size_t{6} << 20, std::size_t{8} << 20}) {
      block = static_cast<char*>(malloc(size));
    }
    std::ofstream(out) << FlagsOfMappingAt(block + (std::size_t{4} << 20));
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(out);
  std::string flags;
  std::getline(in, flags);
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

}  // namespace
