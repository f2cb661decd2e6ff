// Pinyin of Chinese text, read word by word: the longest word of the pinyin table at
// each place gives the reading (银行 yinhang, 行长 hangzhang), a character outside
// every word its most common reading. The table is built from Debian's Rime data by
// scripts/make_pinyin_table.py and linked into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

enum class PinyinStyle : std::uint8_t {
  Marks,     // yínháng
  Numbers,   // yin2hang2 (no digit for the neutral tone)
  Plain,     // yinhang
  Initials,  // yh
};

enum class PinyinCase : std::uint8_t {
  Lower,  // yinhang
  Title,  // Yinhang: the first letter of each word
  Upper,  // YINHANG
};

struct PinyinOptions {
  PinyinStyle Style = PinyinStyle::Plain;
  PinyinCase Case = PinyinCase::Lower;
  // Put between two syllables, and between a syllable and a letter or digit beside it.
  std::string Separator;
  // The separator only between words: the syllables of a word stay together.
  bool WordsOnly = false;
};

// Internal text with every Chinese character the table knows replaced by its pinyin;
// everything else (ASCII, Hangul, emoji, punctuation) is kept as it is.
// Written into out, replacing what it held: a caller converting many names reuses
// one buffer.
void ToPinyinInto(std::string_view internal, const PinyinOptions& options, std::string& out);

}  // namespace core
