/*
 * Tests the one-line last-directory file. Writing replaces any older, longer content with the path
 * and a CRLF line end. Reading returns only the text of the first line, and a path that holds a
 * line end is refused. Each test uses dir.txt inside a fresh temporary directory owned by the
 * fixture.
 */
#include "settings/last_directory.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

class LastDirectoryTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Declared after dir, so dir is initialised first and its path is ready here.
  std::string path = dir.Path() + "dir.txt";
};

TEST_F(LastDirectoryTest, WritesOneGbkLineAndReadsItBack) {
  const std::string music = "/home/user/\xD2\xF4\xC0\xD6/";  // 音乐
  dir.Write("dir.txt", "/a/much/longer/directory/of/before/\r\nand a second line\r\n");
  ASSERT_TRUE(settings::WriteLastDirectory(path, music));
  EXPECT_EQ(dir.Read("dir.txt"), music + "\r\n");
  EXPECT_EQ(settings::ReadLastDirectory(path), music);
}

TEST_F(LastDirectoryTest, ReadsTheFirstLine) {
  struct Case {
    std::string File;
    std::string Expected;
  };
  // The cases cover an empty file, a bare line end, CRLF, LF, no line end, a second line and a NUL
  // byte. The NUL ends the text just as a line end does, and the explicit length 12 keeps it and
  // the junk after it in the string.
  const Case cases[] = {
      {"", ""},
      {"\r\n", ""},
      {"/music/\r\n", "/music/"},
      {"/music/\n", "/music/"},
      {"/music/", "/music/"},
      {"/music/\r\n/films/\r\n", "/music/"},
      {std::string("/music/\0junk", 12), "/music/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    dir.Write("dir.txt", c.File);
    EXPECT_EQ(settings::ReadLastDirectory(path), c.Expected);
  }
  EXPECT_EQ(settings::ReadLastDirectory(dir.Path() + "missing.txt"), "");
  // Passing the directory itself as the file reads as empty, just like a missing file.
  EXPECT_EQ(settings::ReadLastDirectory(dir.Path()), "");
}

// A directory whose name holds a line end cannot be one line; the file keeps the old one.
TEST_F(LastDirectoryTest, DoesNotRememberWhatCannotBeOneLine) {
  dir.Write("dir.txt", "/music/\r\n");
  EXPECT_FALSE(settings::WriteLastDirectory(path, "/odd\nname/"));
  EXPECT_EQ(dir.Read("dir.txt"), "/music/\r\n");
}

}  // namespace
