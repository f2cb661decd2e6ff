/*
 * Runs the tags command. It parses the words into a TagsCommand, then does one of three things:
 * prints one file's ID3v1 and ID3v2 tags as a JSON object, edits that file through the tag
 * editor's model, or converts the text of many files. Parsing runs in two passes. The place-free
 * options are read first, and they decide whether the other words are edits of one file or the
 * file list of a conversion. Bad usage throws through Fail before any file is opened, except an
 * unknown genre, which is found only while edits are applied. Conversion results are matched back
 * to the given paths and printed one line each, with a summary on stderr.
 */
#include "app/cli_tags.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include "app/cli_common.h"
#include "app/cli_options.h"
#include "core/tag_conversion.h"
#include "core/tag_editor_model.h"
#include "platform/file.h"
#include "tags/file_tags.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "text/encoding.h"
#include "words/words.h"

namespace {

using tags::TagRecord;

constexpr const char* kUsage =
    "Usage: corvane-cli tags [--legacy CODEPAGE] FILE\n"
    "       corvane-cli tags FILE [--set-v1 FIELD=VALUE...] [--set-v2 FIELD=VALUE...]\n"
    "                             [--remove-v1] [--remove-v2] [--legacy CODEPAGE]\n"
    "       corvane-cli tags --to-unicode [--legacy-only] [--legacy CODEPAGE] [--] FILE...\n"
    "       corvane-cli tags --convert-chinese CONVERSION [--legacy CODEPAGE] [--] FILE...\n"
    "\n"
    "Prints the ID3v1 and ID3v2 tags of FILE as one JSON object (null for a version\n"
    "the file lacks), or changes them the way the tag editor's update does: both\n"
    "versions in one write that succeeds or fails whole. --to-unicode and\n"
    "--convert-chinese work on many files and print one line per FILE: the path, TAB\n"
    "and 已转换, 无需转换, 需确认 (text that may be either, left as it is) or 转换失败,\n"
    "TAB and the reason; a summary follows on standard error.\n"
    "-- ends the options; --option=value is --option value.\n"
    "\n"
    "  --set-v1 FIELD=VALUE...              sets fields of the ID3v1 tag (made when the\n"
    "                                       file has none): title artist album year\n"
    "                                       comment track genre\n"
    "  --set-v2 FIELD=VALUE...              sets fields of the ID3v2 tag: title artist\n"
    "                                       album year track genre comment composer\n"
    "                                       original_artist rights url encoder\n"
    "                                       (genre: a genre name or number; empty for\n"
    "                                       none)\n"
    "  --remove-v1                          removes the ID3v1 tag\n"
    "  --remove-v2                          removes the ID3v2 tag\n"
    "  --legacy gbk|big5|sjis|western       the code page of ID3v1 text and of ID3v2 text\n"
    "                                       marked ISO-8859-1 (default gbk), for reading,\n"
    "                                       for writing ID3v1 and for --to-unicode; such\n"
    "                                       text is read in that code page where it is\n"
    "                                       plausible there and not as Western text,\n"
    "                                       otherwise as Latin-1\n"
    "  --to-unicode                         rewrites such ID3v2 text as UTF-16, and gives\n"
    "                                       a file with only a legacy ID3v1 tag an ID3v2\n"
    "                                       tag of its fields\n"
    "  --legacy-only                        with --to-unicode: text that may be either is\n"
    "                                       taken as text in the legacy code page and\n"
    "                                       converted\n"
    "  --convert-chinese s2t|t2s|s2tw|tw2s|s2hk|hk2s|s2twp|tw2sp\n"
    "                                       converts the text of every field of both tags\n"
    "                                       between Simplified and Traditional Chinese\n"
    "                                       through OpenCC (tw, hk: Taiwan and Hong Kong\n"
    "                                       characters; s2twp, tw2sp: with Taiwan\n"
    "                                       phrases); changed ID3v2 fields are written as\n"
    "                                       Unicode\n"
    "  --lang en|zh                         the language of outcomes and summaries\n"
    "                                       (default: config.ini's 界面语言)\n"
    "  --help                               this text\n"
    "\n"
    "Exit status: 0 every file done; 1 a file could not be opened, written, removed or\n"
    "converted; 2 bad usage.\n";

// Only --legacy and --convert-chinese take a value. --set-v1 and --set-v2 take none, so their
// FIELD=VALUE words arrive as operands, and ReadEdits pairs each one with the --set-vN before it.
const OptionSpec kTagsOptions[] = {
    {"--help"},         {"-h"},
    {"--set-v1"},       {"--set-v2"},
    {"--remove-v1"},    {"--remove-v2"},
    {"--to-unicode"},   {"--legacy-only"},
    {"--legacy", true}, {"--convert-chinese", true},
};

// ---- JSON output

// The fields of one version in the order they are printed: ID3v1 in the order of
// its block, ID3v2 in table order.
constexpr tags::TagField kV1Printed[] = {
    tags::TagField::Title,   tags::TagField::Artist, tags::TagField::Album, tags::TagField::Year,
    tags::TagField::Comment, tags::TagField::Track,  tags::TagField::Genre};

// Reads the field through its member pointer, so one function serves every field. The result is
// the quoted field name, a colon and the field's text as a JSON string.
std::string JsonField(const tags::TagFieldInfo& field, const TagRecord& record) {
  std::string out = "\"";
  out += field.Name;
  out += "\": ";
  out += JsonString(record.*field.Member);
  return out;
}

std::string JsonV1(const TagRecord& record) {
  std::string out = "{";
  for (tags::TagField field : kV1Printed) {
    // While out holds only the opening brace, no field has been added yet, so the first field gets
    // no separator.
    if (out.size() > 1) out += ", ";
    out += JsonField(tags::InfoOf(field), record);
  }
  return out + "}";
}

std::string JsonV2(const TagRecord& record) {
  std::string out = "{";
  for (const tags::TagFieldInfo& field : tags::TagFields) {
    if (out.size() > 1) out += ", ";
    out += JsonField(field, record);
  }
  return out + "}";
}

// Each version is read on its own, and a version the file lacks prints as null. The result is 1
// only when flushing standard output fails.
int PrintTags(platform::DiskFile& file, text::LegacyCodePage legacy) {
  TagRecord v1, v2;
  bool hasV1 = tags::ReadId3v1(file, v1, legacy);
  bool hasV2 = tags::ReadId3v2(file, v2, legacy);
  std::string out = "{\"id3v1\": ";
  out += hasV1 ? JsonV1(v1) : "null";
  out += ", \"id3v2\": ";
  out += hasV2 ? JsonV2(v2) : "null";
  out += "}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// One line per file (the reason after a failure), and the summary on stderr. The
// lines come once every file is done: a file rewritten whole is in place only then.
int ConvertFiles(const std::vector<std::string>& files, const core::FileConversion& convert) {
  // Paths that are not valid UTF-8 never reach core::ConvertFiles. Instead, they are reported
  // below as not text.
  std::vector<std::string> internalPaths;
  std::vector<std::size_t> converted;  // which of files each internal path is
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (std::optional<std::string> internalPath = text::FromUtf8(files[k])) {
      internalPaths.push_back(std::move(*internalPath));
      converted.push_back(k);
    }
  }
  std::vector<std::string> undecided;
  std::vector<core::Conversion> conversions = core::ConvertFiles(internalPaths, convert, undecided);
  core::ConversionResult result;
  // Walks the given files and the results together; next advances only when k is the index of the
  // next converted path. For example, files a, b and c, with b not valid UTF-8, give converted {0,
  // 2}. So k = 0 takes conversions[0], k = 1 takes the not-text reason, and k = 2 takes
  // conversions[1].
  for (std::size_t k = 0, next = 0; k < files.size(); ++k) {
    std::string_view reason;
    // CannotOpen is the default so that a file left out above maps to ConvertFailed, like any real
    // failure.
    core::Conversion conversion = core::Conversion::CannotOpen;
    if (next < converted.size() && converted[next] == k) {
      conversion = conversions[next++];
      reason = words::ConversionFailureText(conversion);
    } else {
      reason = words::LeftOutText(core::LeftOutReason::NotText);
    }
    // Every Conversion other than these three, including the default above, becomes ConvertFailed,
    // and only a failure line carries its reason.
    core::Outcome outcome =
        conversion == core::Conversion::Converted      ? core::Outcome::Converted
        : conversion == core::Conversion::Unneeded     ? core::Outcome::AlreadyUnicode
        : conversion == core::Conversion::NeedsConfirm ? core::Outcome::NeedsConfirm
                                                       : core::Outcome::ConvertFailed;
    result.Converted += outcome == core::Outcome::Converted;
    result.Unneeded += outcome == core::Outcome::AlreadyUnicode;
    result.NeedsConfirm += outcome == core::Outcome::NeedsConfirm;
    std::string line = words::PrintablePath(files[k]);
    line.append("\t").append(words::OutcomeText(outcome));
    if (outcome == core::Outcome::ConvertFailed) line.append("\t").append(reason);
    std::printf("%s\n", line.c_str());
  }
  result.Total = static_cast<int>(files.size());
  // Standard output holds only the files' lines; the summary is for the reader.
  bool written = std::fflush(stdout) == 0;
  std::fprintf(stderr, "%s\n", words::ConversionSummary(result, "\n").c_str());
  // The summary is written even when standard output could not be flushed; that failure alone
  // makes the status 1.
  if (!written) return 1;
  // Status 0 needs every file converted or needing no conversion. A NeedsConfirm file, left as it
  // is, still gives 1.
  return result.Converted + result.Unneeded == result.Total ? 0 : 1;
}

// ---- The command's words

// One FIELD=VALUE of --set-v1 or --set-v2.
struct FieldEdit {
  core::TagVersion Version;
  const tags::TagFieldInfo* Field;
  std::string Value;  // internal text
  std::string Given;  // as given, for a message
};

// Filled in two passes by ParseTagsCommand. Help, Legacy, ToUnicode, LegacyOnly and Chinese come
// first from options anywhere on the line. Then Files with Edits, Set and Remove come from the
// edit words, or Files alone from a conversion.
struct TagsCommand {
  bool Help = false;
  text::LegacyCodePage Legacy = text::LegacyCodePage::Gbk;
  bool ToUnicode = false;
  bool LegacyOnly = false;
  std::optional<core::ScriptConversion> Chinese;
  // The file and the FILE... of a conversion; the edits of the one file.
  std::vector<std::string> Files;
  std::vector<FieldEdit> Edits;
  // By version (V1, V2): --set-vN given, --remove-vN given.
  bool Set[2] = {false, false};
  bool Remove[2] = {false, false};

