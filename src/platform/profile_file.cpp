/*
 * Reads and edits an INI-style profile while keeping its bytes. The constructor splits the text
 * into lines, each with its own ending. Lookups parse lines on the fly with ParseLine. Set
 * rewrites only the line it touches or inserts new ones, so Serialize gives back every other line
 * byte for byte. Section and key names compare ignoring ASCII case, and ';' starts a comment line.
 * Values are trimmed, unquoted and cut at NUL when read, and cut to one line when written.
 */
#include "platform/profile_file.h"

#include "platform/files.h"
#include "text/text.h"

namespace platform {

namespace {

// Only these ASCII bytes are blanks; no byte of a multibyte UTF-8 character can equal them.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v';
}

struct Trimmed {
  std::string_view Text;
  // This offset is relative to Text. It lets ReadValue find a closing quote without stepping
  // backwards into a multibyte character.
  std::size_t LastCharStart = 0;  // start of Text's last character
};

// s without the blanks around it. Walks the characters once, so a trail byte is
// never taken for a blank and a long line costs one pass.
Trimmed TrimBlanks(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && IsBlank(s[begin])) ++begin;
  s.remove_prefix(begin);
  std::size_t end = 0;
  std::size_t lastStart = 0;
  for (std::size_t i = 0; i < s.size(); i += text::CharLength(s, i)) {
    // A multibyte character always counts as non-blank. For "a b  ", end becomes 3 and lastStart
    // 2; an all-blank input gives empty Text and lastStart 0.
    if (text::CharLength(s, i) > 1 || !IsBlank(s[i])) {
      lastStart = i;
      end = i + text::CharLength(s, i);
    }
  }
  return {s.substr(0, end), lastStart};
}

struct ParsedLine {
  enum Kind { kOther, kSection, kKey } Type = kOther;
  std::string_view Name;
  std::string_view Value;  // raw, for kKey
};

ParsedLine ParseLine(std::string_view line) {
  ParsedLine parsed;
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  // Blank lines and ';' comments stay kOther; lookups skip them and Set never rewrites them.
  if (start == line.size() || line[start] == ';') return parsed;
  if (line[start] == '[') {
    std::size_t nameStart = start + 1;
    std::size_t close = text::FindText(line, "]", nameStart, true);
    // A header without ']' takes the rest of the line as its name; text after the ']' is ignored,
    // so "[ Main ] x" names "Main".
    std::size_t nameEnd = close == text::npos ? line.size() : close;
    parsed.Type = ParsedLine::kSection;
    parsed.Name = TrimBlanks(line.substr(nameStart, nameEnd - nameStart)).Text;
    return parsed;
  }
  // "=" is below every trail byte, so the first one is always a character of its own.
  std::size_t equals = line.find('=', start);
  // A line that is neither a header nor holds '=' is kOther, like a comment.
  if (equals == std::string_view::npos) return parsed;
  parsed.Type = ParsedLine::kKey;
  parsed.Name = TrimBlanks(line.substr(start, equals - start)).Text;
  // Everything after the first '=' is the value, so "a=b=c" gives the name "a" and the value
  // "b=c".
  parsed.Value = line.substr(equals + 1);
  return parsed;
}

std::string ReadValue(std::string_view raw) {
  Trimmed trimmed = TrimBlanks(raw);
  std::string_view value = trimmed.Text;
  std::size_t last = trimmed.LastCharStart;
  // last > 0 needs at least two characters, so a lone quote is kept. The quotes must match: "'x'"
  // gives x, while a double quote closed by a single quote is kept whole.
  if (last > 0 && (value[0] == '"' || value[0] == '\'') && value[last] == value[0]) {
    value = value.substr(1, last - 1);
  }
  // The value ends at its first NUL, looked for after the quotes are removed.
  std::size_t nul = text::FindText(value, std::string_view("\0", 1), 0, true);
  if (nul != text::npos) value = value.substr(0, nul);
  return std::string(value);
}

