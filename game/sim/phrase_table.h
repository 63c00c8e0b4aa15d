// The interface texts: phrases and tooltips, two text blocks with offset tables from the
// archive, turned into text pointers at start-up and looked up by number.
#pragma once

#include <cstdint>

struct ArcContainer;

constexpr int kPhraseCount = 680;
constexpr int kPhraseBlockSize = 73915;
constexpr int kTooltipCount = 350;
constexpr int kTooltipBlockSize = 32072;

inline constexpr const char* kPhraseBlockName = "Data/ml_phrasen.dat";
inline constexpr const char* kPhrasePointerName = "Data/ml_phrasenpointer.dat";
inline constexpr const char* kTooltipBlockName = "Data/ml_tooltips.dat";
inline constexpr const char* kTooltipPointerName = "Data/ml_tooltipspointer.dat";

// Phrase n; tooltip t, variant v (0 or 1) at 2t + v. Every entry points to a terminated
// text that lives for the whole program ("" before loading).
extern const char* g_PhraseTable[kPhraseCount];
extern const char* g_TooltipTable[kTooltipCount * 2];

// Loads both blocks and both offset tables from the container (null: none) and relocates
// the offsets. Missing files leave their texts empty; an offset outside its block reads "".
void Phrases_Load(ArcContainer* container);

// Lookups; a number outside the table gives "".
const char* Phrase_Get(int n);
const char* Tooltip_Get(int t, int variant);
