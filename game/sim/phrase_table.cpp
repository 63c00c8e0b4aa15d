#include "game/sim/phrase_table.h"

#include <cstring>

#include "platform/archive/archive.h"

const char* g_PhraseTable[kPhraseCount];
const char* g_TooltipTable[kTooltipCount * 2];

namespace {

// Each block has one zero byte more than is ever read, so its last text always ends.
char g_PhraseBlock[kPhraseBlockSize + 1];
char g_TooltipBlock[kTooltipBlockSize + 1];
uint8_t g_PhrasePointers[kPhraseCount * 4];
uint8_t g_TooltipPointers[kTooltipCount * 2 * 4];

void ReadMember(ArcContainer* container, const char* name, void* buffer, int32_t size) {
  ArcMember* member = arc_CreateFile(container, name);
  if (member == nullptr) return;
  arc_Read(member, buffer, size);
  arc_ReleaseFile(member);
}

// Turns the offsets into text pointers; an offset outside the block gives the empty text.
void Relocate(const uint8_t* offsets, int count, const char* block, uint32_t blockSize,
              const char** table) {
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = offsets + 4 * i;
    const uint32_t offset = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    table[i] = offset < blockSize ? block + offset : "";
  }
}

void RelocateAll() {
  Relocate(g_PhrasePointers, kPhraseCount, g_PhraseBlock, kPhraseBlockSize, g_PhraseTable);
  Relocate(g_TooltipPointers, kTooltipCount * 2, g_TooltipBlock, kTooltipBlockSize, g_TooltipTable);
}

// Before loading, every text is the empty first text of its (zero) block.
[[maybe_unused]] const bool g_TablesReady = (RelocateAll(), true);

}  // namespace

void Phrases_Load(ArcContainer* container) {
  // Every load starts from empty buffers, so a second load never mixes in older texts.
  std::memset(g_PhraseBlock, 0, sizeof g_PhraseBlock);
  std::memset(g_TooltipBlock, 0, sizeof g_TooltipBlock);
  std::memset(g_PhrasePointers, 0, sizeof g_PhrasePointers);
  std::memset(g_TooltipPointers, 0, sizeof g_TooltipPointers);
  ReadMember(container, kPhraseBlockName, g_PhraseBlock, kPhraseBlockSize);
  ReadMember(container, kPhrasePointerName, g_PhrasePointers, sizeof g_PhrasePointers);
  ReadMember(container, kTooltipBlockName, g_TooltipBlock, kTooltipBlockSize);
  ReadMember(container, kTooltipPointerName, g_TooltipPointers, sizeof g_TooltipPointers);
  RelocateAll();
}

const char* Phrase_Get(int n) {
  if (n < 0 || n >= kPhraseCount) return "";
  return g_PhraseTable[n] != nullptr ? g_PhraseTable[n] : "";
}

const char* Tooltip_Get(int t, int variant) {
  if (t < 0 || t >= kTooltipCount || variant < 0 || variant > 1) return "";
  const char* text = g_TooltipTable[2 * t + variant];
  return text != nullptr ? text : "";
}
