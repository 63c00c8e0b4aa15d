// The profile block: player profiles, campaign progress, medals, best times, the record
// tables, the commentary level and the three volumes. One block of exactly 4600 bytes,
// stored raw as "Data/Spieler.dat".
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/archive/kept_file.h"

constexpr int kProfileSlots = 11;  // profiles 0-9 and the guest entries (10)
constexpr int kProfileCount = 10;  // profiles the game offers
constexpr int kGuestProfile = 10;
constexpr int kProfileNameSize = 24;
constexpr int kCampaignMissions = 32;  // m = 8 x (chapter - 1) + (level - 1)
constexpr int kRecordCategories = 9;
constexpr int kRecordColumns = 2;
constexpr int kRecordNames = 4;  // 0 the holder, 1-3 the other players
constexpr int kCoatCount = 16;
constexpr uint8_t kFreeCoat = 0xFF;  // marks a free profile slot
constexpr int32_t kNoTime = 35999;   // 9 h 59 min 59 s: a mission without a time
constexpr uint8_t kCommentaryLevelAfterLoad = 4;
constexpr int kProfileBlockSize = 4600;

// Byte for byte the file's layout (little-endian host).
struct ProfileBlock {
  uint8_t currentProfile;                       // 0-9; 10 the guest entries
  char names[kProfileSlots][kProfileNameSize];  // zero-terminated
  uint8_t attributes[kProfileSlots];            // bits 0-3, 4-5, 7 for tooltips
  uint8_t coats[kProfileSlots];                 // 0-15, kFreeCoat
  uint8_t commentaryLevel;                      // 0-4
  uint8_t unused1[12];
  uint32_t progress[kProfileSlots];                     // bit m: mission m won
  int32_t bestTimes[kProfileSlots][kCampaignMissions];  // seconds
  uint32_t medals[kProfileSlots];                       // 2 bits per category 0-14
  int32_t missionRecordTimes[kCampaignMissions];        // seconds
  uint16_t missionRecordScores[kCampaignMissions];
  char missionRecordNames[kCampaignMissions][kProfileNameSize];
  uint16_t recordValues[kRecordCategories][kRecordColumns];  // entry 2c + s
  // Category c, name j, column s at [c][2j + s].
  char recordNames[kRecordCategories][kRecordNames * kRecordColumns][kProfileNameSize];
  uint8_t recordTeams[kRecordCategories][kRecordNames * kRecordColumns];  // team 0-3
  uint8_t unused2[2];
  uint8_t musicVolume;
  uint8_t effectVolume;
  uint8_t speechVolume;
  uint8_t unused3[3];
};
static_assert(std::endian::native == std::endian::little, "the block is stored raw");
static_assert(sizeof(ProfileBlock) == kProfileBlockSize);
static_assert(offsetof(ProfileBlock, attributes) == 265);
static_assert(offsetof(ProfileBlock, commentaryLevel) == 287);
static_assert(offsetof(ProfileBlock, progress) == 300);
static_assert(offsetof(ProfileBlock, bestTimes) == 344);
static_assert(offsetof(ProfileBlock, medals) == 1752);
static_assert(offsetof(ProfileBlock, missionRecordTimes) == 1796);
static_assert(offsetof(ProfileBlock, missionRecordScores) == 1924);
static_assert(offsetof(ProfileBlock, missionRecordNames) == 1988);
static_assert(offsetof(ProfileBlock, recordValues) == 2756);
static_assert(offsetof(ProfileBlock, recordNames) == 2792);
static_assert(offsetof(ProfileBlock, recordTeams) == 4520);
static_assert(offsetof(ProfileBlock, musicVolume) == 4594);
static_assert(offsetof(ProfileBlock, effectVolume) == 4595);
static_assert(offsetof(ProfileBlock, speechVolume) == 4596);

extern ProfileBlock g_Profile;

inline constexpr const char* kProfileFileName = "Data/Spieler.dat";

// Fills g_Profile with the defaults: profiles 0-9, both record tables, the volumes.
void Profile_SetDefaults();
// What a load found of the file, and what of its bytes a file the game wrote never holds
// (empty when nothing): a wrong size, a broken name, an index out of its table.
struct ProfileLoad {
  KeptFile file;
  std::string damage;
};

// Reads up to 4600 bytes of "Data/Spieler.dat" over g_Profile, cuts every name at its first
// control character and within its field and clamps the indexes to their tables; sets the
// commentary level to 4 always. A file that cannot be read leaves the defaults.
ProfileLoad Profile_Load();
// Writes g_Profile to "Data/Spieler.dat" through a temporary file renamed over the old one.
// Returns false when it could not be written (the game goes on).
bool Profile_Save();
// Makes profile n (0-9) a fresh, free slot named "Spieler <n + 1>". Other n are ignored.
void Profile_Reset(int n);
// Makes profile n (0-9) the current one. Other n are ignored.
void Profile_Select(int n);
// Profile n (0-9) takes the name (cut to 23 characters) and the coat of arms (0-15), and
// becomes the current one. Other n are ignored.
void Profile_Create(int n, const char* name, int coat);
// The three volumes 0-255; a negative value keeps its volume.
void Profile_SetVolumes(int effect, int music, int speech);
// The commentary level 0-255.
void Profile_SetCommentary(int level);

// The same on an explicit block and file name (names resolve case-insensitively).
void Profile_SetDefaultsIn(ProfileBlock* block);
bool Profile_LoadFrom(std::string_view name, ProfileBlock* block);  // whether the file opened
ProfileLoad Profile_ReadFrom(std::string_view name, ProfileBlock* block);
// What of a block read from a file of that size a file the game wrote never holds; empty when
// nothing. Words for the player, in the game's language.
std::string Profile_Damage(const ProfileBlock& block, size_t fileSize);
bool Profile_SaveTo(std::string_view name, const ProfileBlock& block);
void Profile_ResetIn(ProfileBlock* block, int n);
// Cuts every name field at its first control character and within the field and clamps the
// current profile, coats and record teams.
void Profile_Sanitise(ProfileBlock* block);