  // A conversion works on many files; otherwise there is exactly one file, to print or edit.
  bool Converts() const { return ToUnicode || Chinese.has_value(); }
  // An edit, even one that names no field, never prints the tags.
  bool Changes() const { return Set[0] || Set[1] || Remove[0] || Remove[1]; }
};

bool IsEditOption(const Argument& word) {
  return word.Is("--set-v1") || word.Is("--set-v2") || word.Is("--remove-v1") ||
         word.Is("--remove-v2");
}

// Index into Set and Remove: 0 for V1, 1 for any other version.
int VersionIndex(core::TagVersion version) {
  return version == core::TagVersion::V1 ? 0 : 1;
}

// The options that may stand anywhere: the code page, the conversion and help.
void ReadPlaceFreeOption(TagsCommand& command, const Argument& option) {
  // Edit options fall through every branch, since ReadEdits and ReadConversionFiles handle them. A
  // repeated option keeps its last value; for example, --legacy big5 --legacy sjis leaves Sjis.
  if (option.Is("--help") || option.Is("-h")) {
    command.Help = true;
  } else if (option.Is("--to-unicode")) {
    command.ToUnicode = true;
  } else if (option.Is("--legacy-only")) {
    command.LegacyOnly = true;
  } else if (option.Is("--convert-chinese")) {
    command.Chinese = core::ScriptConversionOf(option.Value);
    if (!command.Chinese) Fail("bad value for --convert-chinese: " + option.Value);
  } else if (option.Is("--legacy")) {
    std::optional<text::LegacyCodePage> page = LegacyCodePageOf(option.Value);
    if (!page) Fail("bad value for --legacy: " + option.Value + " (" + kLegacyChoices + ")");
    command.Legacy = *page;
  }
}

// FIELD=VALUE for the version of the --set-vN in force.
FieldEdit ReadFieldEdit(const std::string& word, core::TagVersion version) {
  // The word is split at its first '=', so the value may itself contain '='. For example,
  // "comment=a=b" sets comment to "a=b".
  const std::size_t eq = word.find('=');
  if (eq == std::string::npos) {
    Fail("unexpected argument \"" + word + "\" (FIELD=VALUE after --set-v1 or --set-v2)");
  }
  const std::string name = word.substr(0, eq);
  const tags::TagFieldInfo* field = tags::FindTagField(name);
  // A field that is not in ID3v1 counts as unknown after --set-v1, while any known field is
  // accepted for ID3v2.
  if (!field || (version == core::TagVersion::V1 && !field->InId3v1)) {
    Fail(std::string("unknown ") + (version == core::TagVersion::V1 ? "ID3v1" : "ID3v2") +
         " field " + name);
  }
  std::optional<std::string> value = text::FromUtf8(std::string_view(word).substr(eq + 1));
  if (!value) Fail("the value of " + name + " is not valid UTF-8");
  // Value is the UTF-8 text converted to internal text, and Given keeps the raw text for the
  // unknown-genre message in ApplyEdits.
  return FieldEdit{version, field, std::move(*value), word.substr(eq + 1)};
}

// The words of an edit, in order: the file first, then --set-vN with its FIELD=VALUE
// words and --remove-vN.
void ReadEdits(TagsCommand& command, const std::vector<Argument>& words) {
  // The --set-vN in force, if any, and its version.
  bool setting = false;
  core::TagVersion version = core::TagVersion::V1;
  for (const Argument& word : words) {
    // Checked before the word is recorded, so "--set-v2 song.mp3" fails instead of taking song.mp3
    // as the file.
    if (IsEditOption(word) && command.Files.empty()) {
      Fail("the file must come first, before " + std::string(word.Spec->Name));
    }
    // setting stays on across operands, so one --set-vN takes several FIELD=VALUE words. A later
    // --set-vN switches the version, and any --remove-vN ends setting.
    if (word.Is("--set-v1") || word.Is("--set-v2")) {
      setting = true;
      version = word.Is("--set-v1") ? core::TagVersion::V1 : core::TagVersion::V2;
      command.Set[VersionIndex(version)] = true;
    } else if (word.Is("--remove-v1") || word.Is("--remove-v2")) {
      command.Remove[word.Is("--remove-v2") ? 1 : 0] = true;
      setting = false;
    } else if (!word.Spec && command.Files.empty()) {
      command.Files.push_back(word.Value);
    } else if (!word.Spec && setting) {
      command.Edits.push_back(ReadFieldEdit(word.Value, version));
    } else if (!word.Spec) {
      Fail("unexpected argument \"" + word.Value + "\" (FIELD=VALUE after --set-v1 or --set-v2)");
    }
  }
  // Checked after the loop, so the order of the two options on the line does not matter.
  if (command.Set[0] && command.Remove[0]) Fail("--set-v1 and --remove-v1 together");
  if (command.Set[1] && command.Remove[1]) Fail("--set-v2 and --remove-v2 together");
}

// The files of --to-unicode or --convert-chinese: every word that is not an option.
void ReadConversionFiles(TagsCommand& command, const std::vector<Argument>& words) {
  // Names the conversion in messages; ToUnicode is tested first, but both given together fail on
  // the next line.
  const char* conversion = command.ToUnicode ? "--to-unicode" : "--convert-chinese";
  if (command.ToUnicode && command.Chinese) Fail("--to-unicode and --convert-chinese together");
  if (command.LegacyOnly && !command.ToUnicode) Fail("--legacy-only belongs to --to-unicode");
  // Options already read in the first pass are skipped. Every operand becomes a file, whether or
  // not it follows "--".
  for (const Argument& word : words) {
    if (IsEditOption(word))
      Fail(std::string(word.Spec->Name) + " does not belong to " + conversion);
    if (!word.Spec) command.Files.push_back(word.Value);
  }
}

TagsCommand ParseTagsCommand(const std::vector<std::string>& args) {
  TagsCommand command;
  // Place-free options are gathered in their own pass, so their position does not matter. For
  // example, "a.mp3 b.mp3 --to-unicode" converts both files.
  const ParsedArguments parsed = ParseOptions(kTagsOptions, args);
  for (const Argument& word : parsed.Words) {
    if (word.Spec) ReadPlaceFreeOption(command, word);
  }
  // Help returns before any other check, even a missing file.
  if (command.Help) return command;
  if (command.Converts()) {
    ReadConversionFiles(command, parsed.Words);
  } else {
    if (command.LegacyOnly) Fail("--legacy-only belongs to --to-unicode");
    // Printing and editing accept no "--", since ReadEdits has no use for AfterOptions operands.
    if (parsed.OptionsEnded) Fail("-- belongs to --to-unicode or --convert-chinese");
    ReadEdits(command, parsed.Words);
  }
  // Both paths need at least one file; edits reach here with at most one.
  if (command.Files.empty()) Fail("no file given");
  return command;
}

// ---- Printing and editing one file

void SayCannotOpen(const std::string& path) {
  std::fprintf(stderr, "corvane-cli: cannot open %s\n", words::PrintablePath(path).c_str());
}

// The tags of the file, read once.
int PrintTagsOf(const std::string& path, const std::string& internalPath,
                text::LegacyCodePage legacy) {
  platform::DiskFile file;
  if (!file.Open(internalPath, platform::OpenMode::Read)) {
    SayCannotOpen(path);
    return 1;
  }
  return PrintTags(file, legacy);
}

// Removals run before field edits, although a version cannot be both set and removed. A genre that
// SetTagField rejects throws a usage error here, before UpdateTags runs, so the file is not
// written.
void ApplyEdits(const TagsCommand& command, core::TagEditorModel& model) {
  if (command.Remove[0]) core::RemoveTagVersion(model, core::TagVersion::V1);
  if (command.Remove[1]) core::RemoveTagVersion(model, core::TagVersion::V2);
  for (const FieldEdit& edit : command.Edits) {
    if (!core::SetTagField(model, edit.Version, *edit.Field, edit.Value)) {
      Fail("unknown genre " + edit.Given);
    }
  }
}

// A failed write or removal of one version, on stderr; whether there was one.
bool ReportUpdate(core::TagUpdate update, const char* version, const std::string& path,
                  tags::WriteStatus reason) {
  // Only WriteFailed and RemoveFailed count as failures; every other update prints nothing.
  if (update != core::TagUpdate::WriteFailed && update != core::TagUpdate::RemoveFailed) {
    return false;
  }
  std::fprintf(stderr, "corvane-cli: %s the %s tag failed for %s: %s\n",
               update == core::TagUpdate::WriteFailed ? "writing" : "removing", version,
               words::PrintablePath(path).c_str(),
               std::string(words::TagWriteFailureText(reason)).c_str());
  return true;
}

// The same editing path as the tag editor's window: read the tags, change fields,
// update, through one open file. A file that cannot be written is still read, so
// that the update says why it failed.
int EditTagsOf(const TagsCommand& command, const std::string& path,
               const std::string& internalPath) {
  core::TagEditorModel model;
  model.FilePath = internalPath;
  model.Legacy = command.Legacy;
  platform::DiskFile file;
  const bool writable = file.Open(internalPath, platform::OpenMode::ReadWrite);
  // The same DiskFile is opened again, read-only, after the read-write attempt fails. Only when
  // both fail is the file reported as unopenable.
  if (!writable && !file.Open(internalPath, platform::OpenMode::Read)) {
    SayCannotOpen(path);
    return 1;
  }
  // One read serves the fields and the write.
  const std::optional<tags::FileTags> read = tags::ReadFileTags(file);
  // With no readable tags the model keeps its defaults, and UpdateTags below receives a null read.
  if (read) core::ReadTagsInto(*read, command.Legacy, model);
  ApplyEdits(command, model);
  core::UpdateResult result =
      writable ? core::UpdateTags(file, model, read ? &*read : nullptr) : core::UpdateTags(model);
  const bool v1Failed = ReportUpdate(result.V1, "ID3v1", path, result.Reason);
  // Both versions are reported even when the first failed, and they share one Reason.
  const bool v2Failed = ReportUpdate(result.V2, "ID3v2", path, result.Reason);
  return v1Failed || v2Failed ? 1 : 0;
}

// Reaching this with ToUnicode false means Chinese is set, so dereferencing it is sound. Each
// lambda captures its settings by value and passes the batch through. The std::string* argument is
// unused.
int RunConversion(const TagsCommand& command) {
  const text::LegacyCodePage legacy = command.Legacy;
  if (command.ToUnicode) {
    const tags::LegacyChoice choice =
        command.LegacyOnly ? tags::LegacyChoice::Legacy : tags::LegacyChoice::Judged;
    return ConvertFiles(command.Files, [legacy, choice](std::string_view path, std::string*,
                                                        platform::ReplaceBatch* batch) {
      return core::ConvertFileToUnicode(path, legacy, choice, nullptr, batch);
    });
  }
  return ConvertFiles(command.Files,
                      [legacy, conversion = *command.Chinese](std::string_view path, std::string*,
                                                              platform::ReplaceBatch* batch) {
                        return core::ConvertFileChinese(path, conversion, legacy, batch);
                      });
}

}  // namespace

// A UsageError thrown by Fail here or in parsing propagates to the caller, for ReportUsageError to
// print. Help prints the usage to standard output with status 0.
int RunTagsCommand(const std::vector<std::string>& args) {
  const TagsCommand command = ParseTagsCommand(args);
  if (command.Help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command.Converts()) return RunConversion(command);
  // Outside a conversion, Files holds exactly one path, because ReadEdits refuses any further
  // operand.
  const std::string& path = command.Files.front();
  std::optional<std::string> internalPath = text::FromUtf8(path);
  if (!internalPath) Fail("the file name is not valid UTF-8");
  // Without any --set-vN or --remove-vN, the file is only printed, using the chosen code page for
  // legacy text.
  if (!command.Changes()) return PrintTagsOf(path, *internalPath, command.Legacy);
  return EditTagsOf(command, path, *internalPath);
}
