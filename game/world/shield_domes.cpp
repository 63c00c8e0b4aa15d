/*
 * Draws two textured layers on a dome around the castle of each player whose magic shield is
 * active. Shield_DrawDomes sets the render state, takes centre and band count from the player
 * record and scroll and alpha from the animation clock, then has DrawBand draw every band in one
 * winding and again in the other. DrawBand gets its corners from Shield_DomePoint. Nothing is kept
 * between frames.
 */
#include "game/world/shield_domes.h"

#include <algorithm>
#include <cmath>

#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/world/castle_nodes.h"
#include "game/world/level_assets.h"
#include "renderer/include/prismara.h"

namespace world {

namespace {

constexpr float kStep = 0.19634955f;  // pi / 16
constexpr float kRadius = 117.2f;
constexpr int kPoints = 32;

struct Layer {
  TextureHandle texture;
  uint32_t alpha;
  float su, sv;
};

void DrawBand(const float centre[3], int band, const Layer& layer, bool reversed) {
  for (int j = 1; j <= kPoints; ++j) {
    float lo0[3], up0[3], lo1[3], up1[3];
    // Band b lies between rings b - 2 and b - 1, so band 0 starts 22.5 degrees below the centre
    // and band 9 ends at ring 8, the top. The modulo makes the last quad end on point 0 and closes
    // the circle.
    Shield_DomePoint(centre, band - 2, j - 1, lo0);
    Shield_DomePoint(centre, band - 1, j - 1, up0);
    Shield_DomePoint(centre, band - 2, j % kPoints, lo1);
    Shield_DomePoint(centre, band - 1, j % kPoints, up1);
    // Each quad covers half the texture in both directions, alternating halves by parity. The even
    // number of points lets the pattern meet at the seam.
    const float u0 = layer.su + 0.5f * static_cast<float>((j - 1) & 1);
    const float u1 = u0 + 0.5f;
    const float vLo = layer.sv + 0.5f * static_cast<float>(band & 1);
    const float vUp = vLo + 0.5f;
    const uint32_t c = (layer.alpha << 24) | 0xFFFFFFu;
    const PolyVertexCOLUV a = {lo0[0], lo0[1], lo0[2], c, u0, vLo};
    const PolyVertexCOLUV b = {up0[0], up0[1], up0[2], c, u0, vUp};
    const PolyVertexCOLUV d = {up1[0], up1[1], up1[2], c, u1, vUp};
    const PolyVertexCOLUV e = {lo1[0], lo1[1], lo1[2], c, u1, vLo};
    if (!reversed) {
      const PolyVertexCOLUV t1[3] = {a, b, d};
      const PolyVertexCOLUV t2[3] = {a, d, e};
      prs_3dPoly_COLUV(t1, 3);
      prs_3dPoly_COLUV(t2, 3);
    } else {
      const PolyVertexCOLUV t1[3] = {d, b, a};
      const PolyVertexCOLUV t2[3] = {e, d, a};
      prs_3dPoly_COLUV(t1, 3);
      prs_3dPoly_COLUV(t2, 3);
    }
  }
}

}  // namespace

void Shield_DomePoint(const float centre[3], int ring, int k, float out[3]) {
  const float phi = static_cast<float>(ring) * kStep;
  const float theta = static_cast<float>(k) * kStep;
  out[0] = centre[0] + std::sin(theta) * kRadius * std::cos(phi);
  out[1] = centre[1] - kRadius * std::sin(phi);
  out[2] = centre[2] + std::cos(theta) * kRadius * std::cos(phi);
}

// More than 10 bands would pass ring 8 and fold down the far side.
int Shield_BandCount(int strength) { return std::clamp(strength, 0, 10); }

// Layer 1 pulses once per clock unit and layer 2 twice. At clock 0.25 they read table entries 1024
// and 512. The result must fit in 8 bits, because DrawBand shifts it into the top byte.
int Shield_LayerAlpha(int layer, float clock) {
  const int scale = layer == 1 ? 256 : 128;
  const int i = static_cast<int>(std::trunc(clock * static_cast<float>(scale))) & 255;
  return (layer == 1 ? 48 : 100) + (g_SineTable[(16 * i) & 0xFFF] >> 7);
}

void Shield_DrawDomes(ObjectHandle camera) {
  prs_SetZBufferMode(0);
  prs_SetZWrite(0);
  prs_SetBlendMode(1);
  prs_Begin3D();
  prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
  if (camera) prs_3dTrans_FromObject(camera);
  const float clock = g_AnimClock;
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    if (r.magicShield == 0) continue;
    // The midpoint is taken in integers and then scaled to renderer units: edges 1000 and 2001
    // give 1500, which becomes 29.296875.
    const float centre[3] = {static_cast<float>((r.boxXMin + r.boxXMax) >> 1) * 0.01953125f,
                             static_cast<float>(r.baseHeight) * 0.01953125f,
                             static_cast<float>((r.boxZMin + r.boxZMax) >> 1) * 0.01953125f};
    const int bands = Shield_BandCount(r.spellEffectByte);
    // The lowest bit picks the texture pair: an odd value uses textures 0 and 1, an even non-zero
    // one 2 and 3.
    const bool first = (r.magicShield & 1) != 0;
    const TextureHandle* t = g_LevelHandles.shields;
    const Layer layers[2] = {
        {first ? t[0] : t[2], static_cast<uint32_t>(Shield_LayerAlpha(1, clock)), 1.5f * clock,
         0.2f * clock},
        {first ? t[1] : t[3], static_cast<uint32_t>(Shield_LayerAlpha(2, clock)), -1.15f * clock,
         0.33f * clock}};
    for (const Layer& layer : layers) {
      prs_SetRenderSource(layer.texture);
      for (bool reversed : {false, true}) {
        for (int b = 0; b < bands; ++b) DrawBand(centre, b, layer, reversed);
      }
    }
  }
  prs_Finish3D();
}

}  // namespace world
