// Synthesised sounds: every sample bank slot as a short wave file (PCM and IMA ADPCM, one slot
// as MP3 data under its ".wav" name; the looping slots long enough for their loop blocks), the
// music and ambience streams, and the spoken lines of the skirmish levels as small MP3 files.
#include <cstdio>
#include <string>

#include "tools/datakit/sound_writer.h"
#include "tools/datakit/zlf_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

// The bank's member names (CP1252 bytes), slot by slot; empty slots have no member.
const char* const kBank[105] = {
    "weaponfx/katapult_horizontal",
    "weaponfx/ballista_ausrichten",
    "weaponfx/ballista_ausrichten_schwer",
    "weaponfx/kanone_horizontal",
    "",
    "",
    "weaponfx/katapult_spannen",
    "weaponfx/katapult_spannen_schwer",
    "weaponfx/ballista_spannen",
    "weaponfx/ballista_spannen_schwer",
    "weaponfx/feuer_leise",
    "",
    "weaponfx/zeppelin_motor",
    "weaponfx/katapult_abschuss",
    "weaponfx/katapult_abschuss_schwer",
    "weaponfx/ballista_abschuss",
    "weaponfx/ballista_abschuss_schwer",
    "weaponfx/kanone_abschuss",
    "weaponfx/rakete_flug",
    "weaponfx/kanone_abschuss_schwer",
    "weaponfx/hoellenorgel_abschuss",
    "weaponfx/zeppelin_abwurf_luke",
    "weaponfx/zeppelin_pff2",
    "weaponfx/pfeifen",
    "weaponfx/pfeifen_feuer",
    "weaponfx/pfeifen_short",
    "weaponfx/pfeifen_leicht",
    "weaponfx/pfeifen_laut",
    "weaponfx/raketenflug_loop",
    "weaponfx/pfeifen_bombe",
    "weaponfx/aufschlag_fels_dreck",
    "weaponfx/aufschlag_feuer",
    "",
    "weaponfx/aufschlag_kugel_dreck1",
    "weaponfx/aufschlag_speer",
    "weaponfx/aufschlag_kugel_dreck",
    "weaponfx/aufschlag_kugel_gewaltig",
    "weaponfx/aufschlag_speer_gewaltig",
    "weaponfx/aufschlag_bombe",
    "weaponfx/aufschlag_fels_splitter",
    "",
    "weaponfx/aufschlag_kugel_splitter",
    "weaponfx/aufschlag_kugel_gewaltig_splitter",
    "weaponfx/aufschlag_fels_gewaltig_splitter",
    "weaponfx/fontaine",
    "weaponfx/fontaine_zischen",
    "umweltfx/eisberg",
    "weaponfx/fontaine_klein",
    "weaponfx/fontaine_gewaltig",
    "umweltfx/schlange",
    "zauberfx/platzregen2-loopbar",
    "umweltfx/zeppelin explodiert",
    "umweltfx/zeitpiepen",
    "umweltfx/env_maus_fehler",
    "zauberfx/metallschild2_short",
    "zauberfx/nebel",
    "umweltfx/feuerherd",
    "umweltfx/infomeldung_eingetroffen",
    "zauberfx/zauberspruch",
    "zauberfx/sturm",
    "zauberfx/sturm sand",
    "umweltfx/abreissen+einsturzsound",
    "umweltfx/baugeraeusch",
    "umweltfx/reparierensound",
    "umweltfx/hund",
    "umweltfx/windm\xFChle",
    "mousefx/ingame_mouse-over",
    "weaponfx/superwaffe",
    "mousefx/standardbutten_klick",
    "mousefx/gro\xDF"
    "er_menuebutten_mouse_over",
    "mousefx/gro\xDF"
    "er menuebutten klick",
    "umweltfx/alienoid",
    "umweltfx/alienei",
    "umweltfx/alarm kurz",
    "mousefx/popupmenue \xF6"
    "ffnen",
    "mousefx/popupmenue eintrag ausw\xE4hlen",
    "mousefx/neue chatmessage",
    "",
    "mousefx/gro\xDF"
    "er gruener bereitbutten",
    "mousefx/gro\xDF"
    "er gruener startbutten",
    "mousefx/zeppelin_menue_klick",
    "mousefx/infozeile_auf_zu",
    "",
    "umweltfx/frosch",
    "umweltfx/wolf",
    "zauberfx/vulkanzauber",
    "zauberfx/kristalle_bauen_zerspringen",
    "zauberfx/eiszauber k\xE4lte",
    "zauberfx/blitz",
    "zauberfx/erdbeben",
    "zauberfx/pesthauch",
    "umweltfx/vogel",
    "umweltfx/adler",
    "umweltfx/lava",
    "umweltfx/seeloewe",
    "umweltfx/universalgenie_tonal",
    "umweltfx/bauernhaus",
    "umweltfx/steinmetz",
    "umweltfx/kneipe",
    "umweltfx/schatzkammer",
    "umweltfx/magierturm",
    "umweltfx/palast",
    "umweltfx/waffenschmiede",
    "umweltfx/g\xF6tterstatue",
    "umweltfx/munitionsfabrik",
};

