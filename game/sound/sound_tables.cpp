/*
 * Holds the fixed data of the sound system and the lookups over it. Bank names, volume factors and
 * loop blocks share one index, the sample number, so a sample that moves must move in all three.
 * Weapon samples, fixed voices, melodies and comment levels are found by kind or id, while the
 * speech entries are computed once at startup. The lookups answer unknown input with null, -1, a
 * default entry or a level outside the table, so callers must know which to expect.
 */
#include "game/sound/sound_tables.h"

#include <cstdio>

#include "game/sim/kind_tables.h"

namespace snd {

// The names keep their bytes as the archive stores them: 0xDF, 0xE4, 0xF6 and 0xFC are the
// code page's sharp s and umlauts. Escapes are split where a hex digit follows.
const char* const kBankNames[kBankSlots] = {
    "weaponfx\\katapult_horizontal",
    "weaponfx\\ballista_ausrichten",
    "weaponfx\\ballista_ausrichten_schwer",
    "weaponfx\\kanone_horizontal",
    "",
    "",
    "weaponfx\\katapult_spannen",
    "weaponfx\\katapult_spannen_schwer",
    "weaponfx\\ballista_spannen",
    "weaponfx\\ballista_spannen_schwer",
    "weaponfx\\feuer_leise",
    "",
    "weaponfx\\zeppelin_motor",
    "weaponfx\\katapult_abschuss",
    "weaponfx\\katapult_abschuss_schwer",
    "weaponfx\\ballista_abschuss",
    "weaponfx\\ballista_abschuss_schwer",
    "weaponfx\\kanone_abschuss",
    "weaponfx\\rakete_flug",
    "weaponfx\\kanone_abschuss_schwer",
    "weaponfx\\hoellenorgel_abschuss",
    "weaponfx\\zeppelin_abwurf_luke",
    "weaponfx\\zeppelin_pff2",
    "weaponfx\\pfeifen",
    "weaponfx\\pfeifen_feuer",
    "weaponfx\\pfeifen_short",
    "weaponfx\\pfeifen_leicht",
    "weaponfx\\pfeifen_laut",
    "weaponfx\\raketenflug_loop",
    "weaponfx\\pfeifen_bombe",
    "weaponfx\\aufschlag_fels_dreck",
    "weaponfx\\aufschlag_feuer",
    "",
    "weaponfx\\aufschlag_kugel_dreck1",
    "weaponfx\\aufschlag_speer",
    "weaponfx\\aufschlag_kugel_dreck",
    "weaponfx\\aufschlag_kugel_gewaltig",
    "weaponfx\\aufschlag_speer_gewaltig",
    "weaponfx\\aufschlag_bombe",
    "weaponfx\\aufschlag_fels_splitter",
    "",
    "weaponfx\\aufschlag_kugel_splitter",
    "weaponfx\\aufschlag_kugel_gewaltig_splitter",
    "weaponfx\\aufschlag_fels_gewaltig_splitter",
    "weaponfx\\fontaine",
    "weaponfx\\fontaine_zischen",
    "umweltfx\\eisberg",
    "weaponfx\\fontaine_klein",
    "weaponfx\\fontaine_gewaltig",
    "umweltfx\\schlange",
    "zauberfx\\platzregen2-loopbar",
    "umweltfx\\zeppelin explodiert",
    "umweltfx\\zeitpiepen",
    "umweltfx\\env_maus_fehler",
    "zauberfx\\metallschild2_short",
    "zauberfx\\nebel",
    "umweltfx\\feuerherd",
    "umweltfx\\infomeldung_eingetroffen",
    "zauberfx\\zauberspruch",
    "zauberfx\\sturm",
    "zauberfx\\sturm sand",
    "umweltfx\\abreissen+einsturzsound",
    "umweltfx\\baugeraeusch",
    "umweltfx\\reparierensound",
    "umweltfx\\hund",
    "umweltfx\\windm\xFChle",
    "mousefx\\ingame_mouse-over",
    "weaponfx\\superwaffe",
    "mousefx\\standardbutten_klick",
    "mousefx\\gro\xDF"
    "er_menuebutten_mouse_over",
    "mousefx\\gro\xDF"
    "er menuebutten klick",
    "umweltfx\\alienoid",
    "umweltfx\\alienei",
    "umweltfx\\alarm kurz",
    "mousefx\\popupmenue \xF6"
    "ffnen",
    "mousefx\\popupmenue eintrag ausw\xE4hlen",
    "mousefx\\neue chatmessage",
    "",
    "mousefx\\gro\xDF"
    "er gruener bereitbutten",
    "mousefx\\gro\xDF"
    "er gruener startbutten",
    "mousefx\\zeppelin_menue_klick",
    "mousefx\\infozeile_auf_zu",
    "",
    "umweltfx\\frosch",
    "umweltfx\\wolf",
    "zauberfx\\vulkanzauber",
    "zauberfx\\kristalle_bauen_zerspringen",
    "zauberfx\\eiszauber k\xE4lte",
    "zauberfx\\blitz",
    "zauberfx\\erdbeben",
    "zauberfx\\pesthauch",
    "umweltfx\\vogel",
    "umweltfx\\adler",
    "umweltfx\\lava",
    "umweltfx\\seeloewe",
    "umweltfx\\universalgenie_tonal",
    "umweltfx\\bauernhaus",
    "umweltfx\\steinmetz",
    "umweltfx\\kneipe",
    "umweltfx\\schatzkammer",
    "umweltfx\\magierturm",
    "umweltfx\\palast",
    "umweltfx\\waffenschmiede",
    "umweltfx\\g\xF6tterstatue",
    "umweltfx\\munitionsfabrik",
};

namespace {

// Volume factor of a sample, multiplied with the effect volume by the loops. Samples not listed
// play at 1.0. Sample 103 is raised above full volume, so its product can exceed the effect
// volume.
constexpr float FactorOf(int i) {
  switch (i) {
    case 50: return 0.5f;
    case 54: return 0.7f;
    case 55: return 0.6f;
    case 58: return 0.5f;
    case 60: return 0.7f;
    case 62: return 0.5f;
    case 85: return 0.9f;
    case 87: return 0.6f;
    case 88: return 0.8f;
    case 91: return 0.12f;
    case 92: return 0.12f;
    case 103: return 1.8f;
    default: return 1.0f;
  }
}

// Start and end of the part of a sample that repeats. Samples without a block of their own get {0,
// -1}.
constexpr LoopBlock BlockOf(int i) {
  switch (i) {
    case 0: return {0, 98960};
    case 1: return {15104, 71528};
    case 2: return {35520, 100768};
    case 3: return {22272, 122108};
    case 50: return {0, 177920};
    case 54: return {64512, 241140};
    case 56: return {0, -2};
    case 59: return {0, 114726};
    case 60: return {0, 897106};
    case 87: return {0, 530556};
    case 89: return {0, 162496};
    default: return {0, -1};
  }
}

}  // namespace

#define ZW_ROW10(F, b) \
  F(b), F(b + 1), F(b + 2), F(b + 3), F(b + 4), F(b + 5), F(b + 6), F(b + 7), F(b + 8), F(b + 9)
// Expands to 105 entries, 0 to 104, and has to match kBankSlots. If the bank grew and this did
// not, the new slots would be zero-filled, and a factor of 0 makes a sample silent.
#define ZW_ROWS(F) \
  ZW_ROW10(F, 0), ZW_ROW10(F, 10), ZW_ROW10(F, 20), ZW_ROW10(F, 30), ZW_ROW10(F, 40), \
      ZW_ROW10(F, 50), ZW_ROW10(F, 60), ZW_ROW10(F, 70), ZW_ROW10(F, 80), ZW_ROW10(F, 90), F(100), \
      F(101), F(102), F(103), F(104)
// Both tables are built from constexpr functions, so they are ready before any code runs at
// startup.
const float kSampleFactor[kBankSlots] = {ZW_ROWS(FactorOf)};
const LoopBlock kLoopBlocks[kBankSlots] = {ZW_ROWS(BlockOf)};
#undef ZW_ROWS
#undef ZW_ROW10

namespace {

// Short form that keeps the rows below aligned; it marks a column for which the weapon has no
// sample.
constexpr int16_t N = kNoSample;
struct WeaponSampleRow {
  kinds::WeaponKind kind;
  WeaponSamples samples;
};
// Sound_WeaponSamples takes a row directly by WeaponIndex and does not search by kind, so the
// place of a row matters as much as its contents.
constexpr WeaponSampleRow kWeapon[] = {
    {kinds::kCatapult, {0, 6, 13, 23, 30, 39, 44}},
    {kinds::kFireCatapult, {0, 6, 13, 27, 31, 31, 45}},
    {kinds::kLangerFritz, {0, 7, 14, 23, 30, 39, 44}},
    {kinds::kHeisseGina, {0, 7, 14, 23, 31, 31, 45}},
    {kinds::kTrebuchet, {0, 7, 14, 23, 30, 39, 44}},
    {kinds::kNoModel39, {0, 6, 13, 23, 32, 32, 44}},
    {kinds::kNoModel40, {0, 6, 13, N, N, N, N}},
    {kinds::kNoModel41, {0, 6, 13, N, N, N, N}},
    {kinds::kNoModel42, {0, 6, 13, N, N, 40, N}},
    {kinds::kBallista, {1, 8, 15, 26, 34, 34, 47}},
    {kinds::kFireBallista, {1, 8, 15, 27, 34, 34, 45}},
    {kinds::kAtlanticBallista, {2, 9, 16, 27, 37, 37, 45}},
    {kinds::kCannon, {3, N, 17, 25, 35, 41, 48}},
    {kinds::kDoubleCannon, {3, N, 17, 24, 35, 41, 48}},
    {kinds::kRocketLauncherMk2, {3, N, 18, 28, 36, 36, 48}},
    {kinds::kDickeLuise, {3, N, 19, 24, 36, 42, 48}},
    {kinds::kHoellenorgel, {3, N, 20, 25, 35, 41, 48}},
    {kinds::kRocketLauncher, {3, N, 18, 28, 36, 36, 48}},
    {kinds::kZeppelin, {N, N, 21, 29, 38, 38, 48}},
    {kinds::kCarrier, {N, N, 22, 22, N, N, N}},
};
static_assert(kinds::OneRowPerKind(kWeapon, kinds::kWeaponKindCount));

// The array sizes here are repeated as literals in Sound_Melody; change both together.
constexpr uint8_t kMelody104[25] = {12, 9,  5,  9,  12, 17, 21, 19, 17, 9,  11, 12, 12,
                                    12, 21, 19, 17, 16, 14, 16, 17, 17, 12, 9,  5};
constexpr uint8_t kMelody98[17] = {4, 6, 8, 6, 9, 8, 6, 3, 4, 13, 11, 9, 8, 6, 8, 4, 11};
constexpr uint8_t kMelody95[32] = {14, 12, 14, 9,  5,  9,  2,  14, 12, 14, 9,  5,  9,  2,  14, 16,
                                   17, 16, 17, 17, 14, 16, 14, 16, 16, 12, 14, 12, 14, 14, 12, 14};

// The limits are tested in rising order, so each line covers what the one before left over: id 60
// is past 58 and within 88, which gives 5. Results stay within 0 to 7, the range of kSpeakerCodes.
int SpeakerOfComment(int id) {
  if (id <= 9) return 3;
  if (id <= 29) return 6;
  if (id <= 58) return 4;
  if (id <= 88) return 5;
  if (id <= 109) return 2;
  if (id <= 131) return 0;
  if (id <= 322) return 1;
  return 7;
}

struct EntryTable {
  SpeechEntry e[kSpeechEntries];
  // Runs while the program's static objects are built, so other static initialisers should not
  // rely on Speech_Entry.
  EntryTable() {
    static constexpr int16_t kFirstTutorial[5] = {928, 160, 112, 128, 592};
    for (int i = 0; i < kSpeechEntries; ++i) {
      SpeechEntry& s = e[i];
      if (i < kTutorialEntries) {
        // Our own lengths inside the stated range of 48-1152 ticks.
        s.duration = i < 5 ? kFirstTutorial[i] : static_cast<int16_t>(48 + (i * 389) % 1105);
        s.speaker = 1;
        // Moods alternate in pairs, two entries of 0 followed by two of 1.
        s.mood = (i % 4) < 2 ? 0 : 1;
        s.name = static_cast<int16_t>(i);
      } else {
        const int id = i - kCommentEntryBase;
        // Lengths lie between 32 and 496: id 4 gives 604 % 465 = 139, plus 32 makes 171.
        s.duration = static_cast<int16_t>(32 + (id * 151) % 465);
        s.speaker = static_cast<int16_t>(SpeakerOfComment(id));
        s.mood = ((id >= 3 && id <= 9) || (id >= 13 && id <= 21)) ? 0 : 1;
        s.name = 0;
      }
    }
  }
};

const EntryTable kEntries;

}  // namespace

// Returns null for a kind that is neither weapon nor unit, so check before use. A valid pointer
// refers to the static table and stays good.
const WeaponSamples* Sound_WeaponSamples(int kind) {
  return kinds::IsWeaponOrUnit(kind) ? &kWeapon[kinds::WeaponIndex(kind)].samples : nullptr;
}

// The voice a sample is bound to, or -1 if it has none. Samples that share a voice compete for it;
// 73 gets voice 16, the one Sound_UpdateAmbience uses for the alarm and the calls.
int Sound_SampleVoice(int id) {
  switch (id) {
    case 52:
    case 57:
    case 67:
    case 76: return 6;
    case 61:
    case 63:
    case 65: return 8;
    case 53:
    case 66:
    case 74:
    case 75: return 3;
    case 73: return 16;
    default: break;
  }
  if (id >= 68 && id <= 72) return 3;
  if (id >= 77 && id <= 82) return 3;
  if (id >= 95 && id <= 104) return 8;
  return -1;
}

// The length is written in every case, so it must not be null; an id without a melody gives length
// 0 and a null pointer.
const uint8_t* Sound_Melody(int id, int* length) {
  switch (id) {
    case 104: *length = 25; return kMelody104;
    case 98: *length = 17; return kMelody98;
    case 95: *length = 32; return kMelody95;
    default: *length = 0; return nullptr;
  }
}

const SpeechEntry& Speech_Entry(int entry) {
  // A number out of range falls back to entry 0, so the reference is valid for any input.
  return kEntries.e[entry >= 0 && entry < kSpeechEntries ? entry : 0];
}

void Speech_TutorialName(int index, char* out) {
  if (index < 0 || index >= kTutorialEntries) index = 0;
  // Writes four characters and the terminator, so out needs room for 5 bytes. The letter changes
  // every 44 entries, the number every 4. Index 50 gives B, then 6 / 4 + 1 = 02, then c: "B02c".
  // An index out of range gives "A01a".
  std::snprintf(out, 5, "%c%02d%c", 'A' + index / 44, (index % 44) / 4 + 1, 'a' + index % 4);
}

const char* const kSpeakerCodes[8] = {"BKG", "DIK", "EKG", "ERF", "GKG", "OKG", "ZAU", "DUK"};

// Finds the level of a comment by the first range whose last id is not below it: id 25 passes 23,
// stops at 27 and gets level 1. Negative ids and those above 498 get 6, a value no range uses.
int Comment_Level(int id) {
  struct Range {
    int16_t last;
    uint8_t level;
  };
  // Each range starts right after the one before, so the rows must stay sorted by their last id.
  static constexpr Range kRanges[] = {
      {2, 5},   {9, 0},   {12, 5},  {19, 0},  {21, 3},  {23, 2},  {27, 1},  {29, 5},  {131, 0},
      {164, 5}, {168, 2}, {174, 4}, {176, 1}, {180, 4}, {182, 2}, {197, 4}, {204, 1}, {234, 2},
      {267, 3}, {296, 2}, {322, 5}, {343, 4}, {444, 3}, {467, 4}, {477, 3}, {479, 1}, {498, 5},
  };
  if (id < 0) return 6;
  for (const Range& r : kRanges) {
    if (id <= r.last) return r.level;
  }
  return 6;
}

}  // namespace snd
