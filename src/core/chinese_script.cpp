#include "core/chinese_script.h"

#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Dict.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>

#include <array>
#include <exception>
#include <mutex>
#include <vector>

#include "core/longest_match.h"
#include "text/encoding.h"
#include "text/text.h"

namespace core {

namespace {

constexpr std::array<std::string_view, 8> kNames = {"s2t",  "t2s",  "s2tw",  "tw2s",
                                                    "s2hk", "hk2s", "s2twp", "tw2sp"};

}  // namespace

std::string_view ScriptConversionName(ScriptConversion conversion) {
  return kNames[static_cast<std::size_t>(conversion)];
}

std::optional<ScriptConversion> ScriptConversionOf(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<ScriptConversion>(i);
  }
  return std::nullopt;
}

// One OpenCC dictionary with keys and values in internal text.
struct ScriptDict {
  std::string Arena;  // every key, then every value
  std::vector<std::string_view> Values;
  LongestMatchTable Table;
};

// One step of the chain: dictionaries asked in order, the first that matches wins.
struct ScriptStep {
  std::vector<const ScriptDict*> Dicts;
};

struct ScriptConverter::Data {
  std::vector<std::unique_ptr<ScriptDict>> Dicts;
  std::vector<const ScriptDict*> Segmentation;
  std::vector<ScriptStep> Steps;

  // The longest match at pos among dicts, the first dictionary with one winning.
  static bool Match(const std::vector<const ScriptDict*>& dicts, std::string_view s,
                    std::size_t pos, std::size_t end, std::size_t& length,
                    std::string_view* value) {
    for (const ScriptDict* dict : dicts) {
      LongestMatchTable::Match m = dict->Table.Longest(s, pos, end);
      if (m.Index != LongestMatchTable::kNone) {
        length = m.Length;
        if (value) *value = dict->Values[m.Index];
        return true;
      }
    }
    return false;
  }
};

namespace {

// A dictionary of OpenCC flattened into its leaves, in the order a group asks them.
void Leaves(const opencc::DictPtr& dict, std::vector<opencc::DictPtr>& out) {
  if (auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dict)) {
    for (const opencc::DictPtr& inner : group->GetDicts()) Leaves(inner, out);
  } else if (dict) {
    out.push_back(dict);
  }
}

std::unique_ptr<ScriptDict> Flatten(const opencc::Dict& dict) {
  auto result = std::make_unique<ScriptDict>();
  opencc::LexiconPtr lexicon = dict.GetLexicon();
  std::vector<std::pair<std::size_t, std::size_t>> keys, values;
  std::string converted;
  for (const std::unique_ptr<opencc::DictEntry>& entry : *lexicon) {
    // Every key and value is Chinese text GB18030 holds; one that does not convert
    // could never match a name anyway.
    std::size_t keyStart = result->Arena.size();
    if (!text::FromUtf8Into(entry->Key(), converted)) continue;
    result->Arena += converted;
    std::size_t valueStart = result->Arena.size();
    if (!text::FromUtf8Into(entry->GetDefault(), converted)) {
      result->Arena.resize(keyStart);
      continue;
    }
    result->Arena += converted;
    keys.emplace_back(keyStart, valueStart - keyStart);
    values.emplace_back(valueStart, result->Arena.size() - valueStart);
  }
  std::string_view arena = result->Arena;
  std::vector<std::string_view> keyViews;
  keyViews.reserve(keys.size());
  result->Values.reserve(values.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keyViews.push_back(arena.substr(keys[i].first, keys[i].second));
    result->Values.push_back(arena.substr(values[i].first, values[i].second));
  }
  result->Table = LongestMatchTable(std::move(keyViews));
  return result;
}

}  // namespace