// The slots that loop over a block, with the block's end in bytes of 16-bit mono data.
int LoopEnd(int slot) {
  // The offsets count bytes at two bytes a frame, so each must be even: slot 0 ends its loop at
  // 98960 bytes, which is frame 49480, about 1.1 seconds at 44.1 kHz. The 0 returned for other
  // slots means "does not loop", and BankMember tests for it.
  switch (slot) {
    case 0: return 98960;
    case 1: return 71528;
    case 2: return 100768;
    case 3: return 122108;
    case 50: return 177920;
    case 54: return 241140;
    case 59: return 114726;
    case 60: return 897106;
    case 87: return 530556;
    case 89: return 162496;
    default: return 0;
  }
}

// This has to be a slot with a name in kBank and no entry in LoopEnd. An empty slot is skipped by
// AddSounds, and a looping one returns from BankMember before the MP3 test.
constexpr int kMp3Slot = 44;  // stored as MP3 data: the loader must decode it

// Builds one slot's file from its number alone, so the same slot gets the same tone settings in
// every run. The looping case is settled first and returns early; the other slots then pick MP3,
// ADPCM or PCM in that order.
datakit::Bytes BankMember(int slot) {
  datakit::ToneSpec spec;
  // Each slot has its own pitch, 23 Hz above the one before: slot 0 sounds at 180 Hz and slot 104
  // at 2572 Hz, well under half of the lower sample rate used below.
  spec.frequency = 180.0f + 23.0f * static_cast<float>(slot);
  // The added 1 keeps the seed of slot 0 from being zero. Bank seeds run up to 105, apart from
  // those of the streams and speech, which start above 1000.
  spec.seed = static_cast<uint32_t>(slot) + 1;
  // Slots 30 to 49, mainly the impacts and fountains, get a much noisier tone than the rest.
  spec.noise = slot >= 30 && slot < 50 ? 0.6f : 0.1f;
  // A looping slot must not fade, or its level would jump each time playback returns to the start
  // of the block.
  spec.decay = LoopEnd(slot) > 0 ? 0.0f : 4.0f;
  const int loopEnd = LoopEnd(slot);
  if (loopEnd > 0) {
    // 44.1 kHz 16-bit mono, as the loop offsets count, with a short tail after the block.
    spec.rate = 44100;
    // Halving turns bytes into frames, and 2205 more frames add 50 ms, so the block's end lies
    // inside the data. Slot 0 gets 49480 + 2205 = 51685 frames.
    spec.frames = loopEnd / 2 + 2205;
    // Looping slots stay plain PCM whatever their number, because the byte offsets of LoopEnd
    // would not fit compressed data. Slot 1 would otherwise reach the ADPCM branch.
    return datakit::WavePcm(datakit::SynthTone(spec), 1, spec.rate);
  }
  spec.rate = 22050;
  // The lengths cycle through five steps, from 2205 frames (0.1 s) to 6605 frames (about 0.3 s),
  // so neighbouring slots differ in length.
  spec.frames = 2205 + (slot % 5) * 1100;
  const std::vector<int16_t> frames = datakit::SynthTone(spec);
  if (slot == kMp3Slot) return datakit::Mp3File(frames, 1, spec.rate);
  // Every third slot is IMA ADPCM; the rest plain PCM.
  if (slot % 3 == 1) {
    datakit::Bytes adpcm = datakit::WaveAdpcm(frames, 1, spec.rate);
    // An empty result means that the encoder gave nothing; the slot then falls through to PCM, so
    // that a named slot is not stored as an empty member.
    if (!adpcm.empty()) return adpcm;
  }
  return datakit::WavePcm(frames, 1, spec.rate);
}

