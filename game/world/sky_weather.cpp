/*
 * Draws the sun sprite, its glow and lens flare, and the rain and snow, and keeps the textures and
 * tables they need. SkyWeather_Start must run before the first frame, since it fills the sine
 * table, loads the textures and sizes both fields. In a frame, SkyWeather_DrawSunSprite comes
 * first: it leaves the dimmed glow colour in g_preparedGlow, which SkyWeather_DrawGlowAndWeather
 * then draws. That second step turns the simulation's wind and weather levels into field settings
 * through SetWind, and only then draws the fields. The global sky glow object is shared by both
 * steps, so each sets the fields it relies on and lends it a projector on the stack for the length
 * of the call.
 */
#include "game/world/sky_weather.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/game_clock.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"
#include "game/world/day_cycle.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

TextureHandle g_SkyWeatherTextures[kSkyTextureCount];
// One turn is 4096 entries. The further 1024, a quarter turn, let a cosine be read at angle + 1024
// without wrapping: the last index used is 4095 + 1024 = 5119.
int16_t g_GlowSineTable[kGlowSineEntries];
CSkyGlow g_SkyGlow;
CRainField g_RainField;
CSnowField g_SnowField;

// Each row is position, size in pixels, texture id, then alpha, red, green and blue. The position
// runs along the line from the light through the screen centre: 0 is the light, 0.5 the centre, 1
// the point mirrored across it.
const LensFlareRow kLensFlareTable[14] = {
    {0.1f, 80, 203, 40, 170, 0, 0},    {0.2f, 30, 201, 60, 0, 0, 136},
    {0.22f, 60, 201, 80, 0, 0, 187},   {0.24f, 40, 201, 60, 0, 0, 170},
    {0.4f, 30, 201, 100, 79, 51, 6},   {0.5f, 15, 204, 100, 255, 255, 255},
    {0.6f, 20, 204, 100, 0, 0, 255},   {0.68f, 40, 201, 100, 79, 51, 6},
    {0.7f, 80, 201, 100, 79, 51, 6},   {0.74f, 20, 204, 255, 79, 51, 6},
    {0.82f, 50, 201, 80, 0, 136, 170}, {0.85f, 30, 204, 100, 0, 0, 170},
    {0.94f, 100, 202, 160, 34, 46, 0}, {1.0f, 150, 203, 255, 0, 0, 0}};

namespace {

const TextureHandle kBackBuffer = reinterpret_cast<TextureHandle>(-1);

struct SkyTextureRow {
  const char* name;
  int id;
  uint32_t flags;
};
// The ids here are the ones the drawing code looks up: 201 to 204 from the flare table, 206 for
// the flakes and 213 for the sun. A changed id must change there too.
const SkyTextureRow kSkyTextureRows[kSkyTextureCount] = {
    {"images/Special/ref1.tga", 201, 0x300019B},
    {"images/Special/ref2.tga", 202, 0x300019B},
    {"images/Special/ref3.tga", 203, 0x300019B},
    {"images/Special/ref4.tga", 204, 0x300019B},
    {"images/Special/flocke2.tga", 206, 0x100019B},
    {"images/Special/blitzstroke.bmp", 209, 0x300019B},
    {"images/Special/rauch.tga", 211, 0x100019B},
    {"images/Special/sonne.bmp", 213, 0x300019B}};

// The field generator: values 0-32767 from the presentation's generator, shifted in unsigned
// arithmetic so that no signed value is shifted into its sign bit.
int32_t FieldRandom(int shift) {
  // Shift 17 puts the 15 random bits in bits 17 to 31, so the results span the whole signed range.
  // Shift 18 drops the top random bit and spans the same range in steps twice as coarse.
  return static_cast<int32_t>(static_cast<uint32_t>(FxRng_Next()) << shift);
}

// Converting a float that is NaN or out of range to an integer is undefined in C++, so NaN becomes
// 0 and the rest is clamped. 2147483520 is the largest float below 2^31.
int32_t Trunc(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// Scales all four channels, alpha included, by f/256. The factor 256 leaves the colour unchanged,
// while 255 already takes a full channel from 255 to 254.
uint32_t ScaleChannels(uint32_t colour, int f) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = (colour >> (8 * k)) & 0xFFu;
    out |= ((c * static_cast<uint32_t>(f)) >> 8 & 0xFFu) << (8 * k);
  }
  return out;
}

