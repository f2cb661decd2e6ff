// The dispatch from the current tab of the rule panel to its rule.
#pragma once

#include "core/entry_table.h"
#include "core/mp3_rule.h"
#include "core/rule_inputs.h"

namespace core {

// The new names of entries 0..count-1 by the rule of inputs.Tab; the MP3 rule always
// names every entry.
NewNames ApplyActiveRule(const EntryTable& entries, const RuleInputs& inputs, int count,
                         TagReader& reader);

}  // namespace core
