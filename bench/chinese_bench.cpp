// The 中文 rule on a long list: loading OpenCC's dictionaries and the pinyin table
// once, then previewing every entry of a list of mixed Chinese names.
// usage: corvane-chinese-bench [COUNT]   (100000 by default)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/chinese_script.h"
#include "core/pinyin.h"
#include "core/session.h"
#include "text/encoding.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Names as music and photo folders hold them: Simplified and Traditional words,
// ASCII, numbers, now and then Hangul and an emoji.
std::vector<std::string> Names(int count) {
  const char* words[] = {"后来的头发", "周杰倫",   "晴天", "重庆银行", "音乐",   "长城",
                         "行长",       "軟體更新", "照片", "旅行",     "한국어", "🎵",
                         "发展",       "理发店",   "Live", "IMG",      "第",     "集"};
  const int wordCount = sizeof words / sizeof words[0];
  std::vector<std::string> names;
  names.reserve(count);
  unsigned seed = 12345;
  for (int i = 0; i < count; ++i) {
    std::string name;
    for (int w = 0; w < 3; ++w) {
      seed = seed * 1103515245 + 12345;
      name += words[(seed >> 16) % wordCount];
      name += w == 1 ? " - " : "";
    }
    name += std::to_string(i) + (i % 2 ? ".mp3" : ".jpg");
    names.push_back(text::Literal(name));
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  auto start = std::chrono::steady_clock::now();
  bool loaded = core::ScriptConverter::Shared(core::ScriptConversion::S2T) &&
                core::ScriptConverter::Shared(core::ScriptConversion::T2S);
  std::printf("load OpenCC s2t + t2s: %.3f s%s\n", Seconds(start), loaded ? "" : " (FAILED)");
  start = std::chrono::steady_clock::now();
  std::string warm;
  core::ToPinyinInto(text::Literal("银行"), {}, warm);
  std::printf("load pinyin table: %.3f s\n", Seconds(start));

  core::Session session;
  session.AddNames("/nonexistent/", Names(count));
  struct Case {
    const char* Label;
    core::ChineseRuleInput Input;
  } cases[] = {
      {"s2t", {core::ChineseKind::Script, core::ScriptConversion::S2T}},
      {"t2s", {core::ChineseKind::Script, core::ScriptConversion::T2S}},
      {"s2twp", {core::ChineseKind::Script, core::ScriptConversion::S2TWP}},
      {"pinyin plain", {core::ChineseKind::Pinyin, {}, {core::PinyinStyle::Plain}}},
      {"pinyin marks, title, '-'",
       {core::ChineseKind::Pinyin,
        {},
        {core::PinyinStyle::Marks, core::PinyinCase::Title, text::Literal("-")}}},
  };
  {
    // What the preview costs around any rule: the case rule on the same list.
    core::RuleInputs rule;
    rule.Tab = core::RuleTab::Case;
    session.SetRule(rule);
    start = std::chrono::steady_clock::now();
    session.Preview();
    std::printf("preview %d names, case rule (for comparison): %.3f s\n", count, Seconds(start));
  }
  for (const Case& c : cases) {
    core::RuleInputs rule;
    rule.Tab = core::RuleTab::Chinese;
    rule.Chinese = c.Input;
    session.SetRule(rule);
    // A conversion loaded now would count in the first preview.
    if (c.Input.Kind == core::ChineseKind::Script)
      core::ScriptConverter::Shared(c.Input.Conversion);
    start = std::chrono::steady_clock::now();
    session.Preview();
    double seconds = Seconds(start);
    std::string sample = text::ToUtf8Lossy(session.Entries().NewName(count - 1));
    std::printf("preview %d names, %s: %.3f s   (last: %s)\n", count, c.Label, seconds,
                sample.c_str());
  }
  return 0;
}