void Normalise(float v[3]) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(l > 0.0f)) return;  // a zero direction stays zero
  for (int k = 0; k < 3; ++k) v[k] /= l;
}

// Carries the glow colour from the sun sprite step to the glow step of the same frame.
uint32_t g_preparedGlow = 0;

}  // namespace

void SkyTextures_Load() {
  for (int i = 0; i < kSkyTextureCount; ++i) {
    const SkyTextureRow& r = kSkyTextureRows[i];
    Assets_NoteName(r.name);
    g_SkyWeatherTextures[i] = prs_LoadTexture(r.name, r.id, r.flags);
  }
}

void SkyTextures_Free() {
  // The handles are cleared as they are freed, so a second call does nothing.
  for (TextureHandle& t : g_SkyWeatherTextures) {
    if (t) prs_FreeMemoryTexture(t);
    t = nullptr;
  }
}

void GlowSineTable_Init() {
  static bool filled = false;
  if (filled) return;
  for (int i = 0; i < kGlowSineEntries; ++i) {
    // The values run from -32767 to 32767; entry 1024, a quarter turn, holds 32767. DrawGlow
    // divides the scale back out.
    g_GlowSineTable[i] = static_cast<int16_t>(
        std::sin(static_cast<double>(i) * 3.14159265358979 / 2048.0) * 32767.0);
  }
  filled = true;
}

void CSkyGlow::DrawSprite(float x, float y, float z, int textureId, uint32_t colour) {
  if (!projector) return;
  float p[3] = {x - projector->position[0], y - projector->position[1], z - projector->position[2]};
  projector->RotatePoint(&p[0], &p[1], &p[2]);
  DrawSpriteInCamera(p, textureId, colour);
}

// p is already in camera space, with p[2] as the depth. Points nearer than 0.1 or behind the
// camera are dropped before the division by depth.
void CSkyGlow::DrawSpriteInCamera(const float p[3], int textureId, uint32_t colour) {
  if (p[2] <= 0.1f) return;
  // EdgeFade and DrawFlare work from this stored projection, so it has to be refreshed before
  // either is called.
  prs_GetProjectionData(&projection);
  const float sx = projection.zoomX * p[0] / p[2];
  const float sy = projection.zoomY * p[1] / p[2];
  const int ix = Trunc(projection.originX + sx);
  const int iy = Trunc(projection.originY + sy);
  const int f = EdgeFade(sx, sy);
  if (flags & 1) {
    spriteColour = ScaleChannels(colour, f);
    DrawTexturedSprite(textureId, static_cast<float>(ix), static_cast<float>(iy), p[2] + depthBias,
                       size);
  }
  if (flags & 2) DrawFlare(ix, iy, sx, sy, f);
}

// Takes an offset from the screen centre, and takes the screen as twice the projection's origin
// wide and high. Flag 4 wins over flag 8; with neither set the result is 256, full strength.
int CSkyGlow::EdgeFade(float dx, float dy) const {
  const int x = Trunc(dx + projection.originX), y = Trunc(dy + projection.originY);
  const int w = 2 * Trunc(projection.originX), h = 2 * Trunc(projection.originY);
  if (flags & 4) {
    const int m = std::max(0, std::min(std::min(x, y), std::min(w - x, h - y)));
    // A linear ramp over the border: with an edgeWidth of 100, a point 25 pixels inside the
    // nearest edge gives 64, and one 100 or more inside gives 256. Points off the screen were
    // clamped to 0.
    if (m < edgeWidth && edgeWidth > 0) return (m * 256 / edgeWidth) & 0xFF;
    return 256;
  }
  if (flags & 8) {
    if (fadeDistance <= 0) return 0;
    const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    const double left = std::max(0.0, static_cast<double>(fadeDistance) - std::trunc(d2));
    // Falls with the squared distance, so 160000 reaches zero at 400 pixels from the centre. At
    // 200 pixels it gives 120000 * 255 / 160000, cut to 191.
    return static_cast<int>(left * 255.0 / fadeDistance);
  }
  return 256;
}

