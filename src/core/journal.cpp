/*
 * Turns a Journal into a line-based text file and back, and keeps such files in one directory.
 * FormatJournal writes a magic line, then the kind, the time, one line per directory and each
 * group followed by its moves, closed by "end". ParseJournal accepts only input that reaches
 * "end"; after it, "finished" and "undone" lines set the journal's flags. JournalStore::Begin
 * writes the plan to a new durable file named by time before a run, Finish and MarkUndone each
 * append one line to it, and Files, All, Unfinished and Prune list, read and trim the directory,
 * judging each file's finish from its last bytes.
 */
#include "core/journal.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/files.h"
#include "platform/journal_file.h"
#include "text/encoding.h"
#include "text/text.h"

namespace core {

namespace {

// ParseJournal rejects any bytes that do not start with exactly this line.
constexpr std::string_view kMagic = "corvane-journal 1\n";

// A name in UTF-8 as one field: the backslash, tab and newline escaped.
void AppendUtf8Field(std::string& out, std::string_view utf8) {
  // A run writes two names a file: no escaping where none is needed.
  if (!text::HasAnyByte(utf8, "\\\t\n")) {
    out += utf8;
    return;
  }
  // Each escape is two bytes, so a tab or newline in a name can never split a field or a line.
  for (char c : utf8) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
}

// A name of internal text as one field.
void AppendField(std::string& out, std::string_view internal) {
  // Reused on each thread, so converting every name refills one buffer instead of building a new
  // string per call.
  thread_local std::string utf8;
  text::ToUtf8LossyInto(internal, utf8);
  AppendUtf8Field(out, utf8);
}

// A backslash keeps the byte after it, with t and n turned into tab and newline. A backslash as
// the field's last byte makes the field invalid.
std::optional<std::string> ReadField(std::string_view field) {
  std::string utf8;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      utf8 += field[i];
      continue;
    }
    if (++i >= field.size()) return std::nullopt;
    utf8 += field[i] == 't' ? '\t' : field[i] == 'n' ? '\n' : field[i];
  }
  return text::FromUtf8(utf8);
}

// Empty fields are kept, e.g. "a\t\tb" gives "a", "" and "b"; at least one field is always
// returned, so f[0] exists even for an empty line.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

template <typename T>
bool Number(std::string_view text, T& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Run and any value outside the enum both fall through to "run".
std::string_view KindName(JournalKind kind) {
  switch (kind) {
    case JournalKind::Undo:
      return "undo";
    case JournalKind::Recovery:
      return "recovery";
    case JournalKind::Run:
      break;
  }
  return "run";
}

// An unknown kind name reads as Run rather than failing the parse.
JournalKind KindNamed(std::string_view name) {
  if (name == "undo") return JournalKind::Undo;
  if (name == "recovery") return JournalKind::Recovery;
  return JournalKind::Run;
}

bool ParseDirectory(std::string_view field, Journal& journal) {
  std::optional<std::string> dir = ReadField(field);
  if (!dir) return false;
  journal.Directories.push_back(std::move(*dir));
  return true;
}

// "group", cycle or chain, temporary name: a group that the moves after it join.
bool ParseGroup(const std::vector<std::string_view>& f, Journal& journal) {
  // Any second field other than "cycle" is taken as a chain.
  std::optional<std::string> temp = ReadField(f[2]);
  if (!temp) return false;
  journal.AddGroup(f[1] == "cycle", *temp);
  return true;
}

// "move", directory index, old name, new name, device, inode: a move of the last group.
bool ParseMove(const std::vector<std::string_view>& f, Journal& journal) {
  // Directory must index a dir line read earlier, so dir lines must come before the moves that use
  // them.
  JournalMove move;
  std::optional<std::string> from = ReadField(f[2]), to = ReadField(f[3]);
  if (!Number(f[1], move.Directory) || move.Directory >= journal.Directories.size() || !from ||
      !to || !Number(f[4], move.Device) || !Number(f[5], move.Inode)) {
    return false;
  }
  journal.AddMove(move, *from, *to);
  return true;
}

// Before "end", an unknown key, or a known key with the wrong field count, returns false and
// ParseJournal rejects the whole file.
bool ParseLine(std::string_view line, Journal& journal, bool& ended) {
  std::vector<std::string_view> f = Split(line);
  std::string_view key = f[0];
  if (key == "kind" && f.size() == 2) {
    journal.Kind = KindNamed(f[1]);
    return true;
  }
  if (key == "time" && f.size() == 2) return Number(f[1], journal.Time);
  if (key == "dir" && f.size() == 2) return ParseDirectory(f[1], journal);
  if (key == "group" && f.size() == 3) return ParseGroup(f, journal);
  // A move before any group fails the parse, because AddMove extends Groups.back().
  if (key == "move" && f.size() == 6 && !journal.Groups.empty()) return ParseMove(f, journal);
  if (key == "end") {
    ended = true;
    return true;
  }
  // What follows the plan is appended without a sync: a line cut short is ignored.
  if (!ended) return false;
  // After "end", unknown lines are accepted and ignored; only these two keys change anything.
  if (key == "finished") journal.Finished = true;
  if (key == "undone") journal.Undone = true;
  return true;
}

}  // namespace

