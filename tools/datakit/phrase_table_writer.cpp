/*
 * Packs texts into one block and records where each starts. The two builders check their counts,
 * then pass a flat list and a block limit to one shared routine, which fills the result only after
 * its checks pass. The builders store bytes as given, so UTF-8 text must go through the converter
 * first.
 */
#include "tools/datakit/phrase_table_writer.h"

#include <map>

#include "game/sim/phrase_table.h"

namespace datakit {

namespace {

bool BuildTexts(const std::vector<std::string>& texts, size_t blockLimit, TextTableFiles* out,
                std::string* error) {
  ByteWriter block;
  ByteWriter pointers;
  std::map<std::string, uint32_t> placed;
  for (const std::string& text : texts) {
    // The zero byte marks the end of a text in the block, so one inside would cut it short.
    if (text.find('\0') != std::string::npos) {
      if (error) *error = "a text holds a zero byte";
      return false;
    }
    // A repeated text keeps its first offset: "ab", "c", "ab" give offsets 0, 3, 0 and a block of
    // 5 bytes.
    auto [it, fresh] = placed.emplace(text, static_cast<uint32_t>(block.Size()));
    if (fresh) {
      block.Text(text);
      block.U8(0);
    }
    pointers.U32(it->second);
  }
  if (block.Size() > blockLimit) {
    if (error)
      *error = "text block of " + std::to_string(block.Size()) + " bytes, at most " +
               std::to_string(blockLimit) + " are read";
    return false;
  }
  out->block = block.Take();
  out->pointers = pointers.Take();
  return true;
}

}  // namespace

bool BuildPhraseFiles(const std::vector<std::string>& phrases, TextTableFiles* out,
                      std::string* error) {
  if (phrases.size() > static_cast<size_t>(kPhraseCount)) {
    if (error) *error = "more than " + std::to_string(kPhraseCount) + " phrases";
    return false;
  }
  return BuildTexts(phrases, kPhraseBlockSize, out, error);
}

bool BuildTooltipFiles(const std::vector<std::pair<std::string, std::string>>& tooltips,
                       TextTableFiles* out, std::string* error) {
  if (tooltips.size() > static_cast<size_t>(kTooltipCount)) {
    if (error) *error = "more than " + std::to_string(kTooltipCount) + " tooltips";
    return false;
  }
  std::vector<std::string> texts;
  // Tooltip i takes pointer entries 2i and 2i + 1.
  for (const auto& [first, second] : tooltips) {
    texts.push_back(first);
    texts.push_back(second);
  }
  return BuildTexts(texts, kTooltipBlockSize, out, error);
}

std::string SingleByteText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t code;
    size_t length;
    if (c < 0x80) {
      code = c, length = 1;
    } else if ((c & 0xE0) == 0xC0) {
      code = c & 0x1F, length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      code = c & 0x0F, length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      code = c & 0x07, length = 4;
    } else {
      code = '?', length = 1;
    }
    // A sequence cut off by the end of the input becomes a single '?'.
    if (i + length > utf8.size()) {
      out += '?';
      break;
    }
    // Each further byte adds six bits: C3 A9 gives 0xE9 and is kept, E2 82 AC gives 0x20AC and
    // becomes '?'.
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    out += code <= 0xFF ? static_cast<char>(code) : '?';
    i += length;
  }
  return out;
}

}  // namespace datakit
