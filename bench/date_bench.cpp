// The shooting-date rule on a folder of photos: the first preview, which reads every
// photo's EXIF, and a preview after the pattern changed, which finds the dates read
// already. Each photo is a small JPEG with an EXIF segment, an ICC-sized segment and
// image data after them, so the reader has segments to walk past. The files are
// fresh in the page cache, as the photos of a folder just opened mostly are.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"

namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v & 0xff);
}

void PutLe16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void PutLe32(std::string& out, unsigned v) {
  PutLe16(out, v & 0xffff);
  PutLe16(out, v >> 16);
}

// A JPEG whose EXIF holds DateTimeOriginal = taken ("YYYY:MM:DD HH:MM:SS").
std::string Photo(const std::string& taken) {
  std::string tiff = "II*";
  tiff += '\0';
  PutLe32(tiff, 8);
  // IFD0: one entry, the pointer to the EXIF IFD at 26.
  PutLe16(tiff, 1);
  PutLe16(tiff, 0x8769);
  PutLe16(tiff, 4);
  PutLe32(tiff, 1);
  PutLe32(tiff, 26);
  PutLe32(tiff, 0);
  // EXIF IFD: DateTimeOriginal, 20 ASCII bytes at 44.
  PutLe16(tiff, 1);
  PutLe16(tiff, 0x9003);
  PutLe16(tiff, 2);
  PutLe32(tiff, 20);
  PutLe32(tiff, 44);
  PutLe32(tiff, 0);
  tiff += taken;
  tiff += '\0';
  std::string exif = std::string("Exif\0\0", 6) + tiff;

  std::string jpeg = "\xFF\xD8\xFF\xE1";
  Put16(jpeg, static_cast<unsigned>(exif.size() + 2));
  jpeg += exif;
  jpeg += "\xFF\xE2";
  Put16(jpeg, 8000 + 2);
  jpeg.append(8000, '\x11');
  jpeg += "\xFF\xDA";
  Put16(jpeg, 2);
  jpeg.append(8000, '\x22');
  jpeg += "\xFF\xD9";
  return jpeg;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("corvane-date-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    // Thirty days, photos a few minutes apart, some of them in the same second.
    char taken[32];
    std::snprintf(taken, sizeof taken, "2025:01:%02d %02d:%02d:%02d", 1 + i % 30, 8 + i / 30 % 12,
                  i / 360 % 60, i % 7 == 0 ? 0 : i % 60);
    std::ofstream(dir / ("IMG_" + std::to_string(i) + ".jpg"), std::ios::binary) << Photo(taken);
  }

  core::Session session;
  session.AddPaths({(dir / "").string()});
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::Date;
  rule.Date.Pattern = "yyyy-MM-dd_HHmmss";
  rule.Date.Counter = true;
  rule.Date.PerDay = true;
  session.SetRule(rule);

  auto start = std::chrono::steady_clock::now();
  session.Preview();
  const double first = Seconds(start);
  rule.Date.Pattern = "yyyyMMdd";
  session.SetRule(rule);
  start = std::chrono::steady_clock::now();
  session.Preview();
  const double again = Seconds(start);

  int fromExif = 0;
  for (int i = 0; i < session.Count(); ++i) {
    fromExif += session.Entries().DateFrom(i) == core::DateSource::Exif;
  }
  std::printf(
      "date rule, %d photos: first preview %.3f s, after a pattern change %.3f s (%d dated "
      "by EXIF)\n",
      count, first, again, fromExif);
  std::filesystem::remove_all(dir);
  return fromExif == count && session.Count() == count ? 0 : 1;
}