namespace {

// A number as its decimal digits, with no string of its own on the way.
void AppendNumber(std::string& out, std::uint64_t n) {
  char digits[20];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
  (void)error;  // twenty digits hold every 64-bit number
  out.append(digits, end);
}

// A move's name as the system spells it when the run has it; else converted here, as
// near as it goes for a name the system cannot take (its move fails).
void AppendName(std::string& out, std::string_view system, std::string_view internal) {
  // An empty system name means none was supplied, so the internal name is converted here instead.
  if (system.empty()) {
    AppendField(out, internal);
  } else {
    AppendUtf8Field(out, system);
  }
}

}  // namespace

// A new group starts empty at the current end of Moves (Begin == End). AddMove widens only the
// last group, so each group must be added just before its moves.
void Journal::AddGroup(bool cycle, std::string_view temp) {
  const auto begin = static_cast<std::uint32_t>(Moves.size());
  Groups.push_back({begin, begin, cycle});
  Temps.push_back(temp);
}

void Journal::AddMove(const JournalMove& move, std::string_view from, std::string_view to) {
  Moves.push_back(move);
  Names.push_back(from);
  Names.push_back(to);
  Groups.back().End = static_cast<std::uint32_t>(Moves.size());
}

bool FormatJournal(const Journal& journal, const platform::SystemNameList* systemNames,
                   const std::function<bool(std::string_view)>& write) {
  // Pieces are flushed at 256 KiB; the extra 1024 reserved leaves room for the line that crosses
  // that mark.
  constexpr std::size_t kPiece = std::size_t{256} * 1024;
  std::string out(kMagic);
  out.reserve(kPiece + 1024);
  out += "kind\t";
  out += KindName(journal.Kind);
  out += "\ntime\t" + std::to_string(journal.Time) + "\n";
  for (const std::string& dir : journal.Directories) {
    out += "dir\t";
    AppendField(out, dir);
    out += '\n';
  }
  // Group lines carry no move count: the parser attaches each move to the group line before it, so
  // a group's moves must follow it directly.
  for (std::size_t g = 0; g < journal.Groups.size(); ++g) {
    const JournalGroup& group = journal.Groups[g];
    out += group.Cycle ? "group\tcycle\t" : "group\tchain\t";
    AppendField(out, journal.Temp(g));
    out += '\n';
    for (std::size_t k = group.Begin; k < group.End; ++k) {
      const JournalMove& move = journal.Moves[k];
      out += "move\t";
      AppendNumber(out, move.Directory);
      out += '\t';
      // systemNames is laid out like Names, two entries per move, so it needs at least 2 ×
      // Moves.size() entries.
      AppendName(out, systemNames ? (*systemNames)[2 * k] : std::string_view(), journal.From(k));
      out += '\t';
      AppendName(out, systemNames ? (*systemNames)[2 * k + 1] : std::string_view(), journal.To(k));
      out += '\t';
      AppendNumber(out, move.Device);
      out += '\t';
      AppendNumber(out, move.Inode);
      out += '\n';
      // Only move lines trigger a flush. After a refused write, nothing more is written.
      if (out.size() >= kPiece) {
        if (!write(out)) return false;
        out.clear();
      }
    }
  }
  // The last write always happens, so the "end" line ParseJournal requires always closes the plan.
  out += "end\n";
  return write(out);
}

