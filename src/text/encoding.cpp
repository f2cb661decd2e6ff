#include "text/encoding.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "text/text.h"

namespace text {

std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& codePoint) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  std::size_t length = b0 < 0x80           ? 1
                       : (b0 >> 5) == 0x6  ? 2
                       : (b0 >> 4) == 0xE  ? 3
                       : (b0 >> 3) == 0x1E ? 4
                                           : 0;
  if (length == 0 || pos + length > s.size()) return 0;
  codePoint = length == 1 ? b0 : b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(pos + k) & 0xC0) != 0x80) return 0;
    codePoint = codePoint << 6 | (byte(pos + k) & 0x3F);
  }
  return length;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

namespace {

// One converter per direction and thread, opened once: iconv_open is far too slow
// to pay per file name on a list of a hundred thousand entries.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (reinterpret_cast<std::intptr_t>(cd_) == -1) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Invalid {
    Fail,        // any invalid or incomplete sequence fails the conversion
    DropCutEnd,  // an incomplete sequence at the end is dropped; others fail
    Replace,     // an invalid sequence writes the replacement and skips one byte
  };

  // Converts all of in, invalid sequences handled as `invalid` says.
  std::optional<std::string> Run(std::string_view in, Invalid invalid = Invalid::Fail,
                                 std::string_view replacement = {}) {
    std::string out;
    if (!RunInto(in, out, invalid, replacement)) return std::nullopt;
    return out;
  }

  // The same into out, whose room is reused.
  bool RunInto(std::string_view in, std::string& out, Invalid invalid = Invalid::Fail,
               std::string_view replacement = {}) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::size_t used = 0;
    while (true) {
      char* dst = out.data() + used;
      std::size_t dstLeft = out.size() - used;
      std::size_t r = srcLeft == 0 ? iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                                   : iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (r != static_cast<std::size_t>(-1)) {
        if (srcLeft == 0) break;
        continue;
      }
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else if (errno == EINVAL && invalid == Invalid::DropCutEnd) {
        srcLeft = 0;
      } else if (invalid == Invalid::Replace && srcLeft > 0) {
        out.resize(used);
        out.append(replacement);
        used = out.size();
        out.resize(used + srcLeft * 2 + 16);
        ++src;
        --srcLeft;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      } else {
        return false;
      }
    }
    out.resize(used);
    return true;
  }

 private:
  iconv_t cd_;
};

// Private-use characters that the system's GB18030 tables no longer map: GB18030-2022
// gave their old two-byte codes to standard characters and these characters four-byte
// codes of their own, which the tables know in neither direction. The first eighteen
// carry the codes the 2022 edition gives them; the last four, which glibc maps to
// other characters, carry codes from the unassigned range after the Basic Plane. Both
// slow paths below are taken only where the system's converter refuses a text.
struct PrivateUse {
  char32_t CodePoint;
  std::uint32_t Code;
};
constexpr PrivateUse kPrivateUse[] = {
    {0xE78D, 0x84318236}, {0xE78E, 0x84318238}, {0xE78F, 0x84318237}, {0xE790, 0x84318239},
    {0xE791, 0x84318330}, {0xE792, 0x84318331}, {0xE793, 0x84318332}, {0xE794, 0x84318333},
    {0xE795, 0x84318334}, {0xE796, 0x84318335}, {0xE81E, 0x82359037}, {0xE826, 0x82359038},
    {0xE82B, 0x82359039}, {0xE82C, 0x82359130}, {0xE832, 0x82359131}, {0xE843, 0x82359132},
    {0xE854, 0x82359133}, {0xE864, 0x82359134}, {0xE816, 0x8431A530}, {0xE817, 0x8431A531},
    {0xE818, 0x8431A532}, {0xE855, 0x8431A533},
};

std::optional<std::uint32_t> PrivateUseCode(char32_t codePoint) {
  for (const PrivateUse& p : kPrivateUse) {
    if (p.CodePoint == codePoint) return p.Code;
  }
  return std::nullopt;
}

std::optional<char32_t> PrivateUseCodePoint(std::uint32_t code) {
  for (const PrivateUse& p : kPrivateUse) {
    if (p.Code == code) return p.CodePoint;
  }
  return std::nullopt;
}

Converter& GbToUtf8() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

Converter& Utf8ToGb() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}

