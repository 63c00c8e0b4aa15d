/*
 * Holds the profile block in memory and moves it to and from disk as raw bytes. Functions that
 * take a block do the work, and the short ones apply them to g_Profile. A load lays the file's
 * bytes over what the block already holds, reports damage and only then sanitises, so the defaults
 * must be set before loading. Creating or selecting a profile and setting volumes change memory
 * only, until Profile_Save writes the block out.
 */
#include "game/sim/profile_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/archive/file_replace.h"

ProfileBlock g_Profile;

namespace {

constexpr const char* kDefaultHolder = "Quendel";

// Clears the whole field first, so no tail of a longer old name reaches the file. The text is cut
// to 23 characters and must not lie inside the field itself.
void SetName(char (&field)[kProfileNameSize], const char* text) {
  std::memset(field, 0, sizeof field);
  std::snprintf(field, sizeof field, "%s", text);
}

// The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would
// otherwise be negative. Zero is left out because it ends the name.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u > 0 && u < 0x20) || u == 0x7F;
}

// A name the game wrote ends within its field and holds no control character.
bool NameIsWhole(const char (&field)[kProfileNameSize]) {
  for (char c : field) {
    if (c == 0) return true;
    if (IsControl(c)) return false;
  }
  return false;
}

// Setting the last byte guarantees an end within the field. The loop may clear several control
// characters, but the string ends at the first one cleared.
void Terminate(char (&field)[kProfileNameSize]) {
  field[kProfileNameSize - 1] = 0;
  for (char& c : field) {
    if (c == 0) break;
    if (IsControl(c)) c = 0;
  }
}

// The check may itself call All, which is how the two-dimensional name and team tables are walked.
template <typename Fields, typename Check>
bool All(const Fields& fields, Check check) {
  for (const auto& f : fields) {
    if (!check(f)) return false;
  }
  return true;
}

template <typename T>
void ClampAtMost(T* value, T limit) {
  if (*value > limit) *value = limit;
}

}  // namespace

// Makes slot n free through its coat value; for n = 3 the name becomes "Spieler 4". The current
// profile and the slot's attributes are not changed.
void Profile_ResetIn(ProfileBlock* block, int n) {
  if (n < 0 || n >= kProfileCount) return;
  char name[kProfileNameSize];
  std::snprintf(name, sizeof name, "Spieler %d", n + 1);
  SetName(block->names[n], name);
  block->progress[n] = 0;
  block->medals[n] = 0;
  block->coats[n] = kFreeCoat;
  for (int32_t& t : block->bestTimes[n]) t = kNoTime;
}

void Profile_SetDefaultsIn(ProfileBlock* block) {
  block->currentProfile = 0;
  // The guest entries (index 10) are left alone: they keep what the file held.
  for (int i = 0; i < kProfileCount; ++i) {
    std::memset(block->names[i], 0, kProfileNameSize);
    // Bits 4-5 cycle through 0 to 3: profile 6 gets 2 * 16 = 32.
    block->attributes[i] = static_cast<uint8_t>((i % 4) * 16);
    block->coats[i] = kFreeCoat;
    block->progress[i] = 0;
    block->medals[i] = 0;
    for (int32_t& t : block->bestTimes[i]) t = kNoTime;
  }
  for (int m = 0; m < kCampaignMissions; ++m) {
    block->missionRecordTimes[m] = kNoTime;
    block->missionRecordScores[m] = 0;
    SetName(block->missionRecordNames[m], kDefaultHolder);
  }
  for (int c = 0; c < kRecordCategories; ++c) {
    // Categories 0-2 start at 10, 3-7 at 100, and 8 at the no-time value 35999, which still fits
    // in 16 bits.
    const uint16_t value = c <= 2 ? 10 : (c <= 7 ? 100 : static_cast<uint16_t>(kNoTime));
    for (int s = 0; s < kRecordColumns; ++s) block->recordValues[c][s] = value;
    for (int j = 0; j < kRecordNames; ++j) {
      for (int s = 0; s < kRecordColumns; ++s) {
        // Names and columns interleave: name 1 in column 1 is entry 3.
        SetName(block->recordNames[c][2 * j + s], kDefaultHolder);
        block->recordTeams[c][2 * j + s] = static_cast<uint8_t>(j);
      }
    }
  }
  block->musicVolume = 48;
  block->effectVolume = 112;
  block->speechVolume = 80;
}

void Profile_Sanitise(ProfileBlock* block) {
  // The names are printed and copied as C strings; the file may hold any bytes.
  for (auto& name : block->names) Terminate(name);
  for (auto& name : block->missionRecordNames) Terminate(name);
  for (auto& category : block->recordNames) {
    for (auto& name : category) Terminate(name);
  }
  // The indexes select entries of fixed tables.
  if (block->currentProfile > kGuestProfile) block->currentProfile = 0;
  for (uint8_t& coat : block->coats) {
    // The free mark 0xFF has to escape the clamp, or every free slot would turn into one with coat
    // 15.
    if (coat != kFreeCoat) ClampAtMost<uint8_t>(&coat, kCoatCount - 1);
  }
  for (auto& category : block->recordTeams) {
    for (uint8_t& team : category) ClampAtMost<uint8_t>(&team, 3);
  }
}

