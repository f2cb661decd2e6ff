#include "app/cli_tags.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include "app/cli_common.h"
#include "core/tag_conversion.h"
#include "core/tag_editor_model.h"
#include "platform/file.h"
#include "tags/id3v1.h"
#include "tags/id3v2_read.h"
#include "tags/tag_fields.h"
#include "tags/tag_record.h"
#include "text/encoding.h"
#include "words/words.h"

namespace {

using tags::TagRecord;

constexpr const char* kUsage =
    "usage: corvane-cli tags FILE\n"
    "       corvane-cli tags FILE [--set-v1 FIELD=VALUE...] [--set-v2 FIELD=VALUE...]\n"
    "                             [--remove-v1] [--remove-v2]\n"
    "       corvane-cli tags --to-unicode [--legacy-only] FILE...\n"
    "       corvane-cli tags --convert-chinese s2t|t2s|s2tw|tw2s|s2hk|hk2s|s2twp|tw2sp FILE...\n"
    "  ID3v1 fields: title artist album year comment track genre\n"
    "  ID3v2 fields: title artist album year track genre comment composer\n"
    "                original_artist rights url encoder\n"
    "  genre: a genre name or number; empty for none\n"
    "  --legacy gbk|big5|sjis|western  the code page of ID3v1 text and of ID3v2 text\n"
    "                                  marked ISO-8859-1 (default gbk), for reading,\n"
    "                                  for writing ID3v1 and for --to-unicode\n"
    "  such text is read in that code page where it is plausible there and not as\n"
    "  Western text, otherwise as Latin-1\n"
    "  --to-unicode  rewrites such ID3v2 text as UTF-16, and gives a file with only a\n"
    "                legacy ID3v1 tag an ID3v2 tag of its fields; prints each FILE\n"
    "                with 已转换, 无需转换, 需确认 (text that may be either, left as\n"
    "                it is) or 转换失败 and the reason, then a summary on standard\n"
    "                error (-- ends the options)\n"
    "  --legacy-only with --to-unicode: text that may be either is taken as text in\n"
    "                the legacy code page and converted\n"
    "  --convert-chinese  converts the text of every field of both tags between\n"
    "                Simplified and Traditional Chinese through OpenCC (tw, hk: Taiwan\n"
    "                and Hong Kong characters; s2twp, tw2sp: with Taiwan phrases);\n"
    "                changed ID3v2 fields are written as Unicode; the lines and the\n"
    "                summary as with --to-unicode\n"
    "  --lang en|zh  the language of outcomes and summaries\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "corvane-cli tags: %s\nTry 'corvane-cli tags --help'.\n", problem.c_str());
  return 2;
}

// ---- JSON output

// The fields of one version in the order they are printed: ID3v1 in the order of
// its block, ID3v2 in table order.
constexpr tags::TagField kV1Printed[] = {
    tags::TagField::Title,   tags::TagField::Artist, tags::TagField::Album, tags::TagField::Year,
    tags::TagField::Comment, tags::TagField::Track,  tags::TagField::Genre};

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
  for (std::size_t k = 0, next = 0; k < files.size(); ++k) {
    std::string_view reason;
    core::Conversion conversion = core::Conversion::CannotOpen;
    if (next < converted.size() && converted[next] == k) {
      conversion = conversions[next++];
      reason = words::ConversionFailureText(conversion);
    } else {
      reason = words::LeftOutText(core::LeftOutReason::NotText);
    }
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
  if (!written) return 1;
  return result.Converted + result.Unneeded == result.Total ? 0 : 1;
}