void CSkyGlow::DrawFlare(int ix, int iy, float dx, float dy, int f) {
  for (const LensFlareRow& r : kLensFlareTable) {
    // With the centre at 320 and the light at 420, dx is 100: a row at 0.5 lands on 320 and a row
    // at 1.0 on 220.
    const float x = static_cast<float>(Trunc(static_cast<float>(ix) + r.t * (-2.0f * dx)));
    const float y = static_cast<float>(Trunc(static_cast<float>(iy) + r.t * (-2.0f * dy)));
    const uint32_t uf = static_cast<uint32_t>(f);
    spriteColour = ((r.a * uf) >> 8 & 0xFFu) << 24 | ((r.r * uf) >> 8 & 0xFFu) << 16 |
                   ((r.g * uf) >> 8 & 0xFFu) << 8 | ((r.b * uf) >> 8 & 0xFFu);
    DrawTexturedSprite(r.texture, x, y, flareDepth, static_cast<float>(r.size));
  }
}

void CSkyGlow::DrawTexturedSprite(int textureId, float x, float y, float depth, float s) {
  TextureHandle t = prs_GetTexture(textureId);
  if (!t) return;
  prs_SetRenderSource(t);
  quad.x = x;
  quad.y = y;
  quad.z = depth;
  quad.halfWidth = quad.halfHeight = s * 0.5f;
  quad.colour = spriteColour;
  quad.Draw();
  // Flag 32 adds a second, flat streak, three times as wide and a fifth as high, at half the
  // colour. The mask clears the bit that the shift carries from each channel into the one below
  // it.
  if (flags & 32) {
    quad.colour = (spriteColour >> 1) & 0x7F7F7F7Fu;
    quad.halfWidth *= 3.0f;
    quad.halfHeight *= 0.2f;
    quad.Draw();
  }
}