// Makes a mono MP3 for both the long streams and the spoken lines. The length is cut to whole
// frames: 2 seconds give 44100 frames and a spoken line's 0.4 seconds give 8820.
datakit::Bytes Stream(float frequency, float seconds, uint32_t seed) {
  datakit::ToneSpec spec;
  spec.rate = 22050;
  spec.frames = static_cast<int>(seconds * 22050.0f);
  spec.frequency = frequency;
  spec.sweep = 20.0f;
  spec.noise = 0.2f;
  spec.seed = seed;
  return datakit::Mp3File(datakit::SynthTone(spec), 1, spec.rate);
}

// One spoken line with its recordings. The key holds the speaker's folder and the line's code,
// without the variant number or the extension.
struct Line {
  const char* key;
  int variants;
};

// The spoken lines a skirmish level can request: narrator, genie, wizard and the skirmish
// introductions (the key plus the variant number 1..n).
constexpr Line kLines[] = {
    {"GENIE/U101", 3},          {"GENIE/U102", 3},          {"GENIE/U103", 3},
    {"GENIE/U104", 1},          {"MAGIER/M101", 3},         {"MAGIER/M102", 4},
    {"MAGIER/M103", 3},         {"MAGIER/M104", 2},         {"MAGIER/M106", 4},
    {"MAGIER/M107", 2},         {"Kampagne/K1000", 3},      {"Kampagne/K2000", 3},
    {"Kampagne/K3000", 3},      {"Kampagne/K4000", 3},      {"Kugelschlepper/H101", 9},
    {"Kugelschlepper/H102", 8}, {"Kugelschlepper/H103", 8}, {"Kugelschlepper/H104", 8},
    {"Kugelschlepper/H201", 4}, {"Kugelschlepper/H202", 2}, {"Kugelschlepper/H203", 2},
    {"Kugelschlepper/H206", 2}, {"Kugelschlepper/H207", 2}, {"Kugelschlepper/H208", 2},
    {"Kugelschlepper/H209", 2}, {"Kugelschlepper/C101", 2}, {"Kugelschlepper/C102", 2},
    {"Kugelschlepper/C103", 2}, {"Kugelschlepper/C104", 3}, {"Kugelschlepper/C105", 2},
    {"Kugelschlepper/C106", 2}, {"Kugelschlepper/C107", 2}, {"Kugelschlepper/C108", 2},
    {"Kugelschlepper/C203", 9}, {"Kugelschlepper/F201", 7}, {"Kugelschlepper/F202", 3},
    {"Kugelschlepper/F203", 9}, {"Kugelschlepper/D201", 9}, {"Kugelschlepper/D203", 8},
    {"Kugelschlepper/D204", 4}, {"Kugelschlepper/D301", 3}, {"Kugelschlepper/D302", 3},
    {"Kugelschlepper/D303", 3}, {"Kugelschlepper/D304", 4}, {"Kugelschlepper/D305", 3},
    {"Kugelschlepper/D306", 3}, {"Kugelschlepper/D307", 3}, {"Kugelschlepper/D308", 5},
    {"Kugelschlepper/D309", 4}, {"Kugelschlepper/D310", 4}, {"Kugelschlepper/D311", 4},
    {"Kugelschlepper/D312", 2}, {"Kugelschlepper/D400", 2}, {"Kugelschlepper/D401", 6},
    {"Kugelschlepper/D402", 2}, {"Kugelschlepper/D404", 2}, {"Kugelschlepper/D405", 7},
    {"Kugelschlepper/D406", 2}, {"Kugelschlepper/D407", 4}, {"Kugelschlepper/D408", 5},
    {"Kugelschlepper/D409", 2}, {"Kugelschlepper/D501", 4}, {"Kugelschlepper/D502", 5},
    {"Kugelschlepper/D612", 2}, {"Kugelschlepper/A403", 2}, {"Kugelschlepper/B101", 4},
    {"Kugelschlepper/B102", 3}, {"Kugelschlepper/B201", 2}, {"Kugelschlepper/B202", 2},
    {"Kugelschlepper/B203", 2}, {"Kugelschlepper/B204", 2}, {"Kugelschlepper/B205", 2},
    {"Kugelschlepper/B206", 2}, {"Kugelschlepper/B207", 4}, {"Kugelschlepper/B208", 4},
    {"Kugelschlepper/B209", 4}, {"Kugelschlepper/B210", 2}, {"Kugelschlepper/B211", 2},
    {"Kugelschlepper/B212", 2}, {"Kugelschlepper/B301", 7}, {"Kugelschlepper/B302", 4},
    {"Kugelschlepper/B303", 3}, {"Kugelschlepper/B304", 2}, {"Kugelschlepper/B305", 4},
    {"Kugelschlepper/B306", 3}, {"Kugelschlepper/B307", 2}, {"Kugelschlepper/B308", 2},
    {"Kugelschlepper/B309", 3}, {"Kugelschlepper/B310", 3}, {"Kugelschlepper/B412", 2},
    {"Kugelschlepper/E505", 2}, {"Kugelschlepper/E510", 2}, {"Kugelschlepper/E511", 2},
    {"Kugelschlepper/E606", 2},
};

}  // namespace

