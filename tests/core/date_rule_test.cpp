// The shooting-date rule over a reader that answers from tables: the order of the
// sources, the name patterns, dates in file names, counters, same moments and pairs.
#include "core/date_rule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/session_support.h"
#include "support/temp_dir.h"
#include "text/encoding.h"

namespace {

using core::DateSource;
using core::NameKind;
using media::DateTime;

using coretest::TableDateReader;

// Turns a UTF-8 literal into the internal text the rule works on, so names and patterns with
// Chinese, Hangul or emoji reach the code in the form it compares.
std::string Internal(const std::string& utf8) {
  return text::Literal(utf8);
}

// Converts results back to UTF-8 so they can be compared with the readable literals in the cases.
std::string Utf8(std::string_view internal) {
  return text::ToUtf8Lossy(internal);
}

// The reader is default-built with empty tables, so every result has to come from the name.
// 12345678 would be month 56, day 78 and is refused. IMG_20250230 names February 30.
// IMG_20250125_256099 holds hour 25, minute 60 and second 99, so only the day is kept.
// IMG-20250125-WA0001 has no time and also lands on midnight.
TEST(DateInNameTest, CameraPhoneAndMessengerNames) {
  TableDateReader reader;
  // Each case pairs a name with the date expected from it, or nullopt when the name must yield
  // none.
  struct Case {
    std::string name;
    std::optional<DateTime> expected;
  } cases[] = {
      {"IMG_20250125_143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"VID_20250125_143012.mp4", DateTime{2025, 1, 25, 14, 30, 12}},
      {"PXL_20230415_123456789.jpg", DateTime{2023, 4, 15, 12, 34, 56}},
      {"PXL_20230415_123456789.MP.jpg", DateTime{2023, 4, 15, 12, 34, 56}},
      {"Screenshot_20250125-143012_微信.png", DateTime{2025, 1, 25, 14, 30, 12}},
      {"Screenshot_2025-01-25-14-30-12-123_com.tencent.mm.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"Screenshot 2025-01-25 143012.png", DateTime{2025, 1, 25, 14, 30, 12}},
      {"20250125143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"IMG-20250125-WA0001.jpg", DateTime{2025, 1, 25, 0, 0, 0}},
      // The names this rule gives read again.
      {"2025-01-25_143012_1.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"2025年01月25日_143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"2025年1月5日.jpg", DateTime{2025, 1, 5, 0, 0, 0}},
      {"20250125 14-30-12.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"2025年13月5日.jpg", std::nullopt},
      {"2025年01月25.jpg", std::nullopt},
      // Milliseconds since 1970: 2025-01-25 06:30:12 UTC, 14:30:12 eight hours east.
      {"mmexport1737786612345.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"wx_camera_1737786612345.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"照片_20250125_143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"사진_20250125_143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      {"😀20250125_143012.jpg", DateTime{2025, 1, 25, 14, 30, 12}},
      // A time of day that is none leaves the day at midnight.
      {"IMG_20250125_256099.jpg", DateTime{2025, 1, 25, 0, 0, 0}},
      // No date: counters, impossible days, digits that only look like one.
      {"IMG_1234.jpg", std::nullopt},
      {"12345678.jpg", std::nullopt},
      {"IMG_20251399_143012.jpg", std::nullopt},
      {"IMG_20250230_143012.jpg", std::nullopt},
      {"1737786612345.jpg", std::nullopt},
      {"mmexport123.jpg", std::nullopt},
      {"readme", std::nullopt},
      {"", std::nullopt},
      // The last byte of 갇 is the digit "2" in GB18030: it is no part of a number.
      {"갇0250125_143012.jpg", std::nullopt},
      // Nor does the extension hold the date.
      {"photo.20250125", std::nullopt},
  };
  // A bare 13-digit number with no mmexport or wx_camera before it is not read as milliseconds.
  // 1737786612345 ms keeps only the whole second 1737786612.
  for (const auto& c : cases) {
    EXPECT_EQ(core::DateInName(Internal(c.name), reader), c.expected) << c.name;
  }
}

// The cases show which runs are fields: yyyy, yy, MM, M, dd, d, HH, mm and ss. Three y in a row
// are no field, and letters that run on from other letters stay as typed, as in IMGyyyy or the d
// of day.
TEST(FormatDateTest, FieldsAndTextKeptAsTyped) {
  const DateTime date{2025, 1, 5, 8, 3, 9};
  struct Case {
    std::string pattern, expected;
  } cases[] = {
      {"yyyy-MM-dd_HHmmss", "2025-01-05_080309"},
      {"yyyy年MM月dd日_HHmmss", "2025年01月05日_080309"},
      {"IMG_yyyyMMdd_HHmmss", "IMG_20250105_080309"},
      {"yy.M.d", "25.1.5"},
      {"yyyy年M月d日", "2025年1月5日"},
      {"Photo yyyy", "Photo 2025"},
      {"사진 yyyyMMdd", "사진 20250105"},
      {"😀HHmm", "😀0803"},
      {"IMGyyyy", "IMGyyyy"},
      {"yyy", "yyy"},
      {"day dd", "day 05"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(core::FormatDate(Internal(c.pattern), date)), c.expected) << c.pattern;
  }
  // Year 987 is padded to four digits. The pattern and the result are plain ASCII, so they are
  // used without conversion.
  EXPECT_EQ(core::FormatDate("yyyy", DateTime{987, 2, 3}), "0987");
}

// The outcome for one entry: its new name in UTF-8 and the source its date came from.
struct Named {
  std::string name;
  DateSource source;
};

// Builds one DateEntry per name, all in /p/, and runs the rule once over the whole list, so the
// reader tables are keyed by /p/ plus the name. Results come back in input order, and when kinds
// is given each entry's NameKind is appended to it.
std::vector<Named> NameAll(const core::DateRuleInput& input, const std::vector<std::string>& names,
                           TableDateReader& reader, std::vector<NameKind>* kinds = nullptr) {
  std::vector<std::string> internal;
  for (const std::string& name : names) internal.push_back(Internal(name));
  std::vector<core::DateEntry> entries;
  for (const std::string& name : internal) entries.push_back({name, "/p/"});
  core::NewNames result = core::ApplyDateRule(input, entries, reader);
  std::vector<Named> out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    out.push_back({Utf8(result.Names[i]), result.Sources[i]});
    if (kinds) kinds->push_back(result.KindOf(static_cast<int>(i)));
  }
  return out;
}

void ExpectNames(const std::vector<Named>& got, const std::vector<Named>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].name) << "entry " << i;
    EXPECT_EQ(got[i].source, expected[i].source) << "entry " << i;
  }
}

// cam.jpg by EXIF and mmexport1737786612345.jpg by its name land on the same moment, so they share
// a name numbered 1 and 2 in list order. The February 1 EXIF date of IMG_20240101_000000.jpg wins
// over its name. blank.jpg and 照片.heic fall back to the modification time.
TEST(DateRuleTest, EachEntryTakesTheFirstSourceThatHasADate) {
  TableDateReader reader;
  reader.ExifDates["/p/cam.jpg"] = {2025, 1, 25, 14, 30, 12};
  reader.ExifDates["/p/IMG_20240101_000000.jpg"] = {2025, 2, 1, 9, 0, 0};
  reader.VideoDates["/p/clip.MOV"] = {2025, 1, 26, 14, 5, 4};
  // A camera's unset clock is no date: the next source counts.
  reader.ExifDates["/p/blank.jpg"] = {0, 0, 0, 0, 0, 0};
  for (const char* name :
       {"/p/cam.jpg", "/p/clip.MOV", "/p/mmexport1737786612345.jpg", "/p/plain.txt",
        "/p/IMG_20240101_000000.jpg", "/p/blank.jpg", "/p/照片.heic"}) {
    // Every entry gets a modification time as a last resort. The key goes through Internal so that
    // the Chinese path matches the one the rule asks for.
    reader.ModifiedDates[Internal(name)] = {2024, 12, 31, 23, 59, 58};
  }
  core::DateRuleInput input;
  input.Pattern = Internal("yyyy年MM月dd日_HHmmss");
  ExpectNames(NameAll(input,
                      {"cam.jpg", "clip.MOV", "mmexport1737786612345.jpg", "plain.txt",
                       "IMG_20240101_000000.jpg", "blank.jpg", "照片.heic"},
                      reader),
              {{"2025年01月25日_143012_1.jpg", DateSource::Exif},
               {"2025年01月26日_140504.MOV", DateSource::Video},
               {"2025年01月25日_143012_2.jpg", DateSource::FileName},
               {"2024年12月31日_235958.txt", DateSource::Modified},
               {"2025年02月01日_090000.jpg", DateSource::Exif},
               {"2024年12月31日_235958.jpg", DateSource::Modified},
               {"2024年12月31日_235958.heic", DateSource::Modified}});
  // Only photos are asked for EXIF and only videos for a creation time.
  EXPECT_EQ(reader.ExifAsked.count("/p/plain.txt"), 0u);
  // clip.MOV is the only video in the list, so it alone appears in VideoAsked and never in
  // ExifAsked.
  EXPECT_EQ(reader.ExifAsked.count("/p/clip.MOV"), 0u);
  EXPECT_EQ(reader.VideoAsked.size(), 1u);
  // A HEIC file counts as a photo: EXIF is asked for it even though the table holds no answer.
  EXPECT_EQ(reader.ExifAsked.count(Internal("/p/照片.heic")), 1u);
}

// Sources holds one flag per source. With only the first on, IMG_20250101_101010.jpg gets no name.
// With only the last two on, a.jpg's EXIF goes unread and its modification time gives 20240101,
// while the other entry's name date ranks before its modification time.
TEST(DateRuleTest, SourcesLeftOutAreNotAskedAndEntriesWithoutADateGetNoName) {
  TableDateReader reader;
  reader.ExifDates["/p/a.jpg"] = {2025, 1, 25, 14, 30, 12};
  reader.ModifiedDates["/p/IMG_20250101_101010.jpg"] = {2024, 1, 1, 0, 0, 0};
  reader.ModifiedDates["/p/a.jpg"] = {2024, 1, 1, 0, 0, 0};
  core::DateRuleInput input;
  input.Pattern = "yyyyMMdd";
  input.Sources = {true, false, false, false};
  std::vector<NameKind> kinds;
  ExpectNames(NameAll(input, {"a.jpg", "IMG_20250101_101010.jpg"}, reader, &kinds),
              {{"20250125.jpg", DateSource::Exif}, {"", DateSource::Missing}});
  EXPECT_EQ(kinds, (std::vector<NameKind>{NameKind::Named, NameKind::NoDate}));

  input.Sources = {false, false, true, true};
  ExpectNames(NameAll(input, {"a.jpg", "IMG_20250101_101010.jpg"}, reader),
              {{"20240101.jpg", DateSource::Modified}, {"20250101.jpg", DateSource::FileName}});
}

// The counter numbers entries by date, not list order: d on the 24th is 1, b at 07:00 on the 25th
// is 2, c at 18:00 is 3 and a on the 26th is 4. The names stay in list order.
TEST(DateRuleTest, CounterRunsInDateOrderOrRestartsEachDay) {
  TableDateReader reader;
  // Listed out of date order; two on the 25th, one on the 24th, one on the 26th.
  reader.ExifDates["/p/c.jpg"] = {2025, 1, 25, 18, 0, 0};
  reader.ExifDates["/p/a.jpg"] = {2025, 1, 26, 8, 0, 0};
  reader.ExifDates["/p/d.jpg"] = {2025, 1, 24, 23, 59, 59};
  reader.ExifDates["/p/b.jpg"] = {2025, 1, 25, 7, 0, 0};
  const std::vector<std::string> names = {"c.jpg", "a.jpg", "d.jpg", "b.jpg"};
  core::DateRuleInput input;
  input.Pattern = "yyyy-MM-dd";
  input.Counter = true;
  input.CounterDigits = "3";
  ExpectNames(NameAll(input, names, reader), {{"2025-01-25_003.jpg", DateSource::Exif},
                                              {"2025-01-26_004.jpg", DateSource::Exif},
                                              {"2025-01-24_001.jpg", DateSource::Exif},
                                              {"2025-01-25_002.jpg", DateSource::Exif}});
  // With PerDay each day counts from 1 again, so only the 25th reaches 2, and an empty
  // CounterDigits pads nothing.
  input.PerDay = true;
  input.CounterDigits = "";
  ExpectNames(NameAll(input, names, reader), {{"2025-01-25_2.jpg", DateSource::Exif},
                                              {"2025-01-26_1.jpg", DateSource::Exif},
                                              {"2025-01-24_1.jpg", DateSource::Exif},
                                              {"2025-01-25_1.jpg", DateSource::Exif}});
}

TEST(DateRuleTest, OneMomentGivesNumberedNamesInListOrder) {
  TableDateReader reader;
  for (const char* name : {"/p/x.jpg", "/p/y.jpg", "/p/z.png", "/p/w.jpg"}) {
    reader.ExifDates[name] = {2025, 1, 25, 14, 30, 12};
  }
  // Only w changes, to one second later than the moment the loop gave all four.
  reader.ExifDates["/p/w.jpg"].Second = 13;
  core::DateRuleInput input;
  input.Pattern = "yyyyMMdd_HHmmss";
  // Names differing in the extension do not clash; the second after is its own.
  ExpectNames(NameAll(input, {"x.jpg", "y.jpg", "z.png", "w.jpg"}, reader),
              {{"20250125_143012_1.jpg", DateSource::Exif},
               {"20250125_143012_2.jpg", DateSource::Exif},
               {"20250125_143012.png", DateSource::Exif},
               {"20250125_143013.jpg", DateSource::Exif}});
}

// With Pair on, files sharing a base name are one unit. DSC_0001.JPG has only a modification time,
// yet it takes its NEF's EXIF date and reports Exif, and both files get the same counter value.
TEST(DateRuleTest, PairedFilesShareOneNameAndOneNumber) {
  TableDateReader reader;
  reader.ExifDates["/p/DSC_0001.NEF"] = {2025, 3, 1, 10, 0, 0};
  // The JPEG was edited later: its EXIF is gone and its modification time is newer.
  reader.ModifiedDates["/p/DSC_0001.JPG"] = {2025, 3, 2, 12, 0, 0};
  reader.ExifDates["/p/DSC_0002.NEF"] = {2025, 3, 1, 10, 0, 5};
  reader.ExifDates["/p/DSC_0002.jpg"] = {2025, 3, 1, 10, 0, 5};
  const std::vector<std::string> names = {"DSC_0001.JPG", "DSC_0001.NEF", "DSC_0002.NEF",
                                          "DSC_0002.jpg"};
  core::DateRuleInput input;
  input.Pattern = "yyyyMMdd";
  input.Counter = true;
  input.Pair = true;
  ExpectNames(NameAll(input, names, reader), {{"20250301_1.JPG", DateSource::Exif},
                                              {"20250301_1.NEF", DateSource::Exif},
                                              {"20250301_2.NEF", DateSource::Exif},
                                              {"20250301_2.jpg", DateSource::Exif}});
  // Without the pairing each file goes by its own date.
  input.Pair = false;
  // Unpaired, the JPG's own date of March 2 is later than the three March 1 files, so the
  // date-ordered counter gives it 4.
  ExpectNames(NameAll(input, names, reader), {{"20250302_4.JPG", DateSource::Modified},
                                              {"20250301_1.NEF", DateSource::Exif},
                                              {"20250301_2.NEF", DateSource::Exif},
                                              {"20250301_3.jpg", DateSource::Exif}});
  // Paired files of one moment are told apart as units, by their base name.
  input.Pair = true;
  input.Counter = false;
  // Both units now share one moment. With no counter the clash is settled per unit, so each pair
  // keeps one number for both of its files.
  reader.ExifDates["/p/DSC_0002.NEF"] = reader.ExifDates["/p/DSC_0001.NEF"];
  ExpectNames(NameAll(input, names, reader), {{"20250301_1.JPG", DateSource::Exif},
                                              {"20250301_1.NEF", DateSource::Exif},
                                              {"20250301_2.NEF", DateSource::Exif},
                                              {"20250301_2.jpg", DateSource::Exif}});
}

// An empty pattern yields empty names even with the counter on, but sources are still worked out.
// b.jpg has no date in any table and reports Missing.
TEST(DateRuleTest, EmptyPatternNamesNothingButStillTellsTheSources) {
  TableDateReader reader;
  reader.ExifDates["/p/a.jpg"] = {2025, 1, 25, 14, 30, 12};
  core::DateRuleInput input;
  input.Pattern = "";
  input.Counter = true;
  ExpectNames(NameAll(input, {"a.jpg", "b.jpg"}, reader),
              {{"", DateSource::Exif}, {"", DateSource::Missing}});
}

}  // namespace

namespace {

// A Session runs the date rule and keeps each entry's source in its EntryTable. With the preview
// count at two, SetRule works out only the first two entries. Preview then covers the rest, and
// switching to the General tab sets every source back to None.
TEST(DateRuleSessionTest, TheSourceColumnFollowsTheRuleAndThePreviewCount) {
  coretest::TableReader tags;
  TableDateReader dates;
  dates.ExifDates["/p/a.jpg"] = {2025, 1, 25, 14, 30, 12};
  dates.ModifiedDates["/p/c.jpg"] = {2025, 1, 26, 9, 0, 0};
  core::Session session(&tags, &dates);
  session.AddNames("/p/", {"a.jpg", "b.txt", "c.jpg"});
  session.SetPreviewOptions(coretest::AutoPreview(2));
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::Date;
  rule.Date.Pattern = "yyyyMMdd";
  session.SetRule(rule);
  const core::EntryTable& entries = session.Entries();
  EXPECT_EQ(coretest::NewNamesOf(session), (std::vector<std::string>{"20250125.jpg", "", ""}));
  EXPECT_EQ(entries.DateFrom(0), DateSource::Exif);
  // No date anywhere: no name, the column says so, and the mark says the run would
  // fail on it.
  EXPECT_EQ(entries.DateFrom(1), DateSource::Missing);
  EXPECT_EQ(entries.Mark(1), core::Conflict::Invalid);
  EXPECT_EQ(entries.DateFrom(2), DateSource::None) << "beyond the preview count";

  session.Preview();
  EXPECT_EQ(coretest::NewNamesOf(session),
            (std::vector<std::string>{"20250125.jpg", "", "20250126.jpg"}));
  EXPECT_EQ(entries.DateFrom(2), DateSource::Modified);

  rule.Tab = core::RuleTab::General;
  session.SetRule(rule);
  for (int i = 0; i < session.Count(); ++i) EXPECT_EQ(entries.DateFrom(i), DateSource::None);
}

}  // namespace

namespace {

// Runs a command of Debian's tools in dir; the test fails when it does.
void Make(const TempDir& dir, const std::string& command) {
  // Output and errors are discarded, so only the exit status tells whether the command worked.
  std::string line = "cd '" + dir.Path() + "' && " + command + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// ffmpeg makes the photo, exiv2 gives it a DateTimeOriginal, and touch sets its modification time
// to a fixed value. A second read must see the new EXIF date, so the later exiv2 write has to move
// that time.
TEST(FileDateReaderTest, ReadsFilesAgainOnlyWhenTheyChange) {
  TempDir dir;
  Make(dir, "ffmpeg -loglevel error -f lavfi -i color=c=red:s=16x16 -frames:v 1 a.jpg");
  Make(dir, "exiv2 -M'set Exif.Photo.DateTimeOriginal 2025:01:25 14:30:12' a.jpg");
  Make(dir, "touch -d '2025-01-01 00:00:00' a.jpg");
  core::FileDateReader reader;
  const std::string path = dir.Path() + "a.jpg";
  EXPECT_EQ(reader.Exif(path), (DateTime{2025, 1, 25, 14, 30, 12}));
  // A new date written into the photo changes its modification time: read again.
  Make(dir, "exiv2 -M'set Exif.Photo.DateTimeOriginal 2024:06:01 10:00:00' a.jpg");
  EXPECT_EQ(reader.Exif(path), (DateTime{2024, 6, 1, 10, 0, 0}));
  std::optional<DateTime> modified = reader.Modified(path);
  ASSERT_TRUE(modified);
  // touch set the year to 2025, so any other year shows the exiv2 write moved the modification
  // time.
  EXPECT_NE(modified->Year, 2025) << "the write made it new";

  // What is not a photo, or not a regular file, has no EXIF date; a FIFO must not
  // block the reader.
  dir.Write("text.jpg", "plain text");
  Make(dir, "mkfifo fifo.jpg");
  for (const char* name : {"text.jpg", "fifo.jpg", "missing.jpg"}) {
    EXPECT_EQ(reader.Exif(dir.Path() + name), std::nullopt) << name;
    EXPECT_EQ(reader.Video(dir.Path() + name), std::nullopt) << name;
  }
  EXPECT_EQ(reader.Modified(dir.Path() + "missing.jpg"), std::nullopt);
}

}  // namespace