// Draws a fan of 32 triangles around the projected point, coloured at the centre and zero at the
// rim. The early returns come before any renderer state is changed, so they have nothing to
// restore.
void CSkyGlow::DrawGlow(float x, float y, float z, uint32_t colour) {
  if (!projector) return;
  float sx = x, sy = y, depth = z;
  if (!projector->ProjectPoint(&sx, &sy, &depth)) return;
  projection = projector->projection;
  const TextureHandle previousSource = prs_SetRenderSource(nullptr);
  const int previousBlend = prs_SetBlendMode(3);
  // Half the size is the radius; the 32768 cancels the scale of the sine table. Without flag 16 a
  // size of 100 gives a rim about 50 pixels out; with it the size is also multiplied by the
  // projector's inverseDepth.
  const float rf = size * ((flags & 16) ? projector->inverseDepth : 1.0f) * 0.5f / 32768.0f;
  const float d = std::max(1.0f, depth + depthBias);
  const float dx = sx - projection.originX, dy = sy - projection.originY;
  int intensity = 255;
  // Here flag 4 means distance from the screen centre, unlike in EdgeFade: full up to 200 pixels,
  // then down to 0 at 500. At 350 pixels the intensity is 255 - 127 = 128.
  if (flags & 4) {
    const float ex = static_cast<float>(Trunc(sx) - Trunc(projection.originX));
    const float ey = static_cast<float>(Trunc(sy) - Trunc(projection.originY));
    const float dist = std::sqrt(ex * ex + ey * ey);
    if (dist > 500.0f) intensity = 0;
    else if (dist > 200.0f) intensity = 255 - Trunc((dist - 200.0f) * 255.0f * 0.0033333334f);
  } else if (flags & 8) {
    const double d2 = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    intensity =
        fadeDistance > 0
            ? static_cast<int>(std::max(0.0, fadeDistance - std::trunc(d2)) * 255.0 / fadeDistance)
            : 0;
  }
  const uint32_t centre = ScaleChannels(colour, intensity);
  for (int k = 0; k < 32; ++k) {
    PolyVertexCOL v[3] = {};
    v[0] = {sx, sy, d, centre};
    // The rim's last angle is a full turn: read as angle 0, inside the table.
    const int a0 = (128 * k) & 4095, a1 = (128 * (k + 1)) & 4095;
    v[1] = {sx + g_GlowSineTable[a0] * rf, sy + g_GlowSineTable[a0 + 1024] * rf, d, 0};
    v[2] = {sx + g_GlowSineTable[a1] * rf, sy + g_GlowSineTable[a1 + 1024] * rf, d, 0};
    prs_2dPoly_COL(v, 3);
  }
  // The flare takes its own fade from EdgeFade, not the glow's intensity. It is drawn before the
  // restore below because it uses the same blend mode and changes the render source.
  if (flags & 2) DrawFlare(Trunc(sx), Trunc(sy), dx, dy, EdgeFade(dx, dy));
  prs_SetBlendMode(previousBlend & 0xFF);
  prs_SetRenderSource(previousSource);
}

CRainField::~CRainField() { delete[] positions; }

// Can be called again, as the old positions are freed first. The count must be set before SetWind,
// which derives activeCount from it. Each call takes 2 * count + 6 values from the effects'
// stream, so another count shifts whatever is drawn from that stream later.
void CRainField::Init(int n) {
  delete[] positions;
  count = n > 0 ? n : 0;
  positions = new int32_t[static_cast<size_t>(count) * 2];
  for (int i = 0; i < 2 * count; ++i) positions[i] = FieldRandom(18);
  phase = 0.0f;
  SetWind(1.0f, 1.0f, 1.0f, 25.0f, 255);
  SetColours(0, 0xFF101E20u);
  ShuffleFrom(FxRng_Next);
}

void CRainField::SetWind(float dx, float dy, float dz, float s, int l) {
  level = l;
  // Level 255 shows 99 of 100 streaks, 128 shows 50, and levels 1 and 2 round down to none. The
  // minimum guards against levels above 256.
  activeCount = std::min(count, (count * l) >> 8);
  direction[0] = dx;
  direction[1] = dy;
  direction[2] = dz;
  Normalise(direction);
  speed = s;
}

void CRainField::SetColours(uint32_t a, uint32_t b) {
  colourA = a;
  colourB = b;
}

// The streaks change with the frames' time: a peer drawing more frames than another leaves the
// effects' stream alike.
void CRainField::Shuffle() { ShuffleFrom(FxRng_NextPerFrame); }

void CRainField::ShuffleFrom(int32_t (*next)()) {
  scrollU = static_cast<int32_t>(static_cast<uint32_t>(next()) << 18);
  scrollV = static_cast<int32_t>(static_cast<uint32_t>(next()) << 18);
  // Maps 0-32767 to lengths from 0.1 to 1.0. The two scroll values move all streaks together, so
  // their pattern is kept and only its place and the lengths change.
  for (float& l : lengths) l = static_cast<float>(next()) * 2.7466658e-05f + 0.1f;
  ++shuffles;
}