// Only reports and changes nothing. It must see the block before Profile_Sanitise, which would
// hide broken names and indexes.
std::string Profile_Damage(const ProfileBlock& block, size_t fileSize) {
  std::string damage;
  auto add = [&damage](const std::string& what) {
    if (!damage.empty()) damage += ", ";
    damage += what;
  };
  if (fileSize > kProfileBlockSize) {
    add("mehr als " + std::to_string(kProfileBlockSize) + " Bytes");
  } else if (fileSize < kProfileBlockSize) {
    // A file of 4000 bytes is reported as "4000 statt 4600 Bytes".
    add(std::to_string(fileSize) + " statt " + std::to_string(kProfileBlockSize) + " Bytes");
  }
  const auto wholeName = [](const char(&f)[kProfileNameSize]) { return NameIsWhole(f); };
  const bool namesWhole = All(block.names, wholeName) && All(block.missionRecordNames, wholeName) &&
                          All(block.recordNames, [&](const auto& c) { return All(c, wholeName); });
  if (!namesWhole) add("Namen beschädigt");
  const bool coatsInRange =
      All(block.coats, [](uint8_t c) { return c == kFreeCoat || c < kCoatCount; });
  const bool teamsInRange = All(
      block.recordTeams, [](const auto& c) { return All(c, [](uint8_t t) { return t <= 3; }); });
  if (block.currentProfile > kGuestProfile || !coatsInRange || block.commentaryLevel > 4 ||
      !teamsInRange) {
    add("Werte außerhalb ihres Bereichs");
  }
  return damage;
}

ProfileLoad Profile_ReadFrom(std::string_view name, ProfileBlock* block) {
  ProfileLoad load;
  load.file = KeptFile_Read(name, kProfileBlockSize);
  if (load.file.state == KeptFileState::kRead || load.file.state == KeptFileState::kReadOnly) {
    // A shorter file overlays only its own length; the rest keeps the defaults.
    std::memcpy(block, load.file.bytes.data(), load.file.bytes.size());
    // The true length of an overlong file is not needed: 4600 bytes read plus one is enough for
    // the size check to report it.
    const size_t size = load.file.overLimit ? load.file.bytes.size() + 1 : load.file.bytes.size();
    load.damage = Profile_Damage(*block, size);
  }
  // The readable part of a damaged file is still used.
  Profile_Sanitise(block);
  // Set after the damage check, so that check still judges the level the file held.
  block->commentaryLevel = kCommentaryLevelAfterLoad;
  return load;
}

// Returns true for a damaged file as well, since the damage text is dropped here.
bool Profile_LoadFrom(std::string_view name, ProfileBlock* block) {
  const KeptFileState state = Profile_ReadFrom(name, block).file.state;
  return state == KeptFileState::kRead || state == KeptFileState::kReadOnly;
}

// The struct is the file format, so any change to its layout makes existing files unreadable as
// they stand.
bool Profile_SaveTo(std::string_view name, const ProfileBlock& block) {
  return File_ReplaceWhole(name, &block, sizeof block);
}

void Profile_SetDefaults() { Profile_SetDefaultsIn(&g_Profile); }
ProfileLoad Profile_Load() { return Profile_ReadFrom(kProfileFileName, &g_Profile); }
bool Profile_Save() { return Profile_SaveTo(kProfileFileName, g_Profile); }
void Profile_Reset(int n) { Profile_ResetIn(&g_Profile, n); }

void Profile_Select(int n) {
  if (n >= 0 && n < kProfileCount) g_Profile.currentProfile = static_cast<uint8_t>(n);
}

void Profile_Create(int n, const char* name, int coat) {
  if (n < 0 || n >= kProfileCount) return;
  g_Profile.currentProfile = static_cast<uint8_t>(n);
  // The mask keeps the coat in 0-15, so a created profile can never carry the free mark; 255 would
  // become 15.
  g_Profile.coats[n] = static_cast<uint8_t>(coat & 15);
  SetName(g_Profile.names[n], name ? name : "");
}

void Profile_SetCommentary(int level) {
  // Clamped before narrowing, because 256 would otherwise wrap to 0.
  g_Profile.commentaryLevel = static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

void Profile_SetVolumes(int effect, int music, int speech) {
  // A value of 300 is stored as 255; the bare cast would give 44.
  if (effect >= 0) g_Profile.effectVolume = static_cast<uint8_t>(effect > 255 ? 255 : effect);
  if (music >= 0) g_Profile.musicVolume = static_cast<uint8_t>(music > 255 ? 255 : music);
  if (speech >= 0) g_Profile.speechVolume = static_cast<uint8_t>(speech > 255 ? 255 : speech);
}
