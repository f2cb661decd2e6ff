// Judging text that older programs wrote without saying which code page: ID3v1 and
// ID3v2 text marked ISO-8859-1. Western programs wrote Latin-1 there, Chinese,
// Taiwanese and Japanese ones their own code page; the bytes alone tell which, most
// of the time. One judgement serves every reader of such text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace text {

enum class LegacyJudgement {
  Legacy,     // plausible in the legacy code page, not as Western text
  Latin1,     // plain Western text (or pure ASCII)
  Undecided,  // both readings are plausible, or neither is
};

// Whether the bytes decode completely in the code page to characters common in its
// language (GB2312's symbols and level 1-2 characters for GBK, Big5's common
// characters, Shift_JIS's kana and level 1-2 kanji). With mayBeCut a character cut
// short at the very end is allowed: fixed-size fields (ID3v1) cut anywhere.
bool PlausibleLegacy(std::string_view bytes, LegacyCodePage page, bool mayBeCut = false);
// Whether the bytes read as Latin-1 (with Windows-1252's punctuation) look like
// Western text: accented letters and common signs, at most two in a row, and a pair
// only of small letters beside an ASCII letter. A double-byte text almost never passes: its
// characters come in runs of two bytes or more.
bool PlausibleLatin1(std::string_view bytes);

LegacyJudgement JudgeLegacyText(std::string_view bytes, LegacyCodePage page, bool mayBeCut = false);

// Latin-1 bytes to internal text; 0x80-0x9F as Windows-1252 has them where it
// defines them. Never fails.
std::string FromLatin1(std::string_view bytes);

// Internal text as Latin-1 bytes (Windows-1252's punctuation at 0x80-0x9F), the
// inverse of FromLatin1; nothing when a character is not in Latin-1.
std::optional<std::string> ToLatin1(std::string_view internal);

// The reading of such bytes that every reader shows: the code page when the text is
// judged Legacy, Latin-1 otherwise.
std::string ReadLegacyText(std::string_view bytes, LegacyCodePage page, bool mayBeCut = false);

}  // namespace text
