/*
 * Keeps two sets of scenery: sprites standing on the landscape and walkers in the castles.
 * LandSprites_Reset must run first, because adding a sprite relies on the node kind and texture
 * corners it leaves in every slot; sprites are then appended to a fixed array and chained into the
 * scene object's list. Later calls change them in place, raising the picture index on damage and
 * copying the terrain light. Walkers live in a separate slot table, where the low three flag bits
 * tell free from taken.
 */
#include "game/world/landscape_sprites.h"

#include <cstring>

#include "game/core/presentation_units.h"
#include "game/sim/int_math.h"
#include "game/sim/player_records.h"
#include "game/sim/world_hooks.h"
#include "game/world/billboard_pools.h"
#include "game/world/day_cycle.h"
#include "game/world/fx_random.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"

namespace world {

LandSpriteStore g_LandSprites;

namespace {

struct KindShape {
  int32_t groundOffset;
  float halfWidth, halfHeight, reseat;
};
// reseat is 0.1 minus the half height. Changing a sprite's size means changing groundOffset too,
// which sets the same kind of drop in world units when the sprite is first placed.
constexpr KindShape kKinds[3] = {{256, 2.5f, 5.0f, -4.9f},
                                 {300, 2.9296875f, 5.859375f, -5.759375f},
                                 {200, 1.953125f, 3.90625f, -3.80625f}};

// The box around a spot, in renderer units, whose sprites a crater or a hit can reach.
struct Box {
  float x0, x1, z0, z1;
};
// Widens the square outwards to whole cells of 1024. With x = 1500 and r = 600 the range 900 to
// 2100 becomes 0 to 3072; the mask rounds negative values down as well.
Box BoxAround(int32_t x, int32_t z, int32_t r) {
  return {static_cast<float>((x - r) & ~1023) * kRenderPerWorld,
          static_cast<float>(((x + r) & ~1023) + 1024) * kRenderPerWorld,
          static_cast<float>((z - r) & ~1023) * kRenderPerWorld,
          static_cast<float>(((z + r) & ~1023) + 1024) * kRenderPerWorld};
}
bool Inside(const Box& b, const LandSprite& s) {
  return s.centre[0] > b.x0 && s.centre[0] < b.x1 && s.centre[2] > b.z0 && s.centre[2] < b.z1;
}

}  // namespace

void LandSprites_Reset() {
  static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (LandSprite& s : g_LandSprites.sprites) {
    std::memset(&s, 0, sizeof s);
    s.head.kind = PRS_NODE_SPRITE;
    std::memcpy(s.uv, kCorners, sizeof kCorners);
  }
  for (const uint32_t*& c : g_LandSprites.colourSource) c = nullptr;
  g_LandSprites.count = 0;
  if (ObjectHandle o = g_SceneRoots.landSpriteObject) {
    o->flags |= PRS_OBJ_HIDDEN;
    o->nodes = nullptr;
  }
}

int LandSprites_AddAt(int32_t x, int32_t height, int32_t z, int kind) {
  LandSpriteStore& st = g_LandSprites;
  if (st.count >= kLandSprites) return -1;
  const int k = kind >= 0 && kind < 3 ? kind : 0;
  LandSprite& s = st.sprites[st.count];
  if (st.count == 0) {
    if (ObjectHandle o = g_SceneRoots.landSpriteObject) {
      o->flags &= ~PRS_OBJ_HIDDEN;
      o->nodes = &s.head;
    }
  } else {
    st.sprites[st.count - 1].head.next = &s.head;
  }
  s.head.next = nullptr;
  s.centre[0] = static_cast<float>(x) * kRenderPerWorld;
  s.centre[1] = static_cast<float>(height - kKinds[k].groundOffset) * kRenderPerWorld + 0.1f;
  s.centre[2] = static_cast<float>(z) * kRenderPerWorld;
  s.halfWidth = kKinds[k].halfWidth;
  s.halfHeight = kKinds[k].halfHeight;
  s.color = 0xFFFFFFFFu;
  s.textureIndex = k;
  // World x = 0 gives column 32, then 64 after the offset, which is the terrain sample at renderer
  // x = 0. The address is stored, not the colour, so later changes in the map reach the sprite.
  const int row = ((z + 32768) >> 10) & 63, column = ((x + 32768) >> 10) & 63;
  st.colourSource[st.count] = &g_TerrainColorMap[(row + 32) * kTerrainSide + column + 32];
  ++st.count;
  return 0;
}

// No caller in a match: the height map does not change after the level load.
void LandSprites_ResettleAt(int32_t x, int32_t z, int32_t r) {
  const Box b = BoxAround(x, z, r);
  for (int i = 0; i < g_LandSprites.count; ++i) {
    LandSprite& s = g_LandSprites.sprites[i];
    if (!Inside(b, s)) continue;
    const int32_t h = Fx_GroundHeight(Fx_WorldCoord(s.centre[0]), Fx_WorldCoord(s.centre[2]));
    // Damage moves the index by multiples of 3, so the remainder is still the kind.
    const int k = s.textureIndex % 3;
    s.centre[1] = static_cast<float>(h) * kRenderPerWorld + kKinds[k < 0 ? 0 : k].reseat;
  }
}

void LandSprites_DamageAt(int32_t x, int32_t z, int32_t r, int state) {
  const Box b = BoxAround(x, z, r);
  const float cx = static_cast<float>(x) * kRenderPerWorld;
  const float cz = static_cast<float>(z) * kRenderPerWorld;
  const float rr = static_cast<float>(r) * kRenderPerWorld;
  // Each state has three pictures, one per kind: kind 1 at state 2 becomes 6 + 1 = 7. The index is
  // only raised here, so a weaker hit cannot undo a stronger one.
  const int32_t base = 3 * (state < 0 ? 0 : state > 2 ? 2 : state);
  for (int i = 0; i < g_LandSprites.count; ++i) {
    LandSprite& s = g_LandSprites.sprites[i];
    if (!Inside(b, s)) continue;
    const float dx = s.centre[0] - cx, dz = s.centre[2] - cz;
    if (dx * dx + dz * dz >= rr * rr) continue;
    if (s.textureIndex < base) s.textureIndex = base + s.textureIndex % 3;
  }
}

void LandSprites_ApplyColours() {
  for (int i = 0; i < g_LandSprites.count; ++i) {
    if (const uint32_t* c = g_LandSprites.colourSource[i]) g_LandSprites.sprites[i].color = *c;
  }
}

Walker g_Walkers[kWalkerCount];

// Each walker takes the lowest slot whose kind bits are zero; once the table is full the rest of
// the group is dropped.
void Walker_SpawnGroupAt(int player, int fromPiece, int toPiece, int count) {
  const int p = player & 3;
  for (int i = 0; i < count; ++i) {
    int w = 0;
    while (w < kWalkerCount && (g_Walkers[w].flags & 7) != 0) ++w;
    if (w == kWalkerCount) return;
    Walker& k = g_Walkers[w];
    const int32_t x = Castle_BuildingCoord(p, fromPiece, 'x');
    const int32_t z = Castle_BuildingCoord(p, fromPiece, 'z');
    int32_t tx, tz;
    // Piece 255 asks for a random spot around the start: a draw of 0 lands 768 units below it on
    // that axis, a draw of 1535 lands 767 above.
    if (toPiece == 255) {
      tx = FxRng_Next() % 1536 + x - 768;
      tz = FxRng_Next() % 1536 + z - 768;
    } else {
      tx = Castle_BuildingCoord(p, toPiece, 'x');
      tz = Castle_BuildingCoord(p, toPiece, 'z');
    }
    k.x = static_cast<int16_t>(x);
    k.z = static_cast<int16_t>(z);
    k.targetX = static_cast<int16_t>(tx);
    k.targetZ = static_cast<int16_t>(tz);
    // The mask keeps the angle within 4096 steps, so 3500 + 1024 wraps to 428.
    k.heading = static_cast<int16_t>((Math_IntAtan2(tx - x, tz - z) + 1024) & 0xFFF);
    k.flags = static_cast<uint8_t>(p * 8 + 2);
    k.owner = static_cast<uint8_t>(p);
  }
}

// A slot number out of range returns 0, which is also a valid heading. Whether the slot is taken
// is left to the caller, as Walker_TurnAllAt does.
int Walker_TurnToTargetAt(int walker) {
  if (walker < 0 || walker >= kWalkerCount) return 0;
  Walker& k = g_Walkers[walker];
  k.heading =
      static_cast<int16_t>((Math_IntAtan2(k.targetX - k.x, k.targetZ - k.z) + 1024) & 0xFFF);
  return k.heading;
}

void Walker_TurnAllAt() {
  for (int i = 0; i < kWalkerCount; ++i) {
    if (g_Walkers[i].flags & 7) Walker_TurnToTargetAt(i);
  }
}

// Zeroed flags mark every slot as free for the next group.
void Walker_ClearAllAt() { std::memset(g_Walkers, 0, sizeof g_Walkers); }

}  // namespace world
