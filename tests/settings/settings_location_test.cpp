/*
 * Tests how the settings directory is chosen from a SettingsPlaces value holding the program
 * directory, the XDG config home, the home directory and, optionally, install directories. It also
 * tests that the first write creates the chosen directory and that CurrentPlaces reads the
 * environment. The fixture builds writable, read-only and bin-named directories under a temporary
 * root. PickAsUser makes each choice as an ordinary user even when the tests run as root. Expected
 * paths are in the program's internal encoding, converted from UTF-8 by Internal.
 */
#include "settings/settings_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/program_dir.h"
#include "settings/last_directory.h"
#include "settings/settings.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

namespace fs = std::filesystem;
using settings::SettingsPlaces;

// value() throws when there is no result, so a path that cannot be converted fails the test
// instead of comparing as empty.
std::string Internal(const std::string& utf8) {
  return text::FromUtf8(utf8).value();
}

// Root may write into any directory, so as root the choice is made in a child
// process running as nobody, which sees the permissions as a user does.
std::string PickAsUser(const SettingsPlaces& places) {
  // Only root needs the child process; any other user gets the answer directly.
  if (geteuid() != 0) return settings::PickSettingsDirectory(places);
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    constexpr uid_t kNobody = 65534;
    // The group is set before the user, because setgid is refused once the user is no longer root.
    // Exit status 1 makes the parent return "child failed".
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    std::string dir = settings::PickSettingsDirectory(places);
    // The exit status is 0 only when the whole path went into the pipe, so a partial write counts
    // as a failure.
    _exit(write(out[1], dir.data(), dir.size()) == static_cast<ssize_t>(dir.size()) ? 0 : 1);
  }
  // The parent closes its write end so that read sees end-of-file once the child has exited.
  close(out[1]);
  std::string dir;
  char buffer[4096];
  // Reads until end-of-file or an error, because the path may arrive in several pieces.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) dir.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Returns a marker string instead of failing here, so a broken child shows up as a mismatch with
  // the expected directory.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? dir : "child failed";
}

class SettingsLocationTest : public ::testing::Test {
 protected:
  SettingsLocationTest() {
    // The root must be searchable by nobody, who otherwise could not reach any directory below it.
    fs::permissions(root.Path(), fs::perms(0755));
    for (const std::string& name :
         {std::string("writable"), kProgramUtf8, std::string("prefix/bin"), std::string("old/bin"),
          std::string("prefix/robin"), std::string("prefix/bin/\xE7\xA8\x8B\xE5\xBA\x8F")}) {
      fs::create_directories(root.Path() + name);
      // perms::all lets the unprivileged child write into these directories too.
      fs::permissions(root.Path() + name, fs::perms::all);
    }
    // A config.ini beside a bin directory, which still must not make that directory the choice.
    root.Write("old/bin/config.ini");
    fs::create_directory(root.Path() + "readonly");
    fs::create_directory(root.Path() + "portable");
    root.Write("portable/config.ini");
    for (const char* name : {"readonly", "portable"}) {
      // Made read-only only after config.ini has been written, since no file can be created inside
      // afterwards.
      fs::permissions(root.Path() + name, fs::perms(0555));
    }
  }
  ~SettingsLocationTest() override {
    // Writable again, so that the directory can be removed by a user who is not root.
    for (const char* name : {"readonly", "portable"}) {
      // owner_all restores the owner's write permission, which removing the contents needs.
      fs::permissions(root.Path() + name, fs::perms::owner_all);
    }
  }

  // 程序😀: Chinese and a four-byte character in a program's directory.
  const std::string kProgramUtf8 = "\xE7\xA8\x8B\xE5\xBA\x8F\xF0\x9F\x98\x80";
  TempDir root;
  // Declared after root so that root exists first; base and the paths built from it match the
  // encoding PickSettingsDirectory returns.
  std::string base = Internal(root.Path());
};

