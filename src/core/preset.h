// Presets: a rule or a chain of rules saved under a name, as a short UTF-8 text a
// person can read and edit. The keys are the command line's option names:
//
//   [preset]
//   name = "空格换下划线"
//
//   [step]
//   rule = replace
//   find = " "
//   replace = "_"
//
// Each [step] starts with its rule; texts are quoted, with \" and \\ inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/rule_chain.h"

namespace core {

struct Preset {
  std::string Name;  // internal text
  RuleChain Steps;
};

// Why a preset text could not be read.
enum class PresetFault {
  Unreadable,      // the file cannot be read at all
  NotText,         // not UTF-8, or too large to be a preset
  BadLine,         // neither a section, a key = value nor a comment
  UnknownSection,  // a section other than [preset] and [step]
  UnknownKey,      // a key the section (or the step's rule) does not have
  BadValue,        // a value the key does not take
  NoRule,          // a step's key before its rule
  NoName,          // no name, or an empty one
  NoSteps,         // no step at all
};
struct PresetError {
  PresetFault Fault = PresetFault::BadLine;
  int Line = 0;     // from 1; 0 for the file as a whole
  std::string Key;  // the key of UnknownKey and BadValue (UTF-8)
};

// The file's text (UTF-8); nullopt when a text of the preset has no UTF-8 form.
std::optional<std::string> PresetText(const Preset& preset);
std::variant<Preset, PresetError> ReadPreset(std::string_view utf8);

}  // namespace core
