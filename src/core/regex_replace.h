// Regular expressions for the replace rule: Perl-compatible patterns (PCRE2) in UTF-8
// mode over a name's UTF-8 form, so a four-byte character is one character to the
// pattern; the replacement may name $0, $1…$9 and ${name}.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Why a pattern cannot be used: PCRE2's message and the position (in characters of
// the pattern, from 1) where it found the fault.
struct RegexProblem {
  std::string Message;  // UTF-8
  int Position = 0;
};

class RegexReplacer {
 public:
  // pattern and replacement: internal text. A pattern that does not compile leaves
  // the replacer without one and says why in Problem.
  RegexReplacer(std::string_view pattern, std::string_view replacement, bool caseSensitive);
  ~RegexReplacer();
  RegexReplacer(const RegexReplacer&) = delete;
  RegexReplacer& operator=(const RegexReplacer&) = delete;

  const std::optional<RegexProblem>& Problem() const { return problem_; }

  // Every match in text (internal text) replaced; the text as it is when nothing
  // matches or the replacement names a group the pattern lacks.
  std::string ReplaceAll(std::string_view text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
  std::string replacement_;  // UTF-8
  std::optional<RegexProblem> problem_;
};

}  // namespace core