// UTF-8 to internal text where the converter refused it: runs of other characters
// still go through the converter, the private-use characters take their codes.
bool FromUtf8Slow(std::string_view utf8, std::string& out) {
  out.clear();
  std::string part;
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) {
    if (end == runStart) return true;
    if (!Utf8ToGb().RunInto(utf8.substr(runStart, end - runStart), part)) return false;
    out += part;
    return true;
  };
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t codePoint = 0;
    std::size_t length = DecodeUtf8(utf8, pos, codePoint);
    if (length == 0) return false;
    if (std::optional<std::uint32_t> code = PrivateUseCode(codePoint)) {
      if (!flush(pos)) return false;
      for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(*code >> shift & 0xFF);
      runStart = pos + length;
    }
    pos += length;
  }
  return flush(utf8.size());
}

// Internal text to UTF-8 where the converter refused it.
bool ToUtf8Slow(std::string_view internal, std::string& out) {
  out.clear();
  std::string part;
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) {
    if (end == runStart) return true;
    if (!GbToUtf8().RunInto(internal.substr(runStart, end - runStart), part)) return false;
    out += part;
    return true;
  };
  for (std::size_t pos = 0; pos < internal.size();) {
    std::size_t length = CharLength(internal, pos);
    if (length == 4 && pos + 4 <= internal.size()) {
      std::uint32_t code = 0;
      for (std::size_t k = 0; k < 4; ++k)
        code = code << 8 | static_cast<unsigned char>(internal[pos + k]);
      if (std::optional<char32_t> codePoint = PrivateUseCodePoint(code)) {
        if (!flush(pos)) return false;
        AppendUtf8(*codePoint, out);
        runStart = pos + 4;
      }
    }
    pos += std::max<std::size_t>(length, 1);
  }
  return flush(internal.size());
}

// The two-byte codes of internal text and the characters of the Basic Plane, each
// converted by the system's converter once, a row of codes or a block of characters
// at a time as texts first need them. A call to the converter costs many times the
// work of a short name, and a list of a hundred thousand names converts each of them
// a few times; looked up here, a name costs a copy. Whatever the converter refuses, or
// does not turn into one character, is not in the tables: texts holding it go to the
// converter whole, as before.
class ConversionTables {
 public:
  // The UTF-8 of a two-byte code (lead 0x81-0xFE, trail 0x40-0xFE but 0x7F).
  struct Utf8Char {
    char Bytes[3];
    std::uint8_t Length;  // 0: not in the table
  };
  // The internal text of a character from U+0080 to U+FFFF.
  struct GbChar {
    char Bytes[4];
    std::uint8_t Length;  // 0: not in the table
  };

  static ConversionTables& Shared() {
    static ConversionTables tables;
    return tables;
  }

  const Utf8Char& TwoByte(unsigned char lead, unsigned char trail) {
    const Utf8Row* row = utf8Rows_[lead - kFirstLead].load(std::memory_order_acquire);
    if (!row) row = BuildUtf8Row(lead);
    return (*row)[trail - kFirstTrail];
  }

  const GbChar& Character(char32_t codePoint) {
    const GbBlock* block = gbBlocks_[codePoint >> 8].load(std::memory_order_acquire);
    if (!block) block = BuildGbBlock(codePoint >> 8);
    return (*block)[codePoint & 0xFF];
  }

 private:
  static constexpr unsigned kFirstLead = 0x81, kLeads = 0xFE - 0x81 + 1;
  static constexpr unsigned kFirstTrail = 0x40, kTrails = 0xFE - 0x40 + 1;
  using Utf8Row = std::array<Utf8Char, kTrails>;
  using GbBlock = std::array<GbChar, 256>;

  static bool IsTrail(unsigned trail) { return trail != 0x7F; }

