// The photo and video date readers: the movie-header walker on small byte fixtures,
// and both readers on files made by ffmpeg, exiv2 and heif-enc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "media/date_time.h"
#include "media/exif_date.h"
#include "media/mp4_date.h"
#include "platform/file.h"
#include "support/memory_file.h"
#include "support/temp_dir.h"

namespace {

using media::DateTime;

// Encodes v as four big-endian bytes, most significant first: 0x01020304 gives the bytes 01 02 03
// 04. Each cast to char keeps only the low eight bits of the shifted value.
std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// Eight big-endian bytes: the high 32 bits first, then the low 32 bits.
std::string Be64(std::uint64_t v) {
  return Be32(static_cast<std::uint32_t>(v >> 32)) + Be32(static_cast<std::uint32_t>(v));
}

// Builds a box with a 32-bit size header. The size counts the 8 header bytes (size and four-letter
// type) plus the content, so Box("free", "abc") is 11 bytes long.
std::string Box(const std::string& type, const std::string& content) {
  return Be32(static_cast<std::uint32_t>(8 + content.size())) + type + content;
}

// 2025-01-26 06:05:04 UTC in seconds since 1904, the movie epoch, and since 1970.
constexpr std::uint64_t kMovieTime = 3820716304;
constexpr std::int64_t kUnixTime = 1737871504;

// A version 0 movie header holds four bytes of version and flags, 32-bit creation and modification
// times, then 88 zero bytes: 100 bytes of content in a 108-byte box.
std::string Mvhd0(std::uint32_t created) {
  return Box("mvhd",
             std::string("\0\0\0\0", 4) + Be32(created) + Be32(created) + std::string(88, '\0'));
}

// A version 1 movie header, whose times are 64 bits wide: 4 + 8 + 8 + 96 = 116 bytes of content,
// 124 with the header.
std::string Mvhd1(std::uint64_t created) {
  return Box("mvhd",
             std::string("\1\0\0\0", 4) + Be64(created) + Be64(created) + std::string(96, '\0'));
}

// A 28-byte file-type box that opens most fixtures: 8 header bytes, then 4 + 4 + 12 bytes of
// content.
const std::string kFtyp = Box("ftyp", "isom" + Be32(512) + "isomiso2mp41");

// Builds whole files in memory and checks both the result and how many bytes the walk read. A size
// field of 1, as in bigMdat, marks a 64-bit size after the type: 16 header bytes plus 1 MiB of
// payload, which the walker must skip by its size to stay under the read bound.
TEST(Mp4CreationTimeTest, WalksOnlyTheBoxHeaders) {
  // Media data of a megabyte before the movie box, with a 64-bit size.
  const std::string bigMdat =
      Be32(1) + "mdat" + Be64(16 + (1 << 20)) + std::string(1 << 20, '\x55');
  struct Case {
    std::string name, bytes;
    // Empty where the file should yield no creation time; a stored time of 0 counts as none.
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"version 0", kFtyp + Box("moov", Mvhd0(kMovieTime)), kUnixTime},
      {"version 1", kFtyp + Box("moov", Mvhd1(kMovieTime)), kUnixTime},
      {"movie after the media data", kFtyp + bigMdat + Box("moov", Mvhd0(kMovieTime)), kUnixTime},
      {"other boxes first in moov",
       kFtyp + Box("moov", Box("udta", "xyz") + Mvhd0(kMovieTime) + Box("trak", "")), kUnixTime},
      {"last box sized 0 reaches the end", kFtyp + Be32(0) + "moov" + Mvhd0(kMovieTime), kUnixTime},
      {"unset time", kFtyp + Box("moov", Mvhd0(0)), std::nullopt},
      {"no movie box", kFtyp + Box("free", "abc"), std::nullopt},
      {"mvhd outside moov", kFtyp + Mvhd0(kMovieTime), std::nullopt},
      {"unknown version",
       kFtyp + Box("moov", Box("mvhd", std::string("\2\0\0\0", 4) + Be64(kMovieTime))),
       std::nullopt},
      {"mvhd cut short", kFtyp + Box("moov", Box("mvhd", std::string("\0\0\0\0\1", 5))),
       std::nullopt},
      {"version 1 cut short",
       kFtyp + Box("moov", Box("mvhd", std::string("\1\0\0\0", 4) + Be32(7))), std::nullopt},
      {"moov larger than the file", kFtyp + Be32(4096) + "moov" + Mvhd0(kMovieTime), std::nullopt},
      {"box smaller than its header", Be32(4) + "ftyp" + Box("moov", Mvhd0(kMovieTime)),
       std::nullopt},
      {"64-bit size below 16", Be32(1) + "free" + Be64(8) + Box("moov", Mvhd0(kMovieTime)),
       std::nullopt},
      {"header cut short", std::string("\0\0\0", 3), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh MemoryFile per case, so BytesRead counts only this case's reads.
    MemoryFile file(c.bytes);
    EXPECT_EQ(media::Mp4CreationTime(file), c.expected) << c.name;
    // However large the file, the walk reads a few headers.
    EXPECT_LT(file.BytesRead(), 256) << c.name;
  }
}

// 5000 empty 8-byte boxes put the movie box 40000 bytes in. The walker gives up before reaching
// it, so the result is nullopt after at most 1100 reads rather than one read per box.
TEST(Mp4CreationTimeTest, ManyEmptyBoxesEndTheWalk) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += Box("free", "");
  bytes += Box("moov", Mvhd0(kMovieTime));
  MemoryFile file(bytes);
  EXPECT_EQ(media::Mp4CreationTime(file), std::nullopt);
  EXPECT_LE(file.ReadCalls(), 1100);
}

