#include "platform/process.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
