// A chain of naming rules: each step names the entries from the names the steps
// before it made, so a replace followed by a case change is one run, one preview and
// one undo. Presets are saved chains; one rule alone is a chain of one step.
#pragma once

#include <optional>
#include <vector>

#include "core/date_rule.h"
#include "core/entry_table.h"
#include "core/mp3_rule.h"
#include "core/regex_replace.h"
#include "core/rule_inputs.h"

namespace core {

struct ChainStep {
  // The whole input record, so that a rule added later joins chains as it is.
  RuleInputs Rule;
  bool On = true;
};
using RuleChain = std::vector<ChainStep>;

// Whether any step is on: a chain without one names nothing and leaves the rule in use.
bool ChainInUse(const RuleChain& chain);

// Whether a step that is on reads every file of the list (the MP3 and date rules), so
// that the chain names every entry whatever the count asked for.
bool ChainNamesEveryEntry(const RuleChain& chain);

// The first step that is on and cannot name anything, with the reason.
std::optional<RegexProblem> ChainProblem(const RuleChain& chain);

// The new names of entries 0..count-1 after every step that is on, in order.
//
// The MP3 and date rules read each entry's file as it lies on disk, under its old
// name: tags, EXIF dates and the date in a camera's name belong to the file, not to
// what earlier steps made of its name. The MP3 rule's name replaces the earlier
// steps' name; the date rule keeps the extension the earlier steps made. An entry a
// step cannot name (no tag, no date) stays unnamed through the steps after it.
NewNames ApplyRuleChain(const EntryTable& entries, const RuleChain& chain, int count,
                        TagReader& reader, DateReader& dates);

}  // namespace core
