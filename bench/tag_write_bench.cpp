// A tag update on a large MP3 whose new tag fits in the old one's space: it must not
// touch the audio, so it costs a small fraction of copying the file. The write that
// has to move the audio (a new file beside the old one) is timed for comparison.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tags/id3v2_read.h"
#include "tags/tag_edits.h"
#include "tags/tag_write.h"
#include "text/encoding.h"

namespace {

constexpr auto kGbk = text::LegacyCodePage::Gbk;

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

// Bytes that look like audio to no tag reader.
std::string Audio(std::size_t size) {
  std::string audio(size, '\0');
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < size; i += 4) {
    x = x * 1103515245u + 12345u;
    for (std::size_t k = 0; k < 4 && i + k < size; ++k)
      audio[i + k] = static_cast<char>(x >> (8 * k));
  }
  audio[0] = '\xFF';
  return audio;
}

// A plain copy through the page cache: the least any writer that moves the audio does.
void CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  std::vector<char> buffer(1 << 20);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.write(buffer.data(), in.gcount());
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  platform::IgnoreFileSizeLimitSignal();
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  std::string dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  dir += "/corvane-tag-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/big.mp3";
  const std::string audio = Audio(megabytes << 20);

  // The file with a tag of ours (with its padding) in front of the audio.
  {
    std::ofstream(path, std::ios::binary) << audio;
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    tags::TagRecord record;
    record.Title = "Old title";
    record.Artist = text::Literal("周杰伦");
    tagtest::WriteId3v2(file, record, tags::TagFieldSet::All(), kGbk);
  }
  const std::int64_t tagLength = static_cast<std::int64_t>(std::filesystem::file_size(path)) -
                                 static_cast<std::int64_t>(audio.size());
  const ino_t inode = Inode(path);

  std::vector<double> copies, updates;
  bool allWritten = true;
  for (int round = 0; round < 5; ++round) {
    copies.push_back(Seconds([&] { CopyFile(path, dir + "/copy.mp3"); }));
    std::filesystem::remove(dir + "/copy.mp3");
    updates.push_back(Seconds([&] {
      platform::DiskFile file(path, platform::OpenMode::ReadWrite);
      tags::TagRecord record;
      record.Title = text::Literal("新标题 ") + std::to_string(round);
      allWritten =
          tagtest::WriteId3v2(file, record, tags::TagFieldSet().Add(tags::TagField::Title), kGbk) &&
          allWritten;
    }));
  }
  const std::string after = ReadAll(path);
  const bool audioKept =
      after.size() == audio.size() + static_cast<std::size_t>(tagLength) &&
      after.compare(static_cast<std::size_t>(tagLength), std::string::npos, audio) == 0;
  const bool inPlace = Inode(path) == inode;

  // For comparison: a tag that does not fit, so the audio moves to a new file.
  double moving = Seconds([&] {
    platform::DiskFile file(path, platform::OpenMode::ReadWrite);
    tags::TagRecord record;
    record.Comment = std::string(8000, 'c');
    allWritten =
        tagtest::WriteId3v2(file, record, tags::TagFieldSet().Add(tags::TagField::Comment), kGbk) &&
        allWritten;
  });

  const double copy = Median(copies), update = Median(updates);
  printf("%zu MB file, tag of %lld bytes\n", megabytes, static_cast<long long>(tagLength));
  printf("copy of the file %.4f s; tag update that fits %.6f s; ratio %.5f\n", copy, update,
         update / copy);
  printf("audio untouched: %s; same file (inode): %s\n", audioKept ? "yes" : "NO",
         inPlace ? "yes" : "NO");
  printf("update that moves the audio (new file beside the old) %.4f s; ratio to the copy %.2f\n",
         moving, moving / copy);
  std::filesystem::remove_all(dir);
  return allWritten && audioKept && inPlace ? 0 : 1;
}
