// The floor the rename benchmarks measure against: the bare system calls a rename
// run cannot do without, and the trees the benchmarks run on.
//
//   floor create DIR N [plain|numbered|mp3]  N empty files: mixed ASCII, Chinese
//                                         and Hangul names, or 0.txt .. N-1.txt, or
//                                         MP3 files of 64 KB with only a GBK ID3v1 tag
//   floor prefix DIR TEXT                 read the directory, then renameat2 every
//                                         file to TEXT + its name, never replacing
//   floor shift DIR                       k.txt -> k+1.txt for every file, from the
//                                         highest down, never replacing
//   floor pairs DIR FILE                  the renames FILE lists ("old\tnew" lines),
//                                         in its order, never replacing: the same
//                                         moves a run makes, with nothing around them
//   floor run OUT CMD [ARG...]            runs CMD with its output thrown away and
//                                         writes "wall_seconds peak_kb status" to OUT;
//                                         a small parent, so the peak is CMD's own
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

int OpenDirectory(const char* path) {
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    perror(path);
    exit(2);
  }
  return fd;
}

std::vector<std::string> Names(const char* path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path);
  if (!dir) {
    perror(path);
    exit(2);
  }
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

enum class Kind { Plain, Numbered, Mp3 };

// Audio-like bytes and an ID3v1 block whose title is GBK text (中文歌曲), the old
// tags a conversion to Unicode turns into an ID3v2 tag at the start of the file.
std::string Mp3Content() {
  std::string bytes(64 * 1024, '\0');
  unsigned x = 12345;
  for (char& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>(x >> 16);
  }
  bytes[0] = '\xFF';
  std::string tag(128, '\0');
  tag.replace(0, 3, "TAG");
  tag.replace(3, 8, "\xD6\xD0\xCE\xC4\xB8\xE8\xC7\xFA");
  tag[127] = '\xFF';
  return bytes + tag;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The tree is on the disk before this returns, so that its writing is never timed
// with whatever runs next.
int Create(const char* path, long count, Kind kind) {
  mkdir(path, 0755);
  int fd = OpenDirectory(path);
  char name[64];
  const std::string content = kind == Kind::Mp3 ? Mp3Content() : std::string();
  const char* extensions[] = {".txt", ".jpg", ".mp3"};
  for (long i = 0; i < count; ++i) {
    const char* extension = kind == Kind::Mp3 ? ".mp3" : extensions[i % 3];
    if (kind == Kind::Numbered) {
      snprintf(name, sizeof name, "%ld.txt", i);
    } else if (i % 3 == 0) {
      snprintf(name, sizeof name, "\xE6\x96\x87\xE4\xBB\xB6_%06ld%s", i, extension);  // 文件_
    } else if (i % 3 == 1) {
      snprintf(name, sizeof name, "photo_%06ld%s", i, extension);
    } else {
      snprintf(name, sizeof name, "\xEB\x85\xB8\xEB\x9E\x98_%06ld%s", i, extension);  // 노래_
    }
    int file = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0 || !WriteAll(file, content)) {
      perror(name);
      return 1;
    }
    close(file);
  }
  int synced = syncfs(fd);
  close(fd);
  return synced == 0 ? 0 : 1;
}

int Prefix(const char* path, const char* prefix) {
  std::vector<std::string> names = Names(path);
  int fd = OpenDirectory(path);
  int failed = 0;
  std::string target;
  for (const std::string& name : names) {
    target.assign(prefix);
    target += name;
    if (renameat2(fd, name.c_str(), fd, target.c_str(), RENAME_NOREPLACE) != 0) ++failed;
  }
  close(fd);
  return failed == 0 ? 0 : 1;
}

int Shift(const char* path) {
  std::vector<std::string> names = Names(path);
  int fd = OpenDirectory(path);
  long count = static_cast<long>(names.size());
  int failed = 0;
  char from[32], to[32];
  for (long i = count - 1; i >= 0; --i) {
    snprintf(from, sizeof from, "%ld.txt", i);
    snprintf(to, sizeof to, "%ld.txt", i + 1);
    if (renameat2(fd, from, fd, to, RENAME_NOREPLACE) != 0) ++failed;
  }
  close(fd);
  return failed == 0 ? 0 : 1;
}

int Pairs(const char* path, const char* list) {
  FILE* file = fopen(list, "r");
  if (!file) {
    perror(list);
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> moves;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = getline(&line, &capacity, file)) > 0) {
    std::string text(line, static_cast<size_t>(length));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    moves.emplace_back(text.substr(0, tab), text.substr(tab + 1));
  }
  free(line);
  fclose(file);
  int fd = OpenDirectory(path);
  int failed = 0;
  for (const auto& [from, to] : moves) {
    if (renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) != 0) ++failed;
  }
  close(fd);
  return failed == 0 ? 0 : 1;
}

int Run(const char* out, char** argv) {
  timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 2;
  clock_gettime(CLOCK_MONOTONIC, &end);
  double wall = static_cast<double>(end.tv_sec - start.tv_sec) +
                static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
  FILE* file = fopen(out, "w");
  if (!file) return 2;
  fprintf(file, "%.6f %ld %d\n", wall, usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  fclose(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[1], "run") == 0) return Run(argv[2], argv + 3);
  if (argc >= 4 && strcmp(argv[1], "create") == 0) {
    Kind kind = Kind::Plain;
    if (argc >= 5 && strcmp(argv[4], "numbered") == 0) kind = Kind::Numbered;
    if (argc >= 5 && strcmp(argv[4], "mp3") == 0) kind = Kind::Mp3;
    return Create(argv[2], atol(argv[3]), kind);
  }
  if (argc == 4 && strcmp(argv[1], "prefix") == 0) return Prefix(argv[2], argv[3]);
  if (argc == 3 && strcmp(argv[1], "shift") == 0) return Shift(argv[2]);
  if (argc == 4 && strcmp(argv[1], "pairs") == 0) return Pairs(argv[2], argv[3]);
  fprintf(stderr,
          "usage: floor create DIR N [plain|numbered|mp3] | prefix DIR TEXT | shift DIR |"
          " pairs DIR FILE |"
          " run OUT CMD...\n");
  return 2;
}
