// The dispatch from the current tab of the rule panel to its rule.
#pragma once

#include "core/date_rule.h"
#include "core/entry_table.h"
#include "core/mp3_rule.h"
#include "core/rule_frame.h"
#include "core/rule_inputs.h"

namespace core {

// The new names of entries 0..count-1 by the rule of inputs.Tab; the MP3 and date
// rules always name every entry (the date rule numbers them in the order of all dates).
NewNames ApplyActiveRule(const EntryTable& entries, const RuleInputs& inputs, int count,
                         TagReader& reader, DateReader& dates);

// The first n entries as the MP3 and date rules read them: name, directory, folder.
std::vector<Mp3Entry> EntryFiles(const EntryTable& entries, int n);
// Which of the first n entries are folders; empty when none is.
std::vector<bool> FolderFlags(const EntryTable& entries, int n);

// The new names of a rule that works on the names alone (every rule but the MP3 and
// date rules, which give nothing here), with the entries it could not name (the names
// list's entries past its end).
NewNames ApplyTextRule(const RuleInputs& inputs, const OldNames& oldNames);

}  // namespace core
