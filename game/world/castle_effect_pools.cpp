/*
 * Carries out the castle models' effect requests on the billboard pools. A request is copied field
 * by field into a pool billboard and then activated. One-off billboards are not tracked
 * afterwards, while a fire-pot glow goes back to the caller as an opaque pointer that the later
 * update, kind and retire calls take. CastleEffects_Get leads here once CastleEffectPools_Install
 * has run.
 */
#include "game/world/castle_effect_pools.h"

#include "game/world/billboard_pools.h"

namespace world {

namespace {

void Fill(Billboard& b, const CastleBillboard& c) {
  b.deathTick = static_cast<int32_t>(c.deathTick);
  for (int k = 0; k < 3; ++k) {
    b.sprite.centre[k] = c.position[k];
    b.velocity[k] = c.velocity[k];
    b.acceleration[k] = c.acceleration[k];
  }
  b.sprite.textureIndex = c.texture;
  b.sprite.halfWidth = c.halfWidth;
  b.sprite.halfHeight = c.halfHeight;
  b.sprite.color = c.colour;
  b.sizeChange[0] = c.sizeChange[0];
  b.sizeChange[1] = c.sizeChange[1];
  // The per-tick colour step wraps byte-wise, so a fall of n is the byte 256 - n.
  b.colourChange[0] = b.colourChange[1] = b.colourChange[2] = 0;
  // For example -5 is stored as 251, and adding 251 to an alpha of 200 leaves 195 in the byte.
  b.colourChange[3] = static_cast<uint8_t>(c.alphaChange);
  b.kind = c.kind;
  b.trailColour = 0;
  b.windFlags = static_cast<uint32_t>(c.windFlags);
}

// A void pointer carries no type, so the cast holds only for glows that came from FirePotAlloc.
Billboard* Glow(FirePotGlow glow) { return static_cast<Billboard*>(glow); }

class PoolEffects final : public CastleEffects {
 public:
  bool HasFree() override { return g_EffectPool.freeHead != nullptr; }
  void Spawn(const CastleBillboard& c) override {
    Billboard* b = Billboard_Alloc();
    // With no billboard to be had the effect is dropped without a word to the caller.
    if (!b) return;
    Fill(*b, c);
    Billboard_Activate(b);
  }
  uint32_t EffectColour(int index) override { return EffectColour_Argb(index, 0); }
  FirePotGlow FirePotAlloc(const CastleBillboard& c) override {
    Billboard* b = FireBillboard_Alloc();
    if (!b) return nullptr;
    Fill(*b, c);
    FireBillboard_Activate(b);
    return b;
  }
  void FirePotUpdate(FirePotGlow glow, const float at[3], uint32_t deathTick,
                     uint32_t colour) override {
    Billboard* b = Glow(glow);
    if (!b) return;
    if (at) {
      for (int k = 0; k < 3; ++k) b->sprite.centre[k] = at[k];
    }
    if (deathTick) b->deathTick = static_cast<int32_t>(deathTick);
    // Only the glow's colour changes; its alpha stays.
    if (colour) b->sprite.color = (b->sprite.color & 0xFF000000u) | (colour & 0x00FFFFFFu);
  }
  int32_t FirePotKind(FirePotGlow glow) override { return glow ? Glow(glow)->kind : 0; }
  void FirePotSetKind(FirePotGlow glow, int32_t kind) override {
    if (glow) Glow(glow)->kind = kind;
  }
  void FirePotRetire(FirePotGlow glow) override {
    if (glow) FireBillboard_Retire(Glow(glow));
  }
};

PoolEffects g_PoolEffects;

}  // namespace

CastleEffects& CastleEffectPools() { return g_PoolEffects; }
void CastleEffectPools_Install() { CastleEffects_Install(&g_PoolEffects); }

}  // namespace world