// A count of 0 still advances the phase and may shuffle; only a negative count, as before Init,
// returns early. Source, colour, blend mode and culling are put back at the end, but the Z
// settings are not, so whatever draws next must set its own.
void CRainField::Draw(CProjector* projector, float seconds) {
  if (activeCount < 0 || !projector || !positions) return;
  const TextureHandle previousSource = prs_SetRenderSource(nullptr);
  const uint32_t previousColour = prs_SetConstantColor(0xFFFFFFFFu);
  const int previousBlend = prs_SetBlendMode(3);
  prs_SetZWrite(0);
  prs_SetZBufferMode(1);
  const int previousCulling = prs_EnableBackfaceCulling(0);
  const float before = std::floor(phase);
  phase += seconds * speed;
  // The streaks stand still until the phase crosses a whole number, which at speed 25 is about 25
  // times a second. A long frame that crosses several still shuffles once.
  if (std::floor(phase) != before) Shuffle();
  const ProjectionData& pd = projector->projection;
  const float inv = pd.zoomX != 0.0f ? 1.0f / pd.zoomX : 0.0f;
  const float invY = pd.zoomY != 0.0f ? 10.0f / pd.zoomY : 0.0f;
  float v[4][3];
  // Four half-streak vectors in camera space, one for each length, shared out by the low two bits
  // of the streak's index. This keeps the rotation out of the loop over the streaks.
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) v[k][a] = direction[a] * (inv * 2000.0f * lengths[k]);
    projector->RotatePoint(&v[k][0], &v[k][1], &v[k][2]);
  }
  for (int i = 0; i < activeCount; ++i) {
    // Added as unsigned so that the sum wraps: a streak pushed past one side comes back in at the
    // other.
    const int32_t u = static_cast<int32_t>(static_cast<uint32_t>(scrollU) +
                                           static_cast<uint32_t>(positions[2 * i]));
    const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(scrollV) +
                                           static_cast<uint32_t>(positions[2 * i + 1]));
    // The factors map the 32-bit range to 320 pixels either side of the centre and 240 above and
    // below it, for a streak whose middle is at depth 10.
    const float x = static_cast<float>(u) * -1.4901161e-06f * inv;
    const float y = static_cast<float>(w) * -1.1175871e-07f * invY;
    const float* s = v[i & 3];
    // A thin triangle: two corners at the streak's ends and a third beside the first, 20 * inv
    // away, which is about 2 pixels at depth 10.
    PolyVertexCOL t[3] = {{x - s[0], y - s[1], 10.0f - s[2], colourB},
                          {x + s[0], y + s[1], 10.0f + s[2], colourB},
                          {x - s[0] + 20.0f * inv, y - s[1], 10.0f - s[2], colourA}};
    prs_3dPoly_COL(t, 3);
  }
  prs_EnableBackfaceCulling(previousCulling & 0xFF);
  prs_SetBlendMode(previousBlend & 0xFF);
  prs_SetConstantColor(previousColour);
  prs_SetRenderSource(previousSource);
}

CSnowField::~CSnowField() { Free(); }

void CSnowField::Init(int n) {
  Free();
  count = n > 0 ? n : 0;
  flakes = new Flake[static_cast<size_t>(count)];
  for (int i = 0; i < count; ++i) {
    flakes[i].x = FieldRandom(17);
    flakes[i].y = FieldRandom(17);
    flakes[i].z = FieldRandom(17);
    flakes[i].unused = 0;
  }
  // Gives four speed factors from 0.5 to 1.0, shared out by flake index in Drift.
  for (float& s : speeds) s = static_cast<float>(FxRng_Next()) * 1.5259255e-05f + 0.5f;
  // Each row is waves per table and strength. The wave counts are whole, so a table joins up with
  // itself when its index wraps. Five rows are needed because a flake takes row n & 3 for x and
  // the next row for z.
  static const float kRows[5][2] = {{1, 0.9f}, {2, 0.7f}, {3, 0.4f}, {4, 0.2f}, {1, 0.2f}};
  for (int r = 0; r < 5; ++r) {
    for (int t = 0; t < 256; ++t) {
      sway[r][t] =
          std::sin(static_cast<float>(t) * kRows[r][0] * 6.2831853f / 256.0f) * kRows[r][1] * 0.5f;
    }
  }
  SetWind(1.0f, 1.0f, 1.0f, 5.0f, 10);
}

