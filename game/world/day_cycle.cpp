/*
 * Turns the day counter into the colours of a frame. DayCycle_Update blends terrain and sky from
 * two neighbouring light maps, moves along the eight shading rows and blends the daylight colours
 * from the current row and the next. The order matters: the effect tint reads the daylight just
 * blended, and the glow around hit castles is added to terrain colours rebuilt in the same call.
 * The shading table starts with built-in rows; a level's file replaces their colours but never
 * their lengths.
 */
#include "game/world/day_cycle.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/world/shared_assets.h"
#include "platform/archive/game_file.h"

namespace world {

namespace {

constexpr ShadingRow kRow0 = {512,
                              {0xFFDFAF7F, 0xFF7F776F, 0x005F574F, 0xFF202020, 0xFF7F776F,
                               0xFF8A8478, 0xFF665942, 0xFF98863D, 0xFFE0D080}};
constexpr ShadingRow kRow1 = {3072,
                              {0xFFEFEFEF, 0xFF7F7F7F, 0x005F5F5F, 0xFFFFFFFF, 0xFF7F7F7F,
                               0xFFE0E0E0, 0xFF000000, 0xFFA0A0A0, 0xFFFFFFFF}};
constexpr ShadingRow kRow4 = {512,
                              {0xFFCF7F3F, 0xFF6F3F1F, 0x004F3F1F, 0xFF202020, 0xFF6F3F1F,
                               0xFF242422, 0xFFF3630B, 0xFFA9782A, 0xFFC0A060}};
constexpr ShadingRow kRow5 = {1536,
                              {0xFF10171F, 0x60000000, 0x00171C1F, 0xFF202020, 0xFF000000,
                               0xFF4C4C4C, 0xFF181818, 0xFF101010, 0xFF202020}};

// The row is taken by value, so the shared constant keeps its own length.
constexpr ShadingRow WithLength(ShadingRow row, uint32_t length) {
  row.length = length;
  return row;
}

// f runs from 0 to 31, so b itself is never quite reached: from 100 to 164 at 31 gives 162, and
// the next map then takes over at f 0.
int Blend(int a, int b, int f) { return a + (((b - a) * f) >> 5); }

// Blends each byte, alpha included. u is the share of cur that is left: 0 gives nxt exactly, while
// 255 falls just short of cur, as 200 against 100 gives 199.
uint32_t BlendPhase(uint32_t cur, uint32_t nxt, int u) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int c = static_cast<int>((cur >> shift) & 0xFF);
    const int n = static_cast<int>((nxt >> shift) & 0xFF);
    const int v = (n + (((c - n) * u) >> 8)) & 0xFF;
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

// A token read as a decimal number: optional sign and the leading digits; none gives 0.
int TokenValue(const std::string& token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  long value = 0;
  while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
    // The mask keeps a long run of digits from overflowing and leaves the low byte right, which is
    // all Shading_Parse uses: 300 ends up as 44 there.
    value = (value * 10 + (token[i++] - '0')) & 0xFFFFFF;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

// The lengths add up to 8192, the same count in which the light maps go round once in the normal
// running day, so phases and maps stay in step.
const ShadingRow kDefaultShadingTable[kShadingRows] = {
    kRow0, kRow1, WithLength(kRow1, 512), WithLength(kRow0, 768),
    kRow4, kRow5, WithLength(kRow5, 512), WithLength(kRow4, 768)};
ShadingRow g_ShadingTable[kShadingRows] = {
    kRow0, kRow1, WithLength(kRow1, 512), WithLength(kRow0, 768),
    kRow4, kRow5, WithLength(kRow5, 512), WithLength(kRow4, 768)};

DaylightColours g_Daylight;
// Starts in phase 0 with the whole 512 units of its row left.
DayCycleState g_DayCycle = {0, 512, 0, 255, 0};
uint32_t g_SkyColours[8];
uint32_t g_TerrainColorMap[kTerrainVertices];

const EffectColour kEffectBaseColours[19] = {
    {255, 180, 60},  {180, 180, 180}, {96, 64, 16},   {25, 25, 25},   {255, 255, 255},
    {60, 65, 70},    {0, 0, 0},       {120, 100, 80}, {40, 60, 80},   {200, 200, 200},
    {100, 110, 120}, {230, 230, 240}, {100, 80, 80},  {93, 72, 40},   {80, 80, 80},
    {100, 80, 80},   {194, 128, 56},  {0, 133, 78},   {224, 194, 115}};
// One entry longer than the base colours: the last has no base, so neither the tint nor the reset
// touches it.
EffectColour g_EffectColorTable[kEffectColours] = {
    {255, 180, 60},  {180, 180, 180}, {96, 64, 16},   {25, 25, 25},    {255, 255, 255},
    {60, 65, 70},    {0, 0, 0},       {120, 100, 80}, {40, 60, 80},    {200, 200, 200},
    {100, 110, 120}, {230, 230, 240}, {100, 80, 80},  {93, 72, 40},    {80, 80, 80},
    {100, 80, 80},   {194, 128, 56},  {0, 133, 78},   {224, 194, 115}, {255, 133, 0}};

void Shading_Parse(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  // 288 tokens are 8 rows of 9 colours with 4 numbers each; the cap keeps the column below 9.
  while (i < text.size() && tokens.size() < 288) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  // The division drops an unfinished colour at the end of the text.
  const size_t colours = tokens.size() / 4;
  for (size_t c = 0; c < colours; ++c) {
    // The text runs down a column before it moves to the next: colour 10 lands in column 1, row 2.
    const size_t column = c / kShadingRows;
    const size_t row = c % kShadingRows;
    uint32_t argb = 0;
    for (int k = 0; k < 4; ++k) {
      argb = argb << 8 | (static_cast<uint32_t>(TokenValue(tokens[c * 4 + k])) & 0xFF);
    }
    g_ShadingTable[row].colours[column] = argb;
  }
}

int Shading_Load(int mapNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "Data/Shading%.2d.dat", mapNumber & 0xFF);
  Assets_NoteName(name);
  CDiskFile file;
  if (!file.Open(name, kGameFileRead)) return 0;
  const int32_t length = file.GetLength();
  // An empty or oversized file is treated like a missing one, and the table stays as it was.
  if (length <= 0 || length > 65536) {
    file.Close();
    return 0;
  }
  std::string text(static_cast<size_t>(length), '\0');
  const int32_t got = file.Read(text.data(), length);
  file.Close();
  if (got <= 0) return 0;
  // Without the cut, zero bytes left by a short read would count as a token of value 0 and could
  // overwrite a colour.
  text.resize(static_cast<size_t>(got));
  Shading_Parse(text);
  return 1;
}

// These columns feed the ambient light and the sun light. The table is changed in place, so a
// second call doubles again; 0x5F becomes 0xBE, and 0x80 or more becomes 0xFF.
void Shading_DoubleLightColumns() {
  for (ShadingRow& row : g_ShadingTable) {
    for (int column : {2, 4}) {
      uint32_t c = row.colours[column];
      uint32_t out = c & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        uint32_t v = ((c >> shift) & 0xFF) * 2;
        if (v > 255) v = 255;
        out |= v << shift;
      }
      row.colours[column] = out;
    }
  }
}

void DayCycle_ResetEffectColours() {
  std::copy(std::begin(kEffectBaseColours), std::end(kEffectBaseColours), g_EffectColorTable);
}

// Each channel is raised and capped by itself, so none carries into its neighbour: 0xFA plus 16
// becomes 0xFF.
uint32_t Colour_Brighten(uint32_t argb, int amount) {
  uint32_t out = argb & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    int v = static_cast<int>((argb >> shift) & 0xFF) + amount;
    if (v > 254) v = 255;
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

namespace {

// Where the day stands in the level's light maps: the map s, blended toward the next by f/32.
struct LightMapStep {
  int s;
  int s2;
  int f;
};

// Modes 1 to 3 stand still on one map. Mode 4 spends 4 counts on a map and the others 32, so a day
// counter of 101 gives map 25 with f 8 in mode 4, but map 3 with f 5 otherwise.
LightMapStep LightMapStepOf(int mode, int32_t D) {
  int s = 0, f = 0;
  switch (mode) {
    case 1: s = 240; break;
    case 2: s = 64; break;
    case 3: s = 192; break;
    case 4:
      s = (D >> 2) & 255;
      f = (D & 3) << 3;
      break;
    default:
      s = (D >> 5) & 255;
      f = D & 31;
      break;
  }
  // The last map, 255, blends back into map 0.
  return {s, (s + 1) & 255, f};
}

// Terrain colours from two neighbouring light maps; the flag map view greys them and marks the
// flagged cells.
void BlendTerrainColours(const LevelTerrain& t, const LightMapStep& m) {
  const uint8_t* a = t.lightMaps + static_cast<size_t>(m.s) * kLightMapBytes;
  const uint8_t* b = t.lightMaps + static_cast<size_t>(m.s2) * kLightMapBytes;
  for (int i = 0; i < kTerrainVertices; ++i, a += 3, b += 3) {
    const int blue = Blend(a[0], b[0], m.f);
    const int green = Blend(a[1], b[1], m.f);
    const int red = Blend(a[2], b[2], m.f);
    g_TerrainColorMap[i] = static_cast<uint32_t>(t.alpha[i]) << 24 |
                           static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
                           static_cast<uint32_t>(blue);
  }
  // Replaces the blended colours altogether; the 63 x 63 cells looked at start 32 vertices in from
  // the terrain's edge.
  if (g_DayCycle.flagMapView == 1) {
    for (uint32_t& c : g_TerrainColorMap) c = 0xFF808080u;
    for (int r = 0; r < 63; ++r) {
      for (int c = 0; c < 63; ++c) {
        if (t.flagMap[r * kFlagMapSide + c] & 0x80) {
          g_TerrainColorMap[(32 + r) * kTerrainSide + 32 + c] = 0xFF0000FFu;
        }
      }
    }
  }
}

void BlendSkyColours(const LevelTerrain& t, const LightMapStep& m) {
  for (int k = 0; k < 8; ++k) {
    // Sky entries hold red first, while the light maps hold blue first.
    const uint8_t* x = t.skyColours + (m.s * 8 + k) * 3;
    const uint8_t* y = t.skyColours + (m.s2 * 8 + k) * 3;
    const int red = Blend(x[0], y[0], m.f);
    const int green = Blend(x[1], y[1], m.f);
    const int blue = Blend(x[2], y[2], m.f);
    g_SkyColours[k] = 0xFF000000u | static_cast<uint32_t>(red) << 16 |
                      static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
  }
}

// Stars: always at night, faded in and out around the night of a running day.
void SetStars(int mode, int32_t D) {
  bool shown = false;
  int v = 0;
  if (mode == 3) {
    shown = true;
    v = 255;
  } else if (mode == 0 || mode == 4) {
    // The stars come up over steps 144 to 167, stay full to 216 and fade to 239: step 156 gives 12
    // * 256 / 24 = 128.
    const int st = (D >> 5) & 255;
    if (st >= 144 && st < 168) {
      shown = true;
      v = ((st - 144) * 256) / 24;
    } else if (st >= 168 && st < 217) {
      shown = true;
      v = 255;
    } else if (st >= 217 && st <= 239) {
      shown = true;
      v = ((240 - st) * 256) / 24;
    }
  }
  if (v > 255) v = 255;
  // The multiplication copies the level into all four bytes, so 128 becomes 0x80808080.
  StarField_SetLevel(shown, static_cast<uint32_t>(v) * 0x01010101u);
}

// The shading phase: fixed for a fixed hour, else moved on by the days since the last frame.
void AdvanceShadingPhase(int mode, int32_t D) {
  if (mode == 1 || mode == 2 || mode == 3) {
    static const int32_t kFixed[3][2] = {{7, 512}, {1, 2048}, {5, 768}};
    g_DayCycle.shadingPhase = kFixed[mode - 1][0];
    g_DayCycle.phaseTimeLeft = kFixed[mode - 1][1];
  } else {
    // Negative while the days move on, so adding it uses up the time left. lastDrawnDay is only
    // read here; it must be set to the drawn day after each frame, or the same days count again.
    const int32_t step = g_DayCycle.lastDrawnDay - D;
    g_DayCycle.phaseTimeLeft += mode == 4 ? 8 * step : step;
    // A long step can pass several phases. With 100 left in phase 0, a step of -700 gives -600,
    // and phase 1 adds its 3072 to leave 2472.
    while (g_DayCycle.phaseTimeLeft < 0) {
      g_DayCycle.shadingPhase = (g_DayCycle.shadingPhase + 1) & 7;
      g_DayCycle.phaseTimeLeft +=
          static_cast<int32_t>(g_ShadingTable[g_DayCycle.shadingPhase].length);
    }
  }
}

// Daylight colours along the phase.
void BlendDaylight() {
  const ShadingRow& cur = g_ShadingTable[g_DayCycle.shadingPhase & 7];
  const ShadingRow& nxt = g_ShadingTable[(g_DayCycle.shadingPhase + 1) & 7];
  // The time left scaled to 0-255: 256 of 512 units gives 127. The fixed hours pass through here
  // too, so phase 7 with 512 of 768 left stays at 170.
  const int u = static_cast<int>((static_cast<uint32_t>(g_DayCycle.phaseTimeLeft) * 255u) /
                                 (cur.length ? cur.length : 1u));
  // The shading column for each daylight word, in the order of the fields of DaylightColours. The
  // loop writes them as one run from sunGlow, so a change to that order must be made here too.
  static const int kColumns[8] = {0, 3, 4, 2, 8, 5, 6, 7};
  uint32_t* words = &g_Daylight.sunGlow;
  for (int w = 0; w < 8; ++w) {
    words[w] = BlendPhase(cur.colours[kColumns[w]], nxt.colours[kColumns[w]], u);
  }
  // The built-in ambient column has alpha 0, so the light is made opaque here.
  g_Daylight.ambient |= 0xFF000000u;
}

// Shadow base alpha follows the day counter in every mode.
void SetShadowBaseAlpha(int32_t D) {
  const int td = D & 8191;
  // Rises over the first 512 counts, holds at 255, falls to 0 by 4095 and stays there for the rest
  // of the 8192: 256 gives 128, and 3840 gives 127.
  g_DayCycle.shadowBaseAlpha = static_cast<uint8_t>(td < 512    ? td >> 1
                                                    : td < 3584 ? 255
                                                    : td < 4096 ? (4095 - td) >> 1
                                                                : 0);
}

void TintEffects() {
  const uint32_t tint = g_Daylight.effectTint;
  // Works from the base colours, not the table's last result, so the tint does not build up from
  // frame to frame.
  for (int i = 0; i < 19; ++i) {
    g_EffectColorTable[i].r =
        static_cast<uint8_t>((kEffectBaseColours[i].r * ((tint >> 16) & 0xFF)) >> 8);
    g_EffectColorTable[i].g =
        static_cast<uint8_t>((kEffectBaseColours[i].g * ((tint >> 8) & 0xFF)) >> 8);
    g_EffectColorTable[i].b = static_cast<uint8_t>((kEffectBaseColours[i].b * (tint & 0xFF)) >> 8);
  }
}

// The ground around a castle that was just hit lights up.
void LightHitCastleGround() {
  for (const PlayerRecord& p : g_Players) {
    const int n = p.castleHit;
    if (n == 0) continue;
    // Hit counts 1, 2, 3 and 4 give strengths 0, 40, 80 and 120, and 5 starts again at 0.
    const int k = ((n - 1) & 3) * 40;
    // The shift halves the sum to the box's middle and divides by 1024: edges 2048 and 6144 give
    // 4, so the patch starts at row 63.
    const int row0 = ((p.boxZMin + p.boxZMax) >> 11) + 59;
    const int col0 = ((p.boxXMin + p.boxXMax) >> 11) + 59;
    for (int j = 0; j < 144; ++j) {
      const int row = row0 + j / 12;
      const int col = col0 + j % 12;
      // The 12 x 12 patch may hang over the terrain's edge; those vertices are skipped, as they
      // would index a wrong row or leave the array.
      if (row < 0 || row >= kTerrainSide || col < 0 || col >= kTerrainSide) continue;
      // A map value of 128 at strength 80 adds 40 to each colour channel.
      const int add = (g_PlateauLightMap[j] * k) >> 8;
      uint32_t& c = g_TerrainColorMap[row * kTerrainSide + col];
      uint32_t out = c & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int ch = static_cast<int>((c >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ch + add < 255 ? ch + add : 255) << shift;
      }
      c = out;
    }
  }
}

}  // namespace

int DayCycle_Update() {
  const int mode = Level_Current().timeOfDay;
  const int32_t D = static_cast<int32_t>(g_Sim.dayCounter);
  const LightMapStep m = LightMapStepOf(mode, D);
  BlendTerrainColours(g_LevelTerrain, m);
  BlendSkyColours(g_LevelTerrain, m);
  SetStars(mode, D);
  AdvanceShadingPhase(mode, D);
  BlendDaylight();
  SetShadowBaseAlpha(D);
  TintEffects();
  // Must follow BlendTerrainColours, which overwrites the whole map; that rebuild also keeps the
  // glow from piling up over the frames.
  LightHitCastleGround();
  return 0;
}

}  // namespace world
