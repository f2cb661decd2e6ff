#include <gtest/gtest.h>
#include <opencc/SimpleConverter.hpp>

#include "core/chinese_script.h"
#include "core/pinyin.h"
#include "core/rules.h"
#include "text/encoding.h"

namespace {

using core::ChineseKind;
using core::ChineseRuleInput;
using core::PinyinCase;
using core::PinyinStyle;
using core::Scope;
using core::ScriptConversion;

std::string In(std::string_view utf8) {
  return text::Literal(utf8);
}

std::string Out(const std::string& internal) {
  return text::ToUtf8Lossy(internal);
}

std::string Convert(ScriptConversion conversion, std::string_view utf8) {
  const core::ScriptConverter* converter = core::ScriptConverter::Shared(conversion);
  if (!converter) return "(OpenCC not loaded)";
  std::string out;
  converter->ConvertInto(In(utf8), out);
  return Out(out);
}

std::string Pinyin(std::string_view utf8, PinyinStyle style = PinyinStyle::Plain,
                   PinyinCase letters = PinyinCase::Lower, std::string separator = "",
                   bool wordsOnly = false) {
  std::string out;
  core::ToPinyinInto(In(utf8), {style, letters, In(separator), wordsOnly}, out);
  return Out(out);
}

// Phrases a converter that went one character at a time would get wrong: the same
// Simplified character stands for different Traditional ones (后/後, 发/髮/發, 面/麵).
TEST(ScriptConverterTest, ConvertsWholePhrases) {
  struct Case {
    ScriptConversion conversion;
    std::string_view from, to;
  } cases[] = {
      {ScriptConversion::S2T, "后来的头发.mp3", "後來的頭髮.mp3"},
      {ScriptConversion::S2T, "皇后 发展 理发", "皇后 發展 理髮"},
      {ScriptConversion::S2T, "干杯 干净 干部", "乾杯 乾淨 幹部"},
      {ScriptConversion::T2S, "周杰倫 後來的頭髮", "周杰伦 后来的头发"},
      {ScriptConversion::S2TWP, "软件 鼠标", "軟體 滑鼠"},
      {ScriptConversion::TW2SP, "軟體 滑鼠", "软件 鼠标"},
      {ScriptConversion::S2TW, "软件", "軟件"},
      {ScriptConversion::S2HK, "后来", "後來"},
      {ScriptConversion::HK2S, "後來", "后来"},
      {ScriptConversion::TW2S, "頭髮", "头发"},
      // What is no Chinese passes through: ASCII, Hangul, emoji, four-byte characters.
      {ScriptConversion::S2T, "abc 한국어 🎵 𠀀发", "abc 한국어 🎵 𠀀發"},
      {ScriptConversion::T2S, "IMG_0001.JPG", "IMG_0001.JPG"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(c.conversion, c.from), c.to)
        << core::ScriptConversionName(c.conversion) << " of " << c.from;
  }
}

// Our walk over OpenCC's dictionaries gives what OpenCC's own converter gives.
TEST(ScriptConverterTest, AgreesWithOpenCCsOwnConverter) {
  const std::string_view texts[] = {
      "后来的头发.mp3",
      "我们在银行里面吃了面条，头发干了。",
      "周杰倫 - 晴天 (Live) 2003.mp3",
      "台湾的软件和鼠标、打印机",
      "香港的里程碑和著名的着陆点",
      "한국어 🎵 𠀀 abc 乾隆皇帝",
      "憂鬱的臺灣烏龜 計程車 資訊",
      "二〇二四年 第1集 发发发",
  };
  for (int i = 0; i <= static_cast<int>(ScriptConversion::TW2SP); ++i) {
    auto conversion = static_cast<ScriptConversion>(i);
    std::string name(core::ScriptConversionName(conversion));
    opencc::SimpleConverter reference(name + ".json");
    for (std::string_view text : texts) {
      EXPECT_EQ(Convert(conversion, text), reference.Convert(std::string(text)))
          << name << " of " << text;
    }
  }
}

TEST(ScriptConverterTest, NamesItsConversions) {
  for (int i = 0; i <= static_cast<int>(ScriptConversion::TW2SP); ++i) {
    auto conversion = static_cast<ScriptConversion>(i);
    EXPECT_EQ(core::ScriptConversionOf(core::ScriptConversionName(conversion)), conversion);
  }
  EXPECT_FALSE(core::ScriptConversionOf("s2x"));
  EXPECT_FALSE(core::ScriptConversionOf(""));
}

// Words a reader going one character at a time reads wrongly.
TEST(PinyinTest, ReadsWholeWords) {
  struct Case {
    std::string_view text, pinyin;
  } cases[] = {
      {"银行", "yinhang"},
      {"音乐", "yinyue"},
      {"长城", "changcheng"},
      {"重庆", "chongqing"},
      {"行长", "hangzhang"},
      {"银行行长", "yinhanghangzhang"},
      {"重庆银行", "chongqingyinhang"},
      {"快乐的音乐", "kuailedeyinyue"},
      // The same words in Traditional characters.
      {"銀行", "yinhang"},
      {"音樂", "yinyue"},
      {"重慶", "chongqing"},
      // Outside a word a character has its most common reading.
      {"行", "xing"},
      {"长", "chang"},
      {"重", "zhong"},
      {"乐", "le"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pinyin(c.text), c.pinyin) << c.text;
}

TEST(PinyinTest, StylesAndLetterCase) {
  struct Case {
    std::string_view text;
    PinyinStyle style;
    PinyinCase letters;
    std::string_view separator, pinyin;
  } cases[] = {
      {"重庆银行", PinyinStyle::Plain, PinyinCase::Lower, "", "chongqingyinhang"},
      {"重庆银行", PinyinStyle::Plain, PinyinCase::Title, "", "ChongqingYinhang"},
      {"重庆银行", PinyinStyle::Plain, PinyinCase::Upper, "", "CHONGQINGYINHANG"},
      {"重庆银行", PinyinStyle::Marks, PinyinCase::Lower, " ", "chóng qìng yín háng"},
      {"重庆银行", PinyinStyle::Numbers, PinyinCase::Lower, "-", "chong2-qing4-yin2-hang2"},
      {"重庆银行", PinyinStyle::Initials, PinyinCase::Lower, "", "cqyh"},
      {"重庆银行", PinyinStyle::Initials, PinyinCase::Upper, "", "CQYH"},
      // The mark on a or e, on the o of ou, else on the last vowel; v is ü.
      {"绿色", PinyinStyle::Marks, PinyinCase::Lower, "", "lǜsè"},
      {"六贵", PinyinStyle::Marks, PinyinCase::Lower, "", "liùguì"},
      {"欧", PinyinStyle::Marks, PinyinCase::Lower, "", "ōu"},
      {"爱", PinyinStyle::Marks, PinyinCase::Title, "", "Ài"},
      {"绿", PinyinStyle::Marks, PinyinCase::Upper, "", "LǛ"},
      {"绿", PinyinStyle::Plain, PinyinCase::Lower, "", "lv"},
      // The neutral tone has neither mark nor digit.
      {"的", PinyinStyle::Marks, PinyinCase::Lower, "", "de"},
      {"的", PinyinStyle::Numbers, PinyinCase::Lower, "", "de"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pinyin(c.text, c.style, c.letters, std::string(c.separator)), c.pinyin)
        << c.text << " style " << static_cast<int>(c.style) << " case "
        << static_cast<int>(c.letters);
  }
}

TEST(PinyinTest, SeparatorsAndWhatIsNoChinese) {
  struct Case {
    std::string_view text, separator;
    bool wordsOnly;
    std::string_view pinyin;
  } cases[] = {
      {"重庆银行", "_", false, "chong_qing_yin_hang"},
      {"重庆银行", "_", true, "chongqing_yinhang"},
      // Beside a letter or digit the separator keeps the pinyin apart; beside
      // punctuation or a space it is not needed.
      {"第1集", "-", false, "di-1-ji"},
      {"ABC银行", "-", true, "ABC-yinhang"},
      {"周杰伦 - 晴天", "-", true, "zhoujielun - qingtian"},
      {"한국어🎵银行", "-", true, "한국어🎵yinhang"},
      {"🎵银行🎵", "-", true, "🎵yinhang🎵"},
      // A four-byte character is read whole.
      {"𠀀银行", "-", true, "he-yinhang"},
      {"IMG_0001", "-", false, "IMG_0001"},
      {"", "-", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pinyin(c.text, PinyinStyle::Plain, PinyinCase::Lower, std::string(c.separator),
                     c.wordsOnly),
              c.pinyin)
        << c.text;
  }
}

// The table's readings carry their tones: a word's reading wins over its
// characters' own (行 of a bank is hang2, not xing2), the neutral tone shows no digit.
TEST(PinyinTest, TableHoldsReadingsWithTones) {
  struct Case {
    std::string_view text, numbers;
  };
  const Case cases[] = {
      {"银行", "yin2 hang2"},        {"行", "xing2"}, {"的", "de"},
      {"银行abc", "yin2 hang2 abc"}, {"abc", "abc"},  {"한😀银", "한😀yin2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pinyin(c.text, PinyinStyle::Numbers, PinyinCase::Lower, " "), c.numbers) << c.text;
  }
}

TEST(ChineseRuleTest, ConvertsTheChosenParts) {
  struct Case {
    ChineseKind kind;
    Scope scope;
    std::string_view name, expected;
  } cases[] = {
      {ChineseKind::Script, Scope::Name, "后来的头发.mp3", "後來的頭髮.mp3"},
      {ChineseKind::Script, Scope::Name, "后来.头发", "後來.头发"},
      {ChineseKind::Script, Scope::Extension, "后来.头发", "后来.頭髮"},
      {ChineseKind::Script, Scope::Both, "后来.头发", "後來.頭髮"},
      {ChineseKind::Script, Scope::Both, "한국🎵后来", "한국🎵後來"},
      {ChineseKind::Pinyin, Scope::Name, "重庆银行.txt", "chongqingyinhang.txt"},
      {ChineseKind::Pinyin, Scope::Name, "重庆.银行", "chongqing.银行"},
      {ChineseKind::Pinyin, Scope::Both, "重庆.银行", "chongqing.yinhang"},
      {ChineseKind::Pinyin, Scope::Extension, ".银行", ".yinhang"},
      {ChineseKind::Pinyin, Scope::Both, "𠀀.🎵", "he.🎵"},
  };
  for (const auto& c : cases) {
    ChineseRuleInput input;
    input.Kind = c.kind;
    input.Scope = c.scope;
    std::string name = In(c.name);
    text::TextList names = core::ApplyChineseRule(input, {name});
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(Out(std::string(names[0])), c.expected)
        << c.name << " scope " << static_cast<int>(c.scope);
  }
}

TEST(ChineseRuleTest, BytesThatAreNoCharacterPassThrough) {
  // A pair of bytes that is no character, and a lead byte cut short at the end.
  std::string name = In("银行") + "\xFF\xFF" + "x.txt" + "\xB0";
  ChineseRuleInput input;
  input.Scope = Scope::Both;
  for (ChineseKind kind : {ChineseKind::Script, ChineseKind::Pinyin}) {
    input.Kind = kind;
    std::string converted(core::ApplyChineseRule(input, {name})[0]);
    EXPECT_EQ(converted.substr(converted.size() - 5), ".txt\xB0");
    EXPECT_NE(converted.find("\xFF\xFFx"), std::string::npos) << text::ToUtf8Lossy(converted);
  }
}

}  // namespace