// Colon and dash date separators are both accepted, as are a trailing NUL and a trailing zone
// offset. An all-zero or blank date, a February 29 outside a leap year, hour 24, a missing time
// and any other trailing character give nullopt.
TEST(ParseExifDateTimeTest, TheTextsCamerasWrite) {
  struct Case {
    std::string text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2025:01:25 14:30:12", DateTime{2025, 1, 25, 14, 30, 12}},
      {"2025-01-25 14:30:12", DateTime{2025, 1, 25, 14, 30, 12}},
      {std::string("2025:01:25 14:30:12\0", 20), DateTime{2025, 1, 25, 14, 30, 12}},
      {"2025:01:25 14:30:12+08:00", DateTime{2025, 1, 25, 14, 30, 12}},
      {"2024:02:29 00:00:00", DateTime{2024, 2, 29, 0, 0, 0}},
      {"0000:00:00 00:00:00", std::nullopt},
      {"    :  :     :  :  ", std::nullopt},
      {"2023:02:29 10:00:00", std::nullopt},
      {"2025:01:25 24:00:00", std::nullopt},
      {"2025:01:25", std::nullopt},
      {"2025:01:25 14:30:12x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(media::ParseExifDateTime(c.text), c.expected) << c.text;
}

// LocalDateTime follows the process time zone: with TZ set to Asia/Shanghai, eight hours ahead of
// UTC, kUnixTime reads 14:05:04 instead of 06:05:04.
TEST(LocalDateTimeTest, FollowsTheTimeZone) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "Asia/Shanghai", 1);
  // tzset makes the C library reread TZ; without it the earlier zone could still be in use.
  tzset();
  EXPECT_EQ(media::LocalDateTime(kUnixTime), (DateTime{2025, 1, 26, 14, 5, 4}));
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(media::LocalDateTime(kUnixTime), (DateTime{2025, 1, 26, 6, 5, 4}));
  EXPECT_EQ(media::LocalDateTime(0), (DateTime{1970, 1, 1, 0, 0, 0}));
  // Puts TZ back as it was, or removes it, so later tests in the process see the original zone.
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Runs a command of Debian's tools in dir; the test fails when it does.
void Make(const TempDir& dir, const std::string& command) {
  // Changes into the directory first so commands can use bare file names; output is discarded and
  // only the exit status counts.
  std::string line = "cd '" + dir.Path() + "' && " + command + " >/dev/null 2>&1";
  // An ASSERT in a helper returns only from the helper, so the calling test goes on after
  // recording the failure.
  ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// Command prefix for a one-frame 16x16 red picture. The caller appends the output file name, whose
// extension picks the format.
const char kPicture[] = "ffmpeg -loglevel error -f lavfi -i color=c=red:s=16x16 -frames:v 1 ";
// Prefix for a short black clip whose creation_time metadata is the same instant as kUnixTime. The
// caller appends the file name, whose extension picks the container.
const char kVideo[] =
    "ffmpeg -loglevel error -f lavfi -i color=c=black:s=16x16:d=0.2 "
    "-metadata creation_time=2025-01-26T06:05:04Z -c:v mpeg4 ";

// DateTimeOriginal wins over DateTimeDigitized, DateTimeDigitized is used when it stands alone,
// and Exif.Image.DateTime is not read. An all-zero date gives nullopt, and the same reader handles
// PNG and TIFF files.
TEST(ExifDateTakenTest, PhotosMadeByExiv2) {
  TempDir dir;
  struct Case {
    std::string file, exiv2Set;
    std::optional<DateTime> expected;
  } cases[] = {
      {"original.jpg",
       "-M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12' "
       "-M'set Exif.Photo.DateTimeDigitized 2020:02:02 02:02:02'",
       DateTime{2025, 1, 25, 14, 30, 12}},
      {"digitized.jpg", "-M'set Exif.Photo.DateTimeDigitized 2020:02:02 02:02:02'",
       DateTime{2020, 2, 2, 2, 2, 2}},
      {"other-date-only.jpg", "-M'set Exif.Image.DateTime 2019:01:01 01:01:01'", std::nullopt},
      {"blank.jpg", "-M'set Exif.Photo.DateTimeOriginal 0000:00:00 00:00:00'", std::nullopt},
      {"picture.png", "-M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12'",
       DateTime{2025, 1, 25, 14, 30, 12}},
      {"picture.tiff", "-M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12'",
       DateTime{2025, 1, 25, 14, 30, 12}},
      {"none.jpg", "", std::nullopt},
  };
  for (const auto& c : cases) {
    Make(dir, kPicture + c.file);
    // none.jpg gets no exiv2 step, so it carries no EXIF date at all.
    if (!c.exiv2Set.empty()) Make(dir, "exiv2 " + c.exiv2Set + " " + c.file);
    EXPECT_EQ(media::ExifDateTaken(dir.Path() + c.file), c.expected) << c.file;
  }
}

TEST(ExifDateTakenTest, HeicKeepsTheDateOfTheJpegItWasMadeFrom) {
  TempDir dir;
  // heif-enc leaves the EXIF out of a picture as small as the others here.
  Make(dir, "ffmpeg -loglevel error -f lavfi -i color=c=red:s=64x64 -frames:v 1 source.jpg");
  Make(dir, "exiv2 -M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12' source.jpg");
  Make(dir, "heif-enc source.jpg -o photo.heic");
  EXPECT_EQ(media::ExifDateTaken(dir.Path() + "photo.heic"), (DateTime{2025, 1, 25, 14, 30, 12}));
}

TEST(ExifDateTakenTest, DamagedAndForeignFilesHaveNoDate) {
  TempDir dir;
  Make(dir, std::string(kPicture) + "whole.jpg");
  Make(dir, "exiv2 -M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12' whole.jpg");
  // A whole dated photo, so each damaged copy below starts from a file the reader would accept.
  std::string whole = dir.Read("whole.jpg");
  // Over 64 bytes, so the 40-byte copy below is really cut short.
  ASSERT_GT(whole.size(), 64u);
  // Cut inside the EXIF segment, the segment's length overstated, plain text, nothing.
  dir.Write("cut.jpg", whole.substr(0, 40));
  std::string overstated = whole;
  // Byte 4 is the high byte of the first segment's length, after the two-byte start marker and the
  // two-byte segment marker. 0x7f makes that length at least 32512 bytes.
  overstated[4] = '\x7f';
  dir.Write("overstated.jpg", overstated);
  dir.Write("text.jpg", "not a picture at all");
  dir.Write("empty.jpg", "");
  // missing.jpg is never written, so a file that cannot be opened also yields nullopt.
  for (const char* name : {"cut.jpg", "overstated.jpg", "text.jpg", "empty.jpg", "missing.jpg"}) {
    EXPECT_EQ(media::ExifDateTaken(dir.Path() + name), std::nullopt) << name;
  }
}

TEST(Mp4CreationTimeTest, VideosMadeByFfmpeg) {
  TempDir dir;
  for (const char* name : {"clip.mp4", "clip.mov", "clip.3gp"}) {
    Make(dir, kVideo + std::string(name));
    // Reads through a real disk file rather than a MemoryFile, for MP4, QuickTime and 3GP
    // containers alike.
    platform::DiskFile file(dir.Path() + name, platform::OpenMode::Read);
    // ASSERT stops the test at the first file that fails to open.
    ASSERT_TRUE(file.IsOpen()) << name;
    EXPECT_EQ(media::Mp4CreationTime(file), kUnixTime) << name;
  }
}

}  // namespace