  const Utf8Row* BuildUtf8Row(unsigned char lead) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::atomic<const Utf8Row*>& slot = utf8Rows_[lead - kFirstLead];
    if (const Utf8Row* built = slot.load(std::memory_order_relaxed)) return built;
    auto row = std::make_unique<Utf8Row>();
    Converter& converter = toUtf8_;
    std::string in, out;
    for (unsigned trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
      if (!IsTrail(trail)) continue;
      in += static_cast<char>(lead);
      in += static_cast<char>(trail);
    }
    // The whole row in one call; if the converter refuses a code of it, code by code.
    std::vector<std::string_view> chars;
    if (converter.RunInto(in, out) && SplitUtf8(out, chars) && chars.size() == in.size() / 2) {
      std::size_t k = 0;
      for (unsigned trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
        if (IsTrail(trail)) Fill((*row)[trail - kFirstTrail], chars[k++]);
      }
    } else {
      for (unsigned trail = kFirstTrail; trail < kFirstTrail + kTrails; ++trail) {
        if (!IsTrail(trail)) continue;
        const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (converter.RunInto(std::string_view(code, 2), out) && SplitUtf8(out, chars) &&
            chars.size() == 1) {
          Fill((*row)[trail - kFirstTrail], chars[0]);
        }
      }
    }
    const Utf8Row* built = row.get();
    ownRows_.push_back(std::move(row));
    slot.store(built, std::memory_order_release);
    return built;
  }

  const GbBlock* BuildGbBlock(char32_t high) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::atomic<const GbBlock*>& slot = gbBlocks_[high];
    if (const GbBlock* built = slot.load(std::memory_order_relaxed)) return built;
    auto block = std::make_unique<GbBlock>();
    // Surrogates are no characters; ASCII never comes here.
    const bool surrogates = high >= 0xD8 && high <= 0xDF;
    const char32_t first = high == 0 ? 0x80 : 0;
    Converter& converter = toGb_;
    std::string in, out;
    for (char32_t low = first; low < 256 && !surrogates; ++low) AppendUtf8(high << 8 | low, in);
    std::vector<std::string_view> chars;
    if (surrogates) {
      // Nothing in the table.
    } else if (converter.RunInto(in, out) && SplitInternal(out, chars) &&
               chars.size() == 256 - first) {
      for (char32_t low = first; low < 256; ++low) Fill((*block)[low], chars[low - first]);
    } else {
      std::string one;
      for (char32_t low = first; low < 256; ++low) {
        one.clear();
        AppendUtf8(high << 8 | low, one);
        if (converter.RunInto(one, out) && SplitInternal(out, chars) && chars.size() == 1) {
          Fill((*block)[low], chars[0]);
        }
      }
    }
    const GbBlock* built = block.get();
    ownBlocks_.push_back(std::move(block));
    slot.store(built, std::memory_order_release);
    return built;
  }

  // The characters of converted UTF-8, each one of two or three bytes; false for
  // anything else.
  static bool SplitUtf8(std::string_view utf8, std::vector<std::string_view>& chars) {
    chars.clear();
    for (std::size_t pos = 0; pos < utf8.size();) {
      char32_t codePoint = 0;
      std::size_t length = DecodeUtf8(utf8, pos, codePoint);
      if (length < 2 || length > 3) return false;
      chars.push_back(utf8.substr(pos, length));
      pos += length;
    }
    return true;
  }

  // The characters of converted internal text, each of two or four bytes.
  static bool SplitInternal(std::string_view internal, std::vector<std::string_view>& chars) {
    chars.clear();
    for (std::size_t pos = 0; pos < internal.size();) {
      std::size_t length = CharLength(internal, pos);
      if (length < 2 || static_cast<unsigned char>(internal[pos]) < kFirstLead) return false;
      chars.push_back(internal.substr(pos, length));
      pos += length;
    }
    return true;
  }

  template <typename Char>
  static void Fill(Char& c, std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), c.Bytes);
    c.Length = static_cast<std::uint8_t>(bytes.size());
  }

  std::mutex mutex_;  // guards the building, and the two converters
  Converter toUtf8_{"UTF-8", "GB18030"};
  Converter toGb_{"GB18030", "UTF-8"};
  std::array<std::atomic<const Utf8Row*>, kLeads> utf8Rows_{};
  std::array<std::atomic<const GbBlock*>, 256> gbBlocks_{};
  std::vector<std::unique_ptr<Utf8Row>> ownRows_;
  std::vector<std::unique_ptr<GbBlock>> ownBlocks_;
};