void CSnowField::Free() {
  delete[] flakes;
  flakes = nullptr;
  count = activeCount = 0;
}

void CSnowField::SetWind(float dx, float dy, float dz, float s, int l) {
  velocity[0] = dx;
  velocity[1] = dy;
  velocity[2] = dz;
  Normalise(velocity);
  for (float& v : velocity) v *= s;
  activeCount = std::min(count, (count * l) >> 8);
}

// A cell of 12 units is the full 32-bit range. The step is worked out at 2^24 to a cell and then
// shifted by 8, which drops whole cells: a quarter cell, 3 units, becomes 0x40000000. Flakes
// beyond activeCount drift as well.
void CSnowField::Drift(float seconds) {
  uint32_t steps[4][3];
  for (int k = 0; k < 4; ++k) {
    for (int a = 0; a < 3; ++a) {
      const float step = velocity[a] * speeds[k] * (256.0f / 12.0f) * seconds * 65536.0f;
      steps[k][a] = static_cast<uint32_t>(Trunc(step)) << 8;
    }
  }
  for (int n = 0; n < count; ++n) {
    Flake& f = flakes[n];
    const uint32_t* s = steps[n & 3];
    // The velocity is subtracted, so a wind with y = -1 makes y grow. Positive y is below the
    // ground, so the flakes fall.
    f.x = static_cast<int32_t>(static_cast<uint32_t>(f.x) - s[0]);
    f.y = static_cast<int32_t>(static_cast<uint32_t>(f.y) - s[1]);
    f.z = static_cast<int32_t>(static_cast<uint32_t>(f.z) - s[2]);
  }
}