// Prints the tags of the file args[0], or edits them as the words after it say.
int EditTags(const std::vector<std::string>& args, text::LegacyCodePage legacy) {
  if (args.empty()) return Usage("no file given");
  if (args[0].rfind("--", 0) == 0) return Usage("the file must come first, before " + args[0]);
  const std::string& path = args[0];
  std::optional<std::string> internalPath = text::FromUtf8(path);
  if (!internalPath) return Usage("the file name is not valid UTF-8");
  // The same editing path as the tag editor's window: open, change fields, update.
  core::TagEditorModel model;
  if (!core::OpenTagEditor(*internalPath, legacy, model)) {
    std::fprintf(stderr, "corvane-cli tags: cannot open %s\n", path.c_str());
    return 1;
  }
  // Which --set-vN the FIELD=VALUE words belong to, while one is in force.
  bool setting = false;
  core::TagVersion settingVersion = core::TagVersion::V1;
  bool set[2] = {false, false}, removed[2] = {false, false};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--set-v1" || word == "--set-v2") {
      setting = true;
      settingVersion = word == "--set-v1" ? core::TagVersion::V1 : core::TagVersion::V2;
      set[word == "--set-v2"] = true;
    } else if (word == "--remove-v1" || word == "--remove-v2") {
      core::TagVersion version =
          word == "--remove-v1" ? core::TagVersion::V1 : core::TagVersion::V2;
      core::RemoveTagVersion(model, version);
      removed[version == core::TagVersion::V2] = true;
      setting = false;
    } else if (word.rfind("--", 0) == 0) {
      return Usage("unknown option " + word);
    } else {
      std::size_t eq = word.find('=');
      if (!setting || eq == std::string::npos) {
        return Usage("unexpected argument \"" + word +
                     "\" (FIELD=VALUE after --set-v1 or --set-v2)");
      }
      const char* version = settingVersion == core::TagVersion::V1 ? "ID3v1" : "ID3v2";
      std::string name = word.substr(0, eq);
      const tags::TagFieldInfo* field = tags::FindTagField(name);
      if (!field || (settingVersion == core::TagVersion::V1 && !field->InId3v1)) {
        return Usage(std::string("unknown ") + version + " field " + name);
      }
      std::optional<std::string> value = text::FromUtf8(std::string_view(word).substr(eq + 1));
      if (!value) return Usage("the value of " + name + " is not valid UTF-8");
      if (!core::SetTagField(model, settingVersion, *field, *value)) {
        return Usage("unknown genre " + word.substr(eq + 1));
      }
    }
  }
  for (int v : {0, 1}) {
    if (set[v] && removed[v]) {
      return Usage(v == 0 ? "--set-v1 and --remove-v1 together"
                          : "--set-v2 and --remove-v2 together");
    }
  }
  if (!set[0] && !set[1] && !removed[0] && !removed[1]) {
    platform::DiskFile file;
    if (!file.Open(*internalPath, platform::OpenMode::Read)) {
      std::fprintf(stderr, "corvane-cli tags: cannot open %s\n", path.c_str());
      return 1;
    }
    return PrintTags(file, legacy);
  }
  core::UpdateResult result = core::UpdateTags(model);
  int status = 0;
  const std::string reason(words::TagWriteFailureText(result.Reason));
  auto report = [&](core::TagUpdate update, const char* what) {
    if (update != core::TagUpdate::WriteFailed && update != core::TagUpdate::RemoveFailed) return;
    std::fprintf(stderr, "corvane-cli tags: %s the %s tag failed for %s: %s\n",
                 update == core::TagUpdate::WriteFailed ? "writing" : "removing", what,
                 path.c_str(), reason.c_str());
    status = 1;
  };
  report(result.V1, "ID3v1");
  report(result.V2, "ID3v2");
  return status;
}

}  // namespace

int RunTagsCommand(const std::vector<std::string>& allArgs) {
  if (allArgs.empty()) return Usage("no file given");
  if (allArgs[0] == "--help" || allArgs[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // --legacy and --to-unicode may stand anywhere before "--"; the other words keep
  // their order.
  text::LegacyCodePage legacy = text::LegacyCodePage::Gbk;
  bool toUnicode = false;
  std::optional<core::ScriptConversion> chinese;
  bool legacyOnly = false;
  std::vector<std::string> args;
  std::vector<std::string> files;  // with --to-unicode: words after "--"
  bool optionsEnded = false;
  for (std::size_t i = 0; i < allArgs.size(); ++i) {
    const std::string& word = allArgs[i];
    if (optionsEnded) {
      files.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--to-unicode") {
      toUnicode = true;
    } else if (word == "--convert-chinese") {
      if (i + 1 >= allArgs.size()) return Usage("missing value for --convert-chinese");
      chinese = core::ScriptConversionOf(allArgs[++i]);
      if (!chinese) return Usage("bad value for --convert-chinese: " + allArgs[i]);
    } else if (word == "--legacy-only") {
      legacyOnly = true;
    } else if (word == "--legacy") {
      if (i + 1 >= allArgs.size()) return Usage("missing value for --legacy");
      std::optional<text::LegacyCodePage> page = LegacyCodePageOf(allArgs[++i]);
      if (!page) {
        return Usage("bad value for --legacy: " + allArgs[i] + " (" + kLegacyChoices + ")");
      }
      legacy = *page;
    } else {
      args.push_back(word);
    }
  }
  if (toUnicode && chinese) return Usage("--to-unicode and --convert-chinese together");
  if (toUnicode || chinese) {
    const char* command = toUnicode ? "--to-unicode" : "--convert-chinese";
    for (const std::string& word : args) {
      if (word.rfind("--", 0) == 0) {
        return Usage("unknown option " + word + " with " + command);
      }
    }
    args.insert(args.end(), files.begin(), files.end());
    if (args.empty()) return Usage("no file given");
    if (toUnicode) {
      tags::LegacyChoice choice =
          legacyOnly ? tags::LegacyChoice::Legacy : tags::LegacyChoice::Judged;
      return ConvertFiles(args, [legacy, choice](std::string_view path, std::string*,
                                                 platform::ReplaceBatch* batch) {
        return core::ConvertFileToUnicode(path, legacy, choice, nullptr, batch);
      });
    }
    if (legacyOnly) return Usage("--legacy-only belongs to --to-unicode");
    return ConvertFiles(args, [legacy, conversion = *chinese](std::string_view path, std::string*,
                                                              platform::ReplaceBatch* batch) {
      return core::ConvertFileChinese(path, conversion, legacy, batch);
    });
  }
  if (legacyOnly) return Usage("--legacy-only belongs to --to-unicode");
  if (optionsEnded) return Usage("-- belongs to --to-unicode or --convert-chinese");
  return EditTags(args, legacy);
}