// Bank sounds go into the archive under "sound/", while streams and speech become loose files
// under "Sound/".
void AddSounds(SampleSet& set) {
  // The index is the slot number that LoopEnd and BankMember work with, so the order of kBank
  // matters. An unused slot needs its empty string: dropping one would shift the later slots and
  // leave a null pointer at the end for the next line to read.
  for (int slot = 0; slot < 105; ++slot) {
    if (kBank[slot][0] == '\0') continue;
    // The name's CP1252 bytes go into the key unchanged, and the ending is ".wav" even for the MP3
    // slot.
    set.archive[std::string("sound/") + kBank[slot] + ".wav"] = BankMember(slot);
  }
  const struct {
    const char* name;
    float frequency;
    float seconds;
  } streams[] = {
      {"Sound/Level0107.mp3", 220.0f, 2.0f},       {"Sound/Level0814.mp3", 247.0f, 2.0f},
      {"Sound/Level1521.mp3", 262.0f, 2.0f},       {"Sound/Level2228.mp3", 294.0f, 2.0f},
      {"Sound/Menue.mp3", 330.0f, 2.0f},           {"Sound/MedaillenFanfare.mp3", 392.0f, 1.5f},
      {"Sound/atmos/waldatmo.mp3", 110.0f, 2.0f},  {"Sound/atmos/wuestenatmo.mp3", 120.0f, 2.0f},
      {"Sound/atmos/eisatmo.mp3", 130.0f, 2.0f},   {"Sound/atmos/Vulkanatmo.mp3", 90.0f, 2.0f},
      {"Sound/atmos/alienatmo.mp3", 150.0f, 2.0f},
  };
  // One counter runs through the streams and then the speech, so adding or moving an entry changes
  // the sound of those after it. It is raised before use: the eleven streams take seeds 1001 to
  // 1011.
  uint32_t seed = 1000;
  for (const auto& s : streams) set.loose[s.name] = Stream(s.frequency, s.seconds, ++seed);
  for (const Line& line : kLines) {
    // The variant number directly follows the key, so "GENIE/U101" with 3 variants gives U1011,
    // U1012 and U1013. No count in the table exceeds 9, which keeps the number to one digit.
    for (int v = 1; v <= line.variants; ++v) {
      char name[96];
      // The longest name here takes under 40 characters. A key too long for the buffer would be
      // cut without notice, and its variants could then overwrite each other in the map.
      std::snprintf(name, sizeof name, "Sound/Speech/%s%d.mp3", line.key, v);
      // The pitch is worked out before the call because the call raises the seed, and the order in
      // which arguments are evaluated is not fixed. The first spoken line sees 1011, so 400 + 7 *
      // 11 = 477 Hz; pitches repeat after 50 files, but seeds do not.
      const float frequency = 400.0f + 7.0f * static_cast<float>(seed % 50);
      set.loose[name] = Stream(frequency, 0.4f, ++seed);
    }
  }
}

}  // namespace sampledata