// One set of flakes is repeated in the 7 * 7 * 7 cells around the camera, so the cost grows with
// activeCount times the visible cells.
void CSnowField::Draw(CProjector* projector, float seconds) {
  drawn = 0;
  if (activeCount <= 0 || !projector || !flakes) return;
  Drift(seconds);
  const TextureHandle previousSource = prs_SetRenderSource(prs_GetTexture(206));
  const int previousBlend = prs_SetBlendMode(1);
  const EffectColour c = g_EffectColorTable[0];
  const uint32_t previousColour = prs_SetConstantColor(
      0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
  prs_SetZWrite(0);
  prs_SetZBufferMode(0);
  const ProjectionData& pd = projector->projection;
  // The size shrinks to zero at depth 36, three cells away, which is why the grid reaches three
  // cells each way. At depth 18 it is 8 - 4 = 4, and the added 1 below makes 5.
  const float f = 8.0f / (6.0f * 6.0f);
  const int maxX = Trunc(pd.originX) * 2 + 8, maxY = Trunc(pd.originY) * 2 + 8;
  frustum.Setup(*projector);
  // Half the diagonal of a 12-unit cell, about 10.4. Flakes lie within 6 units of the cell's
  // centre on each axis before the sway is added.
  const float radius = std::sqrt(6.0f * 6.0f * 3.0f);
  const int32_t cell[3] = {Trunc(projector->position[0]) / 12, Trunc(projector->position[1]) / 12,
                           Trunc(projector->position[2]) / 12};
  CFlakeTriangle flake;
  for (int i = -3; i <= 3; ++i) {
    for (int j = -3; j <= 3; ++j) {
      for (int k = -3; k <= 3; ++k) {
        const float o[3] = {static_cast<float>((cell[0] + k) * 12),
                            static_cast<float>((cell[1] + j) * 12),
                            static_cast<float>((cell[2] + i) * 12)};
        if (!frustum.IsSphereVisible(o[0], o[1], o[2], radius)) continue;
        for (int n = 0; n < activeCount; ++n) {
          const Flake& fl = flakes[n];
          float p[3] = {static_cast<float>(fl.x) * 12.0f * 2.3283064e-10f + o[0],
                        static_cast<float>(fl.y) * 12.0f * 2.3283064e-10f + o[1],
                        static_cast<float>(fl.z) * 12.0f * 2.3283064e-10f + o[2]};
          // The top byte of y picks the sway, so a flake goes through the whole table once while
          // falling one cell and does not jump when it wraps into the next.
          const uint32_t s = static_cast<uint32_t>(fl.y) >> 24;
          p[0] += sway[n & 3][s];
          p[2] += sway[(n & 3) + 1][s];
          if (p[1] > 0.0f) continue;  // below the ground plane
          for (int a = 0; a < 3; ++a) p[a] -= projector->position[a];
          projector->RotatePoint(&p[0], &p[1], &p[2]);
          if (p[2] < 0.1f) continue;
          float size = 8.0f - p[2] * f;
          if (size <= 0.0f) continue;
          size += 1.0f;
          const float sx = pd.zoomX * p[0] / p[2] + pd.originX;
          const float sy = pd.zoomY * p[1] / p[2] + pd.originY;
          const int ix = Trunc(sx), iy = Trunc(sy);
          if (ix < -8 || ix > maxX || iy < -8 || iy > maxY) continue;
          flake.x = sx;
          flake.y = sy;
          flake.z = p[2];
          flake.halfSize = size;
          flake.Draw();
          ++drawn;
        }
      }
    }
  }
  prs_SetConstantColor(previousColour);
  prs_SetBlendMode(previousBlend & 0xFF);
  prs_SetRenderSource(previousSource);
}

void SkyWeather_Start() {
  GlowSineTable_Init();
  SkyTextures_Load();
  g_RainField.Init(100);
  g_SnowField.Init(25);
}

// The rain positions are not freed here; they stay until the field's destructor or its next Init.
void SkyWeather_Stop() {
  g_SnowField.Free();
  SkyTextures_Free();
}

int Sky_SunOcclusion() {
  int v = g_World.effectLevels[0];  // rain
  // Starts at 2 because index 1 is the snow level: snowfall alone does not dim the sun.
  for (int i = 2; i < 6; ++i) v = std::max(v, static_cast<int>(g_World.effectLevels[i]));
  return v;
}

uint32_t Sky_DimmedGlow(uint32_t glow, int occlusion) {
  // Returned unchanged because the scaling below would turn 255 into 254 even at 0. An occlusion
  // of 128 takes a full channel to 126.
  if (occlusion <= 0) return glow;
  if (occlusion >= 255) return 0;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (glow >> shift) & 0xFFu;
    out |= ((c * static_cast<uint32_t>(255 - occlusion)) >> 8) << shift;
  }
  return out;
}

void SkyWeather_DrawSunSprite() {
  ObjectHandle stars = g_SceneRoots.starField;
  if (!stars) return;
  CProjector local;
  local.Setup(stars);
  g_preparedGlow = Sky_DimmedGlow(g_Daylight.sunGlow, Sky_SunOcclusion());
  CSkyGlow& g = g_SkyGlow;
  g.projector = &local;
  g.depthBias = 0.0f;
  g.fadeDistance = 160000;
  g.edgeWidth = 100;
  g.size = 60.0f;
  // Bit 1 draws the sprite. With neither fade flag set, EdgeFade gives full strength, so the
  // sprite is not dimmed near the edges.
  g.flags = 0x11;
  prs_SetRenderDest(kBackBuffer);
  prs_SetZWrite(0);
  prs_SetZBufferMode(0);
  g.DrawSprite(-1500.0f, 0.0f, 0.0f, 213, g_Daylight.sunSprite);
  // The projector lives on this function's stack, so the global must not keep its address.
  g.projector = nullptr;
}