TEST_F(SettingsLocationTest, KeepsSettingsBesideAPortableCopyElseInTheUserConfig) {
  const std::string xdg = base + "\xC5\xE4\xD6\xC3";  // 配置
  const std::string home = base + "home";
  const std::string program = Internal(root.Path() + kProgramUtf8) + "/";
  struct Case {
    const char* What;
    SettingsPlaces Places;
    std::string Expected;
  };
  // A writable program directory is chosen, with a trailing slash added. Otherwise an absolute XDG
  // config home gets the program's subdirectory, and failing that home plus /.config. When neither
  // is absolute the result is empty. The fourth field lists install directories, which are never
  // chosen.
  const Case cases[] = {
      {"writable", {base + "writable/", xdg, home}, base + "writable/"},
      {"no trailing slash", {base + "writable", xdg, home}, base + "writable/"},
      {"Chinese and emoji", {program, xdg, home}, program},
      {"read-only", {base + "readonly/", xdg, home}, xdg + "/corvane/"},
      // A copy that cannot keep its settings does not read them from beside itself.
      {"read-only, config.ini", {base + "portable/", xdg, home}, xdg + "/corvane/"},
      {"missing", {base + "missing/", xdg, home}, xdg + "/corvane/"},
      {"unknown", {"", xdg, home}, xdg + "/corvane/"},
      {"no XDG_CONFIG_HOME", {base + "readonly/", "", home}, home + "/.config/corvane/"},
      {"relative XDG_CONFIG_HOME",
       {base + "readonly/", "config", home},
       home + "/.config/corvane/"},
      {"no home either", {base + "readonly/", "", ""}, ""},
      // An install directory is no place for settings, even where it can be written.
      {"writable install directory",
       {base + "writable/", xdg, home, {"/usr/bin/", base + "writable/"}},
       xdg + "/corvane/"},
      // Whatever the prefix, its programs are in a directory named bin: ~/.local/bin,
      // /opt/corvane/bin, written to by the user or by root.
      {"writable bin", {base + "prefix/bin/", xdg, home}, xdg + "/corvane/"},
      {"writable bin, no trailing slash", {base + "prefix/bin", xdg, home}, xdg + "/corvane/"},
      {"writable bin with config.ini", {base + "old/bin/", xdg, home}, xdg + "/corvane/"},
      {"named like bin", {base + "prefix/robin/", xdg, home}, base + "prefix/robin/"},
      {"inside bin",
       {base + "prefix/bin/\xB3\xCC\xD0\xF2/", xdg, home},  // 程序
       base + "prefix/bin/\xB3\xCC\xD0\xF2/"},
      {"relative home", {base + "readonly/", "", "home"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(PickAsUser(c.Places), c.Expected);
  }
}

TEST_F(SettingsLocationTest, TheFirstWriteCreatesTheUserConfigDirectory) {
  // With only the XDG config home given, that directory's subdirectory is chosen even though
  // nothing exists yet.
  const std::string dir = settings::PickSettingsDirectory({"", base + "xdg", ""});
  ASSERT_EQ(dir, base + "xdg/corvane/");
  settings::Settings s;
  settings::LoadSettings(s, dir + "config.ini");
  EXPECT_FALSE(root.Exists("xdg")) << "reading creates nothing";

  const std::string music = "/home/user/\xD2\xF4\xC0\xD6/";  // 音乐
  ASSERT_TRUE(settings::WriteLastDirectory(dir + "dir.txt", music));
  EXPECT_EQ(root.Read("xdg/corvane/dir.txt"), music + "\r\n");
  // The directory made by the first write is open to its owner only.
  EXPECT_EQ(fs::status(root.Path() + "xdg/corvane").permissions(), fs::perms::owner_all);

  // Removing the whole tree shows that SaveSettings, like WriteLastDirectory, creates the
  // directory on its own.
  fs::remove_all(root.Path() + "xdg");
  s.PreviewCount = 25;
  ASSERT_TRUE(settings::SaveSettings(s, dir + "config.ini"));
  settings::Settings loaded;
  settings::LoadSettings(loaded, dir + "config.ini");
  EXPECT_EQ(loaded, s);
}

TEST_F(SettingsLocationTest, AWriteThatCannotMakeTheDirectoryFails) {
  root.Write("file");
  settings::Settings s;
  settings::SetDefaultSettings(s);
  // A plain file where a directory is needed makes both kinds of write fail.
  EXPECT_FALSE(settings::SaveSettings(s, root.Path() + "file/corvane/config.ini"));
  EXPECT_FALSE(settings::WriteLastDirectory(root.Path() + "file/corvane/dir.txt", "/music/"));
  // The file in the way stays empty, as it was written.
  EXPECT_EQ(root.Read("file"), "");
}

// Sets or unsets an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
 public:
  // Saves the old value, if any, before changing it, so the destructor can restore it; a null
  // value unsets the variable.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Left empty when the variable was unset, in which case the destructor unsets it again.
  std::optional<std::string> old_;
};

TEST(CurrentPlacesTest, ReadsTheProgramDirectoryAndTheEnvironment) {
  struct Case {
    const char* Xdg;
    const char* Home;
    std::string ExpectedXdg;
    std::string ExpectedHome;
  };
  // UTF-8 values come back in the internal encoding. An unset variable, or text that is not valid
  // UTF-8, gives an empty string.
  const Case cases[] = {
      {"/home/\xE7\x94\xA8\xE6\x88\xB7/.config", "/home/\xF0\x9F\x98\x80",
       "/home/\xD3\xC3\xBB\xA7/.config", Internal("/home/\xF0\x9F\x98\x80")},  // 用户, 😀
      {nullptr, "/root", "", "/root"},
      {"/bad\xFF", nullptr, "", ""},  // not UTF-8: unset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ExpectedXdg);
    // Declared inside the loop, so each case's variables are restored at the end of its iteration,
    // before the next case sets them.
    ScopedEnvironment xdg("XDG_CONFIG_HOME", c.Xdg);
    ScopedEnvironment home("HOME", c.Home);
    SettingsPlaces places = settings::CurrentPlaces();
    EXPECT_EQ(places.ProgramDirectory, platform::ProgramDirectory());
    EXPECT_EQ(places.XdgConfigHome, c.ExpectedXdg);
    EXPECT_EQ(places.Home, c.ExpectedHome);
  }
}

TEST(SettingsFilePathTest, ThisTestProgramsDirectoryIsWritable) {
  ScopedEnvironment xdg("XDG_CONFIG_HOME", "/nowhere");
  // XDG_CONFIG_HOME points nowhere, so both paths come from the test program's own directory. This
  // requires that directory to be writable wherever the tests run.
  EXPECT_EQ(settings::ConfigPath(), platform::ProgramDirectory() + "config.ini");
  EXPECT_EQ(settings::LastDirPath(), platform::ProgramDirectory() + "dir.txt");
}

}  // namespace
