/*
 * Splits a command's words into options and operands against a table of known options, and reports
 * bad usage. ParseOptions walks the words once. It hands each option word to ReadOption, which may
 * take the following word as the option's value by advancing the index the two share. Fail throws
 * UsageError, and ReportUsageError prints it with a help hint and returns exit status 2.
 */
#include "app/cli_options.h"

#include <iostream>

namespace {

const OptionSpec* FindOption(std::span<const OptionSpec> table, std::string_view name) {
  for (const OptionSpec& spec : table) {
    if (spec.Name == name) return &spec;
  }
  return nullptr;
}

bool LooksLikeOption(const std::string& word) {
  // A lone "-" is too short to match, so it stays an operand.
  return word.size() >= 2 && word[0] == '-';
}

// The option at args[i], with its value; i moves past a value given as the next word.
Argument ReadOption(std::span<const OptionSpec> table, const std::vector<std::string>& args,
                    std::size_t& i) {
  const std::string& word = args[i];
  // --option=value: the value is everything after the first '='.
  const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
  // With no '=' in the word, equals is npos and substr keeps the whole word. A single-dash word is
  // never split, so "-h=x" is looked up whole and is unknown.
  const std::string name = word.substr(0, equals);
  const OptionSpec* spec = FindOption(table, name);
  if (!spec) Fail("unknown option: " + name);
  Argument option{spec, {}, false};
  if (equals != std::string::npos) {
    if (!spec->TakesValue) Fail(name + " takes no value");
    option.Value = word.substr(equals + 1);
  } else if (spec->TakesValue) {
    // A value-taking option given as the last word has nothing to consume. For example, args
    // {"--legacy"} fails here.
    if (i + 1 >= args.size()) Fail("missing value for " + name);
    option.Value = args[++i];
  }
  return option;
}

}  // namespace

void Fail(const std::string& message) {
  throw UsageError{message};
}

ParsedArguments ParseOptions(std::span<const OptionSpec> table,
                             const std::vector<std::string>& args) {
  ParsedArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // After "--", every word is an operand marked AfterOptions, even one starting with '-'. The
    // "--" itself is not kept.
    if (parsed.OptionsEnded || !LooksLikeOption(word)) {
      parsed.Words.push_back(Argument{nullptr, word, parsed.OptionsEnded});
    } else if (word == "--") {
      parsed.OptionsEnded = true;
    } else {
      parsed.Words.push_back(ReadOption(table, args, i));
    }
  }
  return parsed;
}

int ReportUsageError(const UsageError& error, std::string_view helpCommand) {
  std::string help = "corvane-cli ";
  if (!helpCommand.empty()) help.append(helpCommand).append(" ");
  std::cerr << "corvane-cli: " << error.Message << "\nTry '" << help << "--help'.\n";
  return 2;
}