// The rules' six weather levels: rain, snow and the four fog levels.
WeatherView Weather_Read(int nearestPlayer) {
  WeatherView w;
  w.rainLevel = g_World.effectLevels[0];
  w.snowLevel = g_World.effectLevels[1];
  // A player index out of range leaves the counter at 0, which lets no spell snow through.
  if (nearestPlayer >= 0 && nearestPlayer < kPlayers)
    w.snowCounter = g_Spells.iceCount[nearestPlayer];
  return w;
}

// Points into the live world state, not a copy, so the levels change with the simulation.
const uint8_t* Weather_FogLevels() { return &g_World.effectLevels[2]; }

void SkyWeather_DrawGlowAndWeather(int nearestPlayer, float nearestDistance) {
  const WeatherView levels = Weather_Read(nearestPlayer);
  // The wind row changes every 32 ticks and the table repeats after 256 rows, or 8192 ticks.
  const uint32_t g = g_Sim.tick >> 5;
  const float wx = static_cast<float>(g_BaseWindX + g_WindTable[g & 0xFF].x);
  const float wz = static_cast<float>(g_BaseWindZ + g_WindTable[g & 0xFF].z);
  float t = 0.0f;
  if (levels.snowCounter > 0) t = std::min(255.0f, 35520.0f / (nearestDistance + 16.0f));
  // Snow weakens with the square of the castle's distance. At distance 280, t is 35520 / 296 =
  // 120, and with level 255 the result is 56 - 10 = 46. The subtracted 10 cuts off faint, distant
  // snow.
  int snow = static_cast<int>(std::trunc(t * t)) * levels.snowLevel / 65535 - 10;
  if (snow < 0) snow = 0;
  const int map = Level_Current().map;
  // These maps have snow without any spell: 60 keeps 5 of the 25 flakes in each cell.
  if (map >= 14 && map <= 19 && snow < 60) snow = 60;
  // Both fields fall at y = -1 before normalising, and the snow leans six times as far as the rain
  // for the same wind.
  g_RainField.SetWind(-wx * 0.005f, -1.0f, -wz * 0.005f, 25.0f, levels.rainLevel);
  g_SnowField.SetWind(-wx * 0.03f, -1.0f, -wz * 0.03f, std::sqrt(wx * wx + wz * wz) * 0.01f + 2.5f,
                      snow);
  ObjectHandle stars = g_SceneRoots.starField;
  ObjectHandle main = g_SceneRoots.mainWorld;
  CProjector sun;
  bool sunShown = false;
  if (stars) {
    sun.Setup(stars);
    float x = -1500.0f, y = 0.0f, z = 0.0f;
    sunShown = sun.ProjectPoint(&x, &y, &z) != 0;
  }
  // Relies on the SetWind calls above, which set both counts for this frame.
  const bool weather = g_RainField.activeCount > 0 || g_SnowField.activeCount > 0;
  // A frame with no sun in view and no weather opens no block of its own.
  if (!sunShown && !(weather && main)) return;
  // Paired with prs_Finish3D at the end, so an early return must stay above this line.
  prs_Begin3D();
  if (sunShown) {
    sun.Setup(stars);
    CSkyGlow& glow = g_SkyGlow;
    glow.projector = &sun;
    glow.flags = Sky_SunOcclusion() > 0 ? 0x15 : 0x17;  // weather over the sun: no lens flare
    prs_SetRenderDest(kBackBuffer);
    prs_SetZWrite(0);
    prs_SetZBufferMode(1);
    glow.fadeDistance = 160000;
    glow.edgeWidth = 100;
    glow.size = 1000000.0f;
    glow.depthBias = 0.0f;
    glow.DrawGlow(-1500.0f, 0.0f, 0.0f, g_preparedGlow);
    glow.projector = nullptr;
  }
  if (main) {
    CProjector p;
    g_RainField.SetColours(0, 0x46282D32u);
    p.Setup(main);
    g_RainField.Draw(&p, g_Clock.frameSeconds);
    p.Setup(main);
    g_SnowField.Draw(&p, g_Clock.frameSeconds);
  }
  prs_Finish3D();
}

}  // namespace world