// Internal text to UTF-8 through the tables: false as soon as a character is not in
// them (a four-byte code among others), for the converter to take the text whole.
bool ToUtf8ByTable(std::string_view internal, std::string& out) {
  ConversionTables& tables = ConversionTables::Shared();
  out.resize(internal.size() * 3 / 2 + 1);
  char* to = out.data();
  for (std::size_t i = 0; i < internal.size();) {
    auto lead = static_cast<unsigned char>(internal[i]);
    if (lead < 0x80) {
      *to++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    if (lead < 0x81 || lead > 0xFE || i + 1 >= internal.size()) return false;
    auto trail = static_cast<unsigned char>(internal[i + 1]);
    if (trail < 0x40 || trail > 0xFE || trail == 0x7F) return false;
    const ConversionTables::Utf8Char& c = tables.TwoByte(lead, trail);
    if (c.Length == 0) return false;
    to = std::copy(c.Bytes, c.Bytes + c.Length, to);
    i += 2;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

// UTF-8 to internal text through the tables, for characters of two or three bytes;
// false for anything else (a four-byte character, a sequence that is not UTF-8).
bool FromUtf8ByTable(std::string_view utf8, std::string& out) {
  ConversionTables& tables = ConversionTables::Shared();
  out.resize(utf8.size() * 2 + 1);
  char* to = out.data();
  auto continuation = [&](std::size_t k) {
    return k < utf8.size() && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      *to++ = static_cast<char>(b0);
      ++i;
      continue;
    }
    char32_t codePoint = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF && continuation(i + 1)) {
      codePoint = (b0 & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else if ((b0 & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      codePoint = (b0 & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                  (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      // Too long a form, or a surrogate: no character.
      if (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
      i += 3;
    } else {
      return false;
    }
    const ConversionTables::GbChar& c = tables.Character(codePoint);
    if (c.Length == 0) return false;
    to = std::copy(c.Bytes, c.Bytes + c.Length, to);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

std::string_view Bytes(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

const char* IconvName(LegacyCodePage page) {
  switch (page) {
    case LegacyCodePage::Big5:
      return "CP950";
    case LegacyCodePage::ShiftJis:
      return "CP932";
    case LegacyCodePage::Western:
      return "CP1252";
    case LegacyCodePage::Gbk:
      break;
  }
  return "GB18030";
}

constexpr std::size_t kCodePageCount = 4;

// One converter per code page and direction, opened on first use.
Converter& LegacyConverter(LegacyCodePage page, bool toInternal) {
  thread_local std::array<std::unique_ptr<Converter>, kCodePageCount * 2> converters;
  auto& c = converters[static_cast<std::size_t>(page) * 2 + (toInternal ? 1 : 0)];
  if (!c) {
    c = toInternal ? std::make_unique<Converter>("GB18030", IconvName(page))
                   : std::make_unique<Converter>(IconvName(page), "GB18030");
  }
  return *c;
}

}  // namespace

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool ToUtf8Into(std::string_view internal, std::string& out) {
  if (IsAscii(internal)) {
    out.assign(internal);
    return true;
  }
  return ToUtf8ByTable(internal, out) || GbToUtf8().RunInto(internal, out) ||
         ToUtf8Slow(internal, out);
}

bool FromUtf8Into(std::string_view utf8, std::string& out) {
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  return FromUtf8ByTable(utf8, out) || Utf8ToGb().RunInto(utf8, out) || FromUtf8Slow(utf8, out);
}

void ToUtf8LossyInto(std::string_view internal, std::string& out) {
  if (ToUtf8Into(internal, out)) return;
  GbToUtf8().RunInto(internal, out, Converter::Invalid::Replace, "\xEF\xBF\xBD");
}

namespace {

// One character of internal text at i: its length, and the most bytes its UTF-8 form
// can take (a pair or a four-byte form of the Basic Plane three, one beyond it four).
// A length of 0 when the bytes there form no character.
struct Utf8Bound {
  std::size_t Length = 0;
  std::size_t Bound = 0;
};

Utf8Bound LongestUtf8At(std::string_view internal, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(internal[k]); };
  auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
  auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return {1, 1};
  if (!lead(b0) || i + 1 >= internal.size()) return {};
  unsigned char b1 = byte(i + 1);
  if (b1 >= 0x40 && b1 != 0x7F && b1 != 0xFF) return {2, 3};
  if (!digit(b1) || i + 3 >= internal.size() || !lead(byte(i + 2)) || !digit(byte(i + 3))) {
    return {};
  }
  std::uint32_t code = static_cast<std::uint32_t>(b0) << 24 | static_cast<std::uint32_t>(b1) << 16 |
                       static_cast<std::uint32_t>(byte(i + 2)) << 8 | byte(i + 3);
  if (code <= 0x8431A439 || PrivateUseCodePoint(code)) return {4, 3};
  if (code >= 0x90308130 && code <= 0xE3329A35) return {4, 4};
  return {};
}

}  // namespace

bool FitsUtf8(std::string_view internal, std::size_t maxBytes) {
  std::size_t bound = 0;
  for (std::size_t i = 0; i < internal.size();) {
    Utf8Bound one = LongestUtf8At(internal, i);
    if (one.Length == 0) return false;
    bound += one.Bound;
    i += one.Length;
  }
  if (bound <= maxBytes) return true;
  thread_local std::string utf8;
  return ToUtf8Into(internal, utf8) && utf8.size() <= maxBytes;
}

std::optional<std::string> ToUtf8(std::string_view internal) {
  std::string out;
  if (!ToUtf8Into(internal, out)) return std::nullopt;
  return out;
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  if (!FromUtf8Into(utf8, out)) return std::nullopt;
  return out;
}

std::optional<std::u16string> ToUtf16(std::string_view internal) {
  std::u16string result;
  if (IsAscii(internal)) {
    result.assign(internal.begin(), internal.end());
    return result;
  }
  thread_local Converter c("UTF-16LE", "GB18030");
  auto bytes = c.Run(internal);
  if (!bytes) {
    // The private-use characters the converter refuses, by way of UTF-8.
    std::optional<std::string> utf8 = ToUtf8(internal);
    thread_local Converter fromUtf8("UTF-16LE", "UTF-8");
    if (utf8) bytes = fromUtf8.Run(*utf8);
    if (!bytes) return std::nullopt;
  }
  result.resize(bytes->size() / 2);
  std::copy(bytes->begin(), bytes->begin() + result.size() * 2,
            reinterpret_cast<char*>(result.data()));
  return result;
}

std::optional<std::string> FromUtf16(std::u16string_view utf16) {
  if (std::all_of(utf16.begin(), utf16.end(), [](char16_t c) { return c < 0x80; })) {
    return std::string(utf16.begin(), utf16.end());
  }
  thread_local Converter c("GB18030", "UTF-16LE");
  if (std::optional<std::string> internal = c.Run(Bytes(utf16))) return internal;
  thread_local Converter toUtf8("UTF-8", "UTF-16LE");
  std::optional<std::string> utf8 = toUtf8.Run(Bytes(utf16));
  return utf8 ? FromUtf8(*utf8) : std::nullopt;
}

std::string ToUtf8Lossy(std::string_view internal) {
  if (std::optional<std::string> utf8 = ToUtf8(internal)) return *utf8;
  return *GbToUtf8().Run(internal, Converter::Invalid::Replace, "\xEF\xBF\xBD");
}

std::string FromUtf8Lossy(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  // U+FFFD in GB18030.
  return *Utf8ToGb().Run(utf8, Converter::Invalid::Replace, "\x84\x31\xA4\x37");
}

std::string FromUtf16Lossy(std::u16string_view utf16) {
  std::u16string units(utf16);
  for (std::size_t i = 0; i < units.size(); ++i) {
    char16_t c = units[i];
    bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      units[i] = u'\uFFFD';
    }
  }
  // With every surrogate paired there is nothing GB18030 cannot hold.
  return FromUtf16(units).value_or(std::string());
}

std::optional<std::string> FromLegacy(std::string_view bytes, LegacyCodePage page, bool mayBeCut) {
  if (IsAscii(bytes)) return std::string(bytes);
  return LegacyConverter(page, true)
      .Run(bytes, mayBeCut ? Converter::Invalid::DropCutEnd : Converter::Invalid::Fail);
}

std::string FromLegacyLossy(std::string_view bytes, LegacyCodePage page) {
  if (page == LegacyCodePage::Gbk || IsAscii(bytes)) return std::string(bytes);
  // U+FFFD in GB18030.
  return *LegacyConverter(page, true).Run(bytes, Converter::Invalid::Replace, "\x84\x31\xA4\x37");
}

std::string ToLegacy(std::string_view internal, LegacyCodePage page, std::size_t maxBytes) {
  if (IsAscii(internal)) return std::string(internal.substr(0, FitLength(internal, maxBytes)));
  // Character by character, so that each one the code page lacks becomes one "?" and
  // the cut falls between characters of the code page, whose bytes this program
  // cannot step over.
  std::string out;
  for (std::size_t i = 0; i < internal.size();) {
    std::size_t length = CharLength(internal, i);
    std::string_view one = internal.substr(i, length);
    std::optional<std::string> converted;
    if (IsAscii(one)) {
      converted = std::string(one);
    } else if (page == LegacyCodePage::Gbk) {
      // GBK is the internal text's one- and two-byte part; other bytes go as they are.
      if (length != 4) converted = std::string(one);
    } else {
      converted = LegacyConverter(page, false).Run(one);
    }
    std::string_view bytes = converted ? std::string_view(*converted) : std::string_view("?");
    if (out.size() + bytes.size() > maxBytes) break;
    out += bytes;
    i += length;
  }
  return out;
}

std::optional<std::string> FromTextFile(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
  const bool little = bytes.starts_with("\xFF\xFE");
  if (little || bytes.starts_with("\xFE\xFF")) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2 - 1);
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    return FromUtf16(units);
  }
  if (std::optional<std::string> internal = FromUtf8(bytes)) return internal;
  return FromLegacy(bytes, LegacyCodePage::Gbk, false);
}

std::string Literal(std::string_view utf8) {
  auto internal = FromUtf8(utf8);
  if (!internal) throw std::logic_error("not UTF-8: a program text is broken");
  return *internal;
}

}  // namespace text