std::string_view OneLine(std::string_view value) {
  // Set keeps only what comes before the first CR, LF or NUL, so a value can never add a line to
  // the file.
  for (std::size_t i = 0; i < value.size(); i += text::CharLength(value, i)) {
    if (value[i] == '\r' || value[i] == '\n' || value[i] == '\0') return value.substr(0, i);
  }
  return value;
}

}  // namespace

ProfileFile::ProfileFile(std::string_view bytes) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    // CRLF counts as one ending, while a lone CR or LF counts as its own: "a\r\nb\n" gives the
    // lines ("a", "\r\n") and ("b", "\n").
    std::size_t endingLength = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    lines_.push_back(
        {std::string(bytes.substr(start, i - start)), std::string(bytes.substr(i, endingLength))});
    i += endingLength - 1;
    start = i + 1;
  }
  // A last line without an ending keeps an empty Ending, which Set fills in before putting
  // anything after it.
  if (start < bytes.size()) lines_.push_back({std::string(bytes.substr(start)), std::string()});
}

std::optional<ProfileFile> ProfileFile::Load(const std::string& path) {
  // A missing file gives an empty profile, while one that exists but cannot be read gives nullopt,
  // so the two can be told apart.
  if (!PathExists(path)) return ProfileFile();
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ProfileFile(*bytes);
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
  // The first matching header wins; a later header with the same name is never searched.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].Text);
    if (line.Type == ParsedLine::kSection && text::EqualsIgnoringAsciiCase(line.Name, section)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> ProfileFile::FindKey(std::size_t headerIndex,
                                                std::string_view key) const {
  // The search stops at the next header, and the first matching key wins.
  for (std::size_t i = headerIndex + 1; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].Text);
    if (line.Type == ParsedLine::kSection) break;
    if (line.Type == ParsedLine::kKey && text::EqualsIgnoringAsciiCase(line.Name, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
  std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  std::optional<std::size_t> keyLine = FindKey(*header, key);
  if (!keyLine) return std::nullopt;
  return ReadValue(ParseLine(lines_[*keyLine].Text).Value);
}

std::string ProfileFile::Get(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : std::string(defaultValue);
}

std::string ProfileFile::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.Ending.empty()) return line.Ending;
  }
  // A profile with no line ending at all (empty, or one unended line) gets CRLF.
  return "\r\n";
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  value = OneLine(value);
  std::string ending = NewLineEnding();
  std::optional<std::size_t> header = FindSection(section);
  if (!header) {
    // Without this the new header would be joined to the last line's text.
    if (!lines_.empty() && lines_.back().Ending.empty()) lines_.back().Ending = ending;
    lines_.push_back({"[" + std::string(section) + "]", ending});
    lines_.push_back({std::string(key) + "=" + std::string(value), ending});
    return;
  }
  if (std::optional<std::size_t> keyLine = FindKey(*header, key)) {
    // The key keeps the spelling it has in the file, and the line keeps its ending; only the text
    // after '=' changes.
    std::string name(ParseLine(lines_[*keyLine].Text).Name);
    lines_[*keyLine].Text = name + "=" + std::string(value);
    return;
  }
  // After the section's last key, so that comments and blank lines that lead into
  // the next section stay with it.
  std::size_t after = *header;
  for (std::size_t i = *header + 1; i < lines_.size(); ++i) {
    ParsedLine line = ParseLine(lines_[i].Text);
    if (line.Type == ParsedLine::kSection) break;
    if (line.Type == ParsedLine::kKey) after = i;
  }
  // With no key in the section, after stays at the header, so the new key goes straight below it.
  if (lines_[after].Ending.empty()) lines_[after].Ending = ending;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                {std::string(key) + "=" + std::string(value), ending});
}

std::string ProfileFile::Serialize() const {
  // Unchanged lines give back the very bytes that were loaded, endings included.
  std::string bytes;
  for (const Line& line : lines_) {
    bytes += line.Text;
    bytes += line.Ending;
  }
  return bytes;
}

bool ProfileFile::Save(const std::string& path) const {
  return WriteFileReplacing(path, Serialize());
}

}  // namespace platform
