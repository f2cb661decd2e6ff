// The readers on any bytes taken as a whole file: they must return without reading
// out of bounds, hanging or allocating beyond the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.h"
#include "support/memory_file.h"
#include "tags/file_tags.h"
#include "tags/id3v1.h"
#include "tags/id3v2_convert.h"
#include "tags/id3v2_read.h"
#include "tags/id3v2_text.h"
#include "tags/tag_edits.h"
#include "text/encoding.h"
#include "text/legacy_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryFile file(bytes);
  tags::TagRecord record;
  const std::optional<tags::FileTags> read = tags::ReadFileTags(file);
  tags::CarryFrames(bytes, text::LegacyCodePage::Gbk);
  tags::ResolveGenreText(bytes.substr(0, 64));
  // Every legacy code page: each has its own multi-byte rules.
  for (auto legacy : {text::LegacyCodePage::Gbk, text::LegacyCodePage::Big5,
                      text::LegacyCodePage::ShiftJis, text::LegacyCodePage::Western}) {
    tags::ReadId3v1(file, record, legacy);
    tags::ReadId3v2(file, record, legacy);
    if (read) tags::ReadId3v2Tag(read->Id3v2, record, legacy);
    for (const char* id : {"TIT2", "COMM", "WXXX", "WOAR", "TCON", "TT2", "COM"}) {
      tagtest::ReadFrameText(bytes, id, legacy);
    }
    text::ReadLegacyText(bytes.substr(0, 256), legacy, size % 2 == 0);
    for (int encoding = 0; encoding < 4; ++encoding) {
      std::string data = std::string(1, static_cast<char>(encoding)) + bytes.substr(0, 256);
      tags::DecodeStrings(tags::EncodingOf(data), data.substr(1), legacy);
      for (std::string_view layout : {"s", "3es", "l1er", "leer"}) {
        tags::ReencodeAsUtf16(data, layout, legacy, tags::LegacyChoice::Legacy);
      }
    }
  }
  return 0;
}