std::unique_ptr<ScriptConverter> ScriptConverter::Load(ScriptConversion conversion) {
  try {
    opencc::Config config;
    std::string file = std::string(ScriptConversionName(conversion)) + ".json";
    opencc::ConverterPtr converter = config.NewFromFile(file);
    auto data = std::make_unique<Data>();
    // The same OpenCC dictionary appears in several places of a configuration; it is
    // turned into internal text once.
    std::vector<std::pair<const opencc::Dict*, const ScriptDict*>> done;
    auto adopt = [&](const opencc::DictPtr& dict, std::vector<const ScriptDict*>& into) {
      std::vector<opencc::DictPtr> leaves;
      Leaves(dict, leaves);
      for (const opencc::DictPtr& leaf : leaves) {
        const ScriptDict* found = nullptr;
        for (auto& [from, to] : done) {
          if (from == leaf.get()) found = to;
        }
        if (!found) {
          data->Dicts.push_back(Flatten(*leaf));
          found = data->Dicts.back().get();
          done.emplace_back(leaf.get(), found);
        }
        into.push_back(found);
      }
    };
    auto segmentation =
        std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter->GetSegmentation());
    if (!segmentation) return nullptr;
    adopt(segmentation->GetDict(), data->Segmentation);
    for (const opencc::ConversionPtr& step : converter->GetConversionChain()->GetConversions()) {
      data->Steps.emplace_back();
      adopt(step->GetDict(), data->Steps.back().Dicts);
    }
    return std::unique_ptr<ScriptConverter>(new ScriptConverter(std::move(data)));
  } catch (const std::exception&) {
    return nullptr;
  }
}

const ScriptConverter* ScriptConverter::Shared(ScriptConversion conversion) {
  static std::mutex mutex;
  static std::array<std::unique_ptr<ScriptConverter>, kNames.size()> loaded;
  static std::array<bool, kNames.size()> tried{};
  std::lock_guard lock(mutex);
  auto i = static_cast<std::size_t>(conversion);
  if (!tried[i]) {
    tried[i] = true;
    loaded[i] = Load(conversion);
  }
  return loaded[i].get();
}

ScriptConverter::ScriptConverter(std::unique_ptr<Data> data) : data_(std::move(data)) {}
ScriptConverter::~ScriptConverter() = default;

// As OpenCC does it: the text is cut into segments at the longest matches of the
// segmentation dictionary (the text between two matches is one segment); each step
// of the chain then replaces the longest matches inside each segment, a character
// without a match being kept.
void ScriptConverter::ConvertInto(std::string_view internal, std::string& out) const {
  // No dictionary key is ASCII: most names need no walk at all.
  if (text::IsAscii(internal)) {
    out.assign(internal);
    return;
  }
  // Scratch room kept between calls: a preview converts a hundred thousand names.
  thread_local std::vector<std::size_t> cuts, nextCuts;
  thread_local std::string current, next;
  cuts.clear();
  std::size_t pos = 0;
  while (pos < internal.size()) {
    std::size_t length = 0;
    if (Data::Match(data_->Segmentation, internal, pos, internal.size(), length, nullptr)) {
      if (cuts.empty() ? pos > 0 : cuts.back() != pos) cuts.push_back(pos);
      pos += length;
      cuts.push_back(pos);
    } else {
      pos += text::CharLength(internal, pos);
    }
  }
  if (cuts.empty() || cuts.back() != internal.size()) cuts.push_back(internal.size());

  current.assign(internal);
  for (const ScriptStep& step : data_->Steps) {
    next.clear();
    nextCuts.clear();
    std::size_t start = 0;
    for (std::size_t cut : cuts) {
      std::string_view segment = std::string_view(current).substr(0, cut);
      pos = start;
      while (pos < cut) {
        std::size_t length = 0;
        std::string_view value;
        if (Data::Match(step.Dicts, segment, pos, cut, length, &value)) {
          next += value;
        } else {
          length = text::CharLength(segment, pos);
          next.append(segment.substr(pos, length));
        }
        pos += length;
      }
      nextCuts.push_back(next.size());
      start = cut;
    }
    current.swap(next);
    cuts.swap(nextCuts);
  }
  out.assign(current);
}

}  // namespace core
