/*
 * Drives one EntryTable through a fixed series of changes and, after each change, checks every
 * entry's old and new name against a plain vector that receives the same change. The steps run in
 * order on the same table, and each starts from what the last one left. The names mix ASCII,
 * multibyte text and a long name, so stored names differ widely in length.
 */
#include "core/entry_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/encoding.h"

namespace {

// Each entry's old and new name as the table must give them back.
using Model = std::vector<std::pair<std::string, std::string>>;

// The count is asserted first, so the loop cannot index the model past its end.
void ExpectNames(const core::EntryTable& table, const Model& model, const std::string& step) {
  ASSERT_EQ(table.Count(), static_cast<int>(model.size())) << step;
  for (int i = 0; i < table.Count(); ++i) {
    EXPECT_EQ(table.OldName(i), model[i].first) << step << ", entry " << i;
    EXPECT_EQ(table.NewName(i), model[i].second) << step << ", entry " << i;
  }
}

// ASCII, Chinese, Hangul and emoji (four bytes each in internal text), and a long name.
std::vector<std::string> Names() {
  // The empty name is skipped when appending, but it stays in the rotation for new names, where it
  // yields names made of only a pass number.
  return {"a.txt",
          text::Literal("文件_1.txt"),
          text::Literal("노래_2.mp3"),
          text::Literal("照片😀3.jpg"),
          "",
          text::Literal(std::string(200, 'x') + "歌.mp3")};
}

}  // namespace

TEST(EntryTableTest, NamesStayRightThroughEveryChange) {
  const std::vector<std::string> names = Names();
  core::EntryTable table;
  Model model;
  std::uint32_t dir = table.InternDirectory("/d/");
  // 300 rounds of the five non-empty names make 1500 entries, and the round number keeps every one
  // distinct.
  for (int round = 0; round < 300; ++round) {
    for (const std::string& name : names) {
      if (name.empty()) continue;
      table.AppendOne(dir, name + std::to_string(round));
      model.emplace_back(name + std::to_string(round), "");
    }
  }
  ExpectNames(table, model, "appended");

  struct Step {
    const char* What;
    void (*Apply)(core::EntryTable&, Model&, const std::vector<std::string>&);
  };
  const std::vector<Step> steps = {
      {"new names, again and again, past the point where the buffer is packed",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>& n) {
         for (int pass = 0; pass < 12; ++pass) {
           for (int i = 0; i < t.Count(); ++i) {
             // With six names, entry i gets names[(i + pass) % 6] plus the pass number, and the
             // value from pass 11 is the one that stays.
             std::string name = n[(i + pass) % n.size()] + std::to_string(pass);
             t.SetNewName(i, name);
             m[i].second = name;
           }
         }
       }},
      {"an empty new name",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>&) {
         t.SetNewName(3, "");
         m[3].second.clear();
       }},
      {"old names replaced, many times over",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>& n) {
         for (int pass = 0; pass < 8; ++pass) {
           // Starting at pass % 3 and stepping by 3, each third of the entries is replaced two or
           // three times over the eight passes.
           for (int i = pass % 3; i < t.Count(); i += 3) {
             std::string name = n[(i * 7 + pass) % n.size()] + "o" + std::to_string(pass);
             t.SetOldName(i, name);
             m[i].first = name;
           }
         }
       }},
      {"names taken from other entries of the same table",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>&) {
         for (int i = 0; i + 1 < t.Count(); i += 5) {
           t.SetNewName(i, t.OldName(i + 1));
           m[i].second = m[i + 1].first;
           t.SetOldName(i + 1, t.NewName(i + 1));
           m[i + 1].first = m[i + 1].second;
         }
         for (int i = 0; i + 2 < t.Count(); i += 3) {
           t.SetNewName(i, t.NewName(i + 2));
           m[i].second = m[i + 2].second;
           t.SetOldName(i, t.OldName(i + 2));
           m[i].first = m[i + 2].first;
         }
       }},
      {"every other entry removed",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>&) {
         // Even indices are removed, so 1500 entries become 750 and the odd ones keep their order.
         std::vector<bool> remove(t.Count());
         Model kept;
         for (int i = 0; i < t.Count(); ++i) {
           remove[i] = i % 2 == 0;
           if (!remove[i]) kept.push_back(m[i]);
         }
         t.Remove(remove);
         m = std::move(kept);
       }},
      {"emptied and filled again",
       [](core::EntryTable& t, Model& m, const std::vector<std::string>& n) {
         // Removing every entry leaves none, and the table must then take new entries under
         // another directory.
         t.Remove(std::vector<bool>(t.Count(), true));
         m.clear();
         for (const std::string& name : n) {
           if (name.empty()) continue;
           t.AppendOne(t.InternDirectory("/e/"), name);
           m.emplace_back(name, "");
         }
       }},
  };
  for (const Step& step : steps) {
    step.Apply(table, model, names);
    ExpectNames(table, model, step.What);
  }
}
