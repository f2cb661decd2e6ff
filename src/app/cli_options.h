// How every command of corvane-cli reads its words: a table of the options it knows,
// "--option value" or "--option=value", "--" ending the options, and one way of
// saying that the words make no sense ("corvane-cli: ...", exit status 2).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rule_inputs.h"

// One option of a command: whether it takes a value, and for the rename command the
// rules it belongs to (none: every rule).
struct OptionSpec {
  std::string_view Name;
  bool TakesValue = false;
  std::initializer_list<core::RuleTab> Rules = {};
};

// One word or pair of words of the command line, in the order given: an option
// (Spec set, Value its value or empty) or an operand (Spec null, Value the word).
struct Argument {
  const OptionSpec* Spec = nullptr;
  std::string Value;
  bool AfterOptions = false;  // an operand that came after "--"

  bool Is(std::string_view name) const { return Spec && Spec->Name == name; }
};

struct ParsedArguments {
  std::vector<Argument> Words;
  bool OptionsEnded = false;  // "--" was given
};

// Bad usage: the message says what is wrong, without the program's name.
struct UsageError {
  std::string Message;
};

[[noreturn]] void Fail(const std::string& message);

// The words of a command against its table. A word that starts with '-' (a lone
// "-" aside) is an option until "--"; an unknown option, a missing value and a
// value given to an option without one are bad usage.
ParsedArguments ParseOptions(std::span<const OptionSpec> table,
                             const std::vector<std::string>& args);

// Says the error on stderr, with the help that explains the command ("corvane-cli
// tags --help" for helpCommand "tags", "corvane-cli --help" for an empty one).
// Returns 2, the exit status of bad usage.
int ReportUsageError(const UsageError& error, std::string_view helpCommand = {});
