// Judging text of unknown code page: legacy text, Western text, or either.
#include "text/legacy_text.h"

#include <gtest/gtest.h>

#include "text/encoding.h"

namespace {

using text::LegacyCodePage;
using text::LegacyJudgement;

TEST(LegacyTextTest, JudgesEachText) {
  struct Case {
    std::string Bytes;
    LegacyCodePage Page;
    LegacyJudgement Judged;
    const char* ReadUtf8;  // what every reader shows
  };
  const Case cases[] = {
      {"Song", LegacyCodePage::Gbk, LegacyJudgement::Latin1, "Song"},
      {"\xC7\xE7\xCC\xEC", LegacyCodePage::Gbk, LegacyJudgement::Legacy, "晴天"},
      {"\xD6\xDC\xBD\xDC\xC2\xD7 Jay", LegacyCodePage::Gbk, LegacyJudgement::Legacy, "周杰伦 Jay"},
      // A four-byte form: what this program once stored for a character beyond GBK.
      {"\xC7\xE7\x83\x36\x84\x33", LegacyCodePage::Gbk, LegacyJudgement::Legacy, "晴한"},
      {"M\xF6tley Cr\xFC"
       "e",
       LegacyCodePage::Gbk, LegacyJudgement::Latin1, "Mötley Crüe"},
      // Read as GBK its last byte would be a lead byte without a trail.
      {"Beyonc\xE9", LegacyCodePage::Gbk, LegacyJudgement::Latin1, "Beyoncé"},
      {"Sigur R\xF3s - Hopp\xEDpolla", LegacyCodePage::Gbk, LegacyJudgement::Latin1,
       "Sigur Rós - Hoppípolla"},
      {"Don\x92t \x96 Live", LegacyCodePage::Gbk, LegacyJudgement::Latin1, "Don’t – Live"},
      // ç ã beside letters, or the GBK character E7 E3.
      {"a\xE7\xE3o", LegacyCodePage::Gbk, LegacyJudgement::Undecided, "ação"},
      // Neither: a GBK character cut short, three accented capitals in a row.
      {"\xC7\xE7\xCC", LegacyCodePage::Gbk, LegacyJudgement::Undecided, "ÇçÌ"},
      // GBK outside GB2312 (rare or Traditional characters) with bytes Windows-1252
      // leaves undefined: no Western text can hold those, so the code page reads it.
      {"\x81\x40\x81\x40", LegacyCodePage::Gbk, LegacyJudgement::Legacy, "丂丂"},
      {"\xD6\xDC\xBD\xDC\x82\x90", LegacyCodePage::Gbk, LegacyJudgement::Legacy, "周杰倫"},
      {"\xA9\x50\xAA\x4E\xAD\xDB", LegacyCodePage::Big5, LegacyJudgement::Legacy, "周杰倫"},
      {"Caf\xE9", LegacyCodePage::Big5, LegacyJudgement::Latin1, "Café"},
      {"\x83\x71\x83\x4A\x83\x8B", LegacyCodePage::ShiftJis, LegacyJudgement::Legacy, "ヒカル"},
      {"\xB6\xC0\xB6\xC0", LegacyCodePage::ShiftJis, LegacyJudgement::Legacy, "ｶﾀｶﾀ"},
      {"Caf\xE9 \x80", LegacyCodePage::Western, LegacyJudgement::Latin1, "Café €"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::JudgeLegacyText(c.Bytes, c.Page), c.Judged) << c.ReadUtf8;
    EXPECT_EQ(text::ReadLegacyText(c.Bytes, c.Page), text::Literal(c.ReadUtf8)) << c.ReadUtf8;
  }
}

// ID3v1 fields are cut anywhere: a character cut short at the end of a full field is
// still legacy text there, and only there.
TEST(LegacyTextTest, ACutFieldMayEndInsideACharacter) {
  const std::string cut = "\xC7\xE7\xCC\xEC\xC7";
  EXPECT_EQ(text::JudgeLegacyText(cut, LegacyCodePage::Gbk, true), LegacyJudgement::Legacy);
  EXPECT_NE(text::JudgeLegacyText(cut, LegacyCodePage::Gbk, false), LegacyJudgement::Legacy);
  EXPECT_EQ(text::FromLegacy(cut, LegacyCodePage::Gbk, false), std::nullopt);
  EXPECT_EQ(text::FromLegacy(cut, LegacyCodePage::Gbk, true), "\xC7\xE7\xCC\xEC");
}

TEST(LegacyTextTest, Latin1BothWays) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(text::ToLatin1(text::FromLatin1(byte)), byte) << b;
  }
  EXPECT_EQ(text::ToLatin1(text::Literal("Crème ‘x’ €")), "Cr\xE8me \x91x\x92 \x80");
  EXPECT_EQ(text::ToLatin1(text::Literal("晴天")), std::nullopt);
  EXPECT_EQ(text::ToLatin1(text::Literal("한😀")), std::nullopt);
}

}  // namespace
