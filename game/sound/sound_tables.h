// The sound subsystem's constant tables: the sample bank's member names, per-sample volume
// factors and loop blocks, the samples of each weapon kind, the 2D voice of each interface
// sample, the melodies, the speech entries and the narrator's comment levels.
#pragma once

#include <cstdint>

namespace snd {

constexpr int kBankSlots = 105;
constexpr int kNoSample = -1;

// Slot names in the game's 8-bit Western code page (CP1252); empty for the unused slots.
extern const char* const kBankNames[kBankSlots];
extern const float kSampleFactor[kBankSlots];
struct LoopBlock {
  int32_t start;
  int32_t end;  // below 0: the end of the sample
};
extern const LoopBlock kLoopBlocks[kBankSlots];

// Samples of a weapon or unit kind; kNoSample where it has none.
struct WeaponSamples {
  int16_t turning, tensioning, firing, flight, impactGround, impactObject, impactWater;
};
// The row of a kind; null for a kind that is no weapon or unit.
const WeaponSamples* Sound_WeaponSamples(int kind);

// The 2D voice Sound_PlaySample uses for an id (3 stands for the pair 3 and 4); -1 none.
int Sound_SampleVoice(int id);

// The melody of an id (95, 98, 104): steps and their count; null for other ids.
const uint8_t* Sound_Melody(int id, int* length);

constexpr int kSpeechEntries = 631;
constexpr int kTutorialEntries = 132;
constexpr int kCommentEntryBase = 132;
struct SpeechEntry {
  int16_t duration;  // ticks
  int16_t speaker;   // 0-7
  int16_t mood;      // 0 or 1
  int16_t name;      // tutorial lines: index of the file name
};
const SpeechEntry& Speech_Entry(int entry);  // entry 0-630
// "A01a" .. "C11d" for name indexes 0-131 (into a buffer of at least 5 bytes).
void Speech_TutorialName(int index, char* out);
extern const char* const kSpeakerCodes[8];

constexpr int kCommentIds = 499;
// The level 0-5 of a comment id; 6 (never heard) outside 0-498.
int Comment_Level(int id);

}  // namespace snd
