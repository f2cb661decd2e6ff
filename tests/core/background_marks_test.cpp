// The marks of a preview weighed on the weighing thread: the same marks as weighed
// in line, only ever for the preview they belong to, and never after the list changed.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/session.h"
#include "core/session_support.h"
#include "text/encoding.h"

namespace {

using coretest::AutoPreview;

// Counts the weighing thread's calls, so a test can wait for the next one.
class Ready {
 public:
  std::function<void()> Callback() {
    return [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      ++calls_;
      changed_.notify_all();
    };
  }
  // Takes the marks of the session's preview as soon as they are ready; false when
  // nothing came for ten seconds.
  bool TakeWhenReady(core::Session& session) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      int seen = calls_;
      lock.unlock();
      if (session.TakeWeighed()) return true;
      lock.lock();
      auto more = [&] { return calls_ > seen; };
      if (!changed_.wait_for(lock, std::chrono::seconds(10), more)) return false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
};

std::vector<std::string> Names() {
  // a.txt keeps its name, so a1 and a2 find their name taken; the second of the Hangul
  // pair repeats the first; 中1 is free, as is every numbered name after them.
  std::vector<std::string> names = {"a.txt",
                                    "a1.txt",
                                    "a2.txt",
                                    text::Literal("한1😀.txt"),
                                    text::Literal("한2😀.txt"),
                                    text::Literal("中1")};
  for (const std::string& name : coretest::Numbered(200, ".x")) names.push_back("n" + name);
  return names;
}

core::RuleInputs DropDigits() {
  core::RuleInputs rule;
  rule.Tab = core::RuleTab::Replace;
  rule.Replace.FindText = "\\d";
  rule.Replace.Regex = true;
  return rule;
}

std::vector<core::Conflict> MarksOf(const core::Session& session) {
  std::vector<core::Conflict> marks;
  for (int i = 0; i < session.Count(); ++i) marks.push_back(session.Entries().Mark(i));
  return marks;
}

TEST(BackgroundMarksTest, GivesTheMarksWeighedInLine) {
  struct Case {
    const char* what;
    core::PreviewOptions options;
  };
  const Case cases[] = {
      {"the first rows", AutoPreview(6)},
      {"every row", AutoPreview(10, true)},
  };
  for (const Case& c : cases) {
    core::Session inLine;
    inLine.AddNames("/d/", Names());
    inLine.SetPreviewOptions(c.options);
    inLine.SetRule(DropDigits());

    Ready ready;
    core::Session session;
    session.WeighInBackground(ready.Callback(), 0);
    session.AddNames("/d/", Names());
    session.SetPreviewOptions(c.options);
    session.SetRule(DropDigits());
    EXPECT_TRUE(session.Weighing()) << c.what;
    EXPECT_EQ(session.Entries().NewName(1), "a.txt") << c.what;
    ASSERT_TRUE(ready.TakeWhenReady(session)) << c.what;
    EXPECT_FALSE(session.Weighing()) << c.what;
    EXPECT_EQ(MarksOf(session), MarksOf(inLine)) << c.what;
    EXPECT_EQ(session.Entries().Mark(1), core::Conflict::Exists) << c.what;
    EXPECT_EQ(session.Entries().Mark(2), core::Conflict::Exists) << c.what;
    EXPECT_EQ(session.Entries().Mark(4), core::Conflict::Duplicate) << c.what;
    EXPECT_EQ(session.Entries().Mark(5), core::Conflict::None) << c.what;
    // Taken once.
    EXPECT_FALSE(session.TakeWeighed()) << c.what;
  }
}

TEST(BackgroundMarksTest, MarksOfAnEarlierPreviewOrListAreNeverShown) {
  struct Case {
    const char* what;
    std::function<void(core::Session&)> change;
    std::vector<std::string> firstNewNames;
  };
  core::RuleInputs keep;
  keep.Tab = core::RuleTab::Replace;
  keep.Replace.FindText = "zzz";
  const Case cases[] = {
      {"a rule that keeps every name",
       [&](core::Session& s) { s.SetRule(keep); },
       {"a.txt", "a1.txt"}},
      {"the first entry removed",
       [](core::Session& s) {
         std::vector<bool> remove(s.Count());
         remove[0] = true;
         s.Remove(remove);
       },
       {"a.txt", "a.txt"}},
      {"the automatic preview turned off",
       [](core::Session& s) { s.SetPreviewOptions(core::PreviewOptions{}); },
       {"", ""}},
  };
  for (const Case& c : cases) {
    Ready ready;
    core::Session session;
    session.WeighInBackground(ready.Callback(), 0);
    session.AddNames("/d/", Names());
    session.SetPreviewOptions(AutoPreview(6));
    session.SetRule(DropDigits());
    c.change(session);
    // Whatever the first preview weighed is dropped; the change's own preview, if
    // any, is what comes.
    if (session.Weighing()) {
      ASSERT_TRUE(ready.TakeWhenReady(session)) << c.what;
    }
    EXPECT_FALSE(session.Weighing()) << c.what;
    EXPECT_EQ(session.Entries().NewName(0), c.firstNewNames[0]) << c.what;
    EXPECT_EQ(session.Entries().NewName(1), c.firstNewNames[1]) << c.what;
    core::Session inLine;
    inLine.AddNames("/d/", Names());
    inLine.SetPreviewOptions(AutoPreview(6));
    inLine.SetRule(DropDigits());
    c.change(inLine);
    EXPECT_EQ(MarksOf(session), MarksOf(inLine)) << c.what;
  }
}

}  // namespace