std::optional<Journal> ParseJournal(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  Journal journal;
  bool ended = false;
  std::size_t start = kMagic.size();
  while (start < bytes.size()) {
    std::size_t newline = bytes.find('\n', start);
    // Bytes after the last newline are dropped, so a torn "end" line leaves the journal rejected.
    if (newline == std::string_view::npos) break;  // a line cut short
    if (!ParseLine(bytes.substr(start, newline - start), journal, ended)) {
      if (!ended) return std::nullopt;
    }
    start = newline + 1;
  }
  if (!ended) return std::nullopt;
  return journal;
}

bool JournalStore::Begin(Journal& journal, const platform::SystemNameList* systemNames) {
  if (directory_.empty() || !platform::CreateDirectories(directory_)) return false;
  // Shared by every store in the process and atomic, so threads never build the same name; the pid
  // tells processes apart.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Names sort in time order: the time, then the process and a counter.
    char stamp[32];
    // Twelve zero-padded digits make the names sort by time as plain strings, e.g. time 42 gives
    // "000000000042", and Files relies on this to list the oldest first.
    std::snprintf(stamp, sizeof stamp, "%012lld", static_cast<long long>(journal.Time));
    std::string path = directory_ + "run-" + stamp + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(counter++) + ".journal";
    platform::NewDurableFile file(path);
    // Taken means a file of that name already exists; the next attempt gets a new counter value,
    // up to 100 tries.
    if (file.Taken()) continue;
    if (!file.Opened() ||
        !FormatJournal(journal, systemNames,
                       [&](std::string_view piece) { return file.Append(piece); }) ||
        !file.Commit()) {
      return false;
    }
    // Path is set only after Commit succeeds.
    journal.Path = path;
    return true;
  }
  return false;
}

void JournalStore::Finish(Journal& journal) {
  // Finished is set in memory whether or not the append works; later reads see only the file.
  journal.Finished = true;
  platform::AppendToFile(journal.Path, "finished\n");
}

void JournalStore::MarkUndone(Journal& journal) {
  journal.Undone = true;
  MarkUndoneAt(journal.Path);
}

void JournalStore::MarkUndoneAt(const std::string& path) {
  platform::AppendToFile(path, "undone\n");
}

std::vector<JournalStore::FileEnd> JournalStore::Files() const {
  std::vector<std::string> names = platform::NamesIn(directory_);
  std::sort(names.begin(), names.end());
  std::vector<FileEnd> files;
  for (const std::string& name : names) {
    // 8 is the length of ".journal"; other names in the directory are ignored.
    if (name.size() < 8 || name.substr(name.size() - 8) != ".journal") continue;
    FileEnd file{directory_ + name, false};
    // "finished" is the first line after the plan; "undone" may follow it.
    std::optional<std::string> tail = platform::ReadFileTail(file.Path, 32);
    // The leading newline ends the "end" line, so only a whole "finished" line matches. The 32
    // bytes hold its 10 plus one "undone\n" (7).
    file.Finished = tail && tail->find("\nfinished\n") != std::string::npos;
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<Journal> JournalStore::Read(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path, std::size_t{1} << 31);
  if (!bytes) return std::nullopt;
  std::optional<Journal> journal = ParseJournal(*bytes);
  // The path is not stored in the file, so it comes from where the file was read.
  if (journal) journal->Path = path;
  return journal;
}

std::vector<Journal> JournalStore::All() const {
  std::vector<Journal> journals;
  for (const FileEnd& file : Files()) {
    if (std::optional<Journal> journal = Read(file.Path)) journals.push_back(std::move(*journal));
  }
  return journals;
}

std::vector<Journal> JournalStore::Unfinished() const {
  std::vector<Journal> journals;
  for (const FileEnd& file : Files()) {
    if (file.Finished) continue;
    std::optional<Journal> journal = Read(file.Path);
    // The parsed flag is checked too, since Files sees "finished" only within its 32-byte tail.
    if (journal && !journal->Finished) journals.push_back(std::move(*journal));
  }
  return journals;
}

void JournalStore::Prune(std::size_t keep) {
  // Only the files' ends are read: a run prunes after every run.
  std::vector<FileEnd> files = Files();
  std::size_t finished =
      std::count_if(files.begin(), files.end(), [](const FileEnd& f) { return f.Finished; });
  // E.g. 25 finished files with keep 20 remove the five oldest finished ones; unfinished files are
  // passed over and never counted.
  for (const FileEnd& file : files) {
    if (finished <= keep) break;
    if (!file.Finished) continue;
    platform::RemoveFile(file.Path);
    --finished;
  }
}

}  // namespace core
