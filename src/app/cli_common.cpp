/*
 * Helpers the corvane-cli commands share: turning a --legacy word into a code page, taking --lang
 * out of the argument list and setting the language words use, writing internal text as a JSON
 * string or a name as one escaped terminal line, and splitting a --files-from text into paths. The
 * functions keep no state of their own. ChooseLanguage changes the vector it is given and sets the
 * language of words as a side effect.
 */
#include "app/cli_common.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "settings/settings.h"
#include "words/words.h"

std::optional<text::LegacyCodePage> LegacyCodePageOf(std::string_view name) {
  constexpr std::pair<std::string_view, text::LegacyCodePage> kNames[] = {
      {"gbk", text::LegacyCodePage::Gbk},
      {"big5", text::LegacyCodePage::Big5},
      {"sjis", text::LegacyCodePage::ShiftJis},
      {"western", text::LegacyCodePage::Western},
  };
  for (const auto& [known, page] : kNames) {
    // Exact, case-sensitive match: "GBK" or "gbk " gives nothing.
    if (known == name) return page;
  }
  return std::nullopt;
}

std::optional<std::string> ChooseLanguage(std::vector<std::string>& args) {
  std::optional<text::Language> chosen;
  // Scanning stops at "--", so a "--lang" after it stays as a path. i does not advance after an
  // erase, because the next word has moved into slot i. A repeated --lang is taken again, and the
  // last one wins.
  for (std::size_t i = 0; i < args.size() && args[i] != "--";) {
    if (args[i] != "--lang") {
      ++i;
      continue;
    }
    // An error returns before SetLanguage, so a bad value chooses no language.
    if (i + 1 >= args.size()) return "missing value for --lang (en or zh)";
    const std::string& value = args[i + 1];
    if (value == "en") {
      chosen = text::Language::English;
    } else if (value == "zh") {
      chosen = text::Language::Chinese;
    } else {
      return "--lang takes en or zh, not \"" + value + "\"";
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  words::SetLanguage(chosen ? *chosen : settings::LoadLanguage());
  return std::nullopt;
}

std::string JsonString(std::string_view internal) {
  auto utf8 = text::ToUtf8(internal);
  // When strict conversion fails the lossy one is used, so a name always comes out as some JSON
  // string.
  std::string s = utf8 ? *utf8 : text::ToUtf8Lossy(internal);
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void EscapeControlsInto(std::string_view utf8, std::string& out) {
  // Almost every name has nothing to escape: one scan, one copy.
  auto plain = [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F && c != '\\';
  };
  if (std::all_of(utf8.begin(), utf8.end(), plain)) {
    out.assign(utf8);
    return;
  }
  // out is either assigned or cleared on both paths, so whatever it held before is replaced.
  out.clear();
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
}

std::vector<std::string> SplitPathList(std::string_view list, bool nulSeparated) {
  const char separator = nulSeparated ? '\0' : '\n';
  std::vector<std::string> paths;
  std::size_t start = 0;
  // The <= also reads the item after the last separator. For "a\nb", start 2 finds npos, end
  // becomes 3 and b is taken. A trailing separator leaves start one past the end, which stops the
  // loop.
  while (start <= list.size()) {
    std::size_t end = list.find(separator, start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) paths.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}
