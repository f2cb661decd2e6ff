/*
 * Compiles the pattern once into PCRE2 code and match data sized for it, both owned by the private
 * Compiled holder and freed with it. ReplaceAll converts each text to UTF-8, lets pcre2_substitute
 * replace every match, and converts the result back. Any failure along the way gives back the text
 * unchanged.
 */
#include "core/regex_replace.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "text/encoding.h"

namespace core {

struct RegexReplacer::Compiled {
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;
  ~Compiled() {
    if (Match) pcre2_match_data_free(Match);
    if (Code) pcre2_code_free(Code);
  }
};

namespace {

// The position of a byte offset in characters of the UTF-8 text, from 1.
int CharacterPosition(const std::string& utf8, std::size_t offset) {
  // Counts lead bytes only, skipping continuation bytes (10xxxxxx); for "aé" (61 C3 A9) and offset
  // 3 it gives 3.
  int position = 1;
  for (std::size_t i = 0; i < offset && i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++position;
  }
  return position;
}

}  // namespace

RegexReplacer::RegexReplacer(std::string_view pattern, std::string_view replacement,
                             bool caseSensitive) {
  std::optional<std::string> pattern8 = text::ToUtf8(pattern);
  std::optional<std::string> replacement8 = text::ToUtf8(replacement);
  if (!pattern8 || !replacement8) {
    problem_ = RegexProblem{"not text", 1};
    return;
  }
  replacement_ = std::move(*replacement8);
  int error = 0;
  PCRE2_SIZE offset = 0;
  std::uint32_t options = PCRE2_UTF | PCRE2_UCP | (caseSensitive ? 0 : PCRE2_CASELESS);
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern8->data()), pattern8->size(),
                                   options, &error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    problem_ =
        RegexProblem{reinterpret_cast<const char*>(message), CharacterPosition(*pattern8, offset)};
    return;
  }
  compiled_ = std::make_unique<Compiled>();
  compiled_->Code = code;
  compiled_->Match = pcre2_match_data_create_from_pattern(code, nullptr);
}

RegexReplacer::~RegexReplacer() = default;

std::string RegexReplacer::ReplaceAll(std::string_view text) const {
  // A replacer whose pattern did not compile changes nothing.
  if (!compiled_) return std::string(text);
  // Each thread reuses its own buffers across calls, sparing an allocation per name.
  thread_local std::string subject, output;
  if (!text::ToUtf8Into(text, subject)) return std::string(text);
  const std::uint32_t options =
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY;
  // A first guess for the size, so most names need only one call.
  output.resize(subject.size() * 2 + 64);
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = output.size();
    int result = pcre2_substitute(
        compiled_->Code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, options,
        compiled_->Match, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement_.data()),
        replacement_.size(), reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
    if (result == PCRE2_ERROR_NOMEMORY) {
      // Sized to the length PCRE2 reported, so the second attempt fits.
      output.resize(length + 1);
      continue;
    }
    // Any other error, such as a replacement naming a group the pattern lacks, keeps the text.
    if (result < 0) return std::string(text);
    std::optional<std::string> internal = text::FromUtf8(std::string_view(output.data(), length));
    return internal ? *internal : std::string(text);
  }
  return std::string(text);
}

}  // namespace core
