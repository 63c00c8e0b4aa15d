/*
 * Gives each shot in flight a scene node and a trail of billboards. ShotFx_CreateNodeFor takes a
 * slot and stores the action's index and serial in it; the update and free calls find the slot
 * again by that pair, so a reused action index does not pick up an older shot's node. The slots
 * sit in one fixed array, linked by index into a free stack and a used list. Simulation records
 * are read here and never written.
 */
#include "game/world/shot_visuals.h"

#include <cmath>
#include <cstring>

#include "game/core/game_clock.h"
#include "game/core/presentation_units.h"
#include "game/sim/action_pool.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

ShotSlotPool g_ShotSlots;

namespace {

bool IsTurned(int kind) {
  return kind == kinds::kShotBallista || kind == kinds::kShotFireBallista ||
         kind == kinds::kShotAtlanticBallista || IsRocketProjectile(kind);
}

void Pose(ObjectHandle node, const ProjectileRecord& r) {
  const float f = g_Clock.fraction;
  const int16_t prev[3] = {r.prevX, r.prevY, r.prevZ};
  const int16_t cur[3] = {r.x, r.y, r.z};
  // Blends from the previous to the current position by the clock's fraction: 100 to 140 at 0.25
  // gives 110 before scaling. The difference is computed as int, so it cannot overflow 16 bits.
  for (int k = 0; k < 3; ++k) {
    node->translation[k] =
        (static_cast<float>(prev[k]) + static_cast<float>(cur[k] - prev[k]) * f) * kRenderPerWorld;
  }
  // Other kinds keep the rotation they have.
  if (!IsTurned(r.kind)) return;
  const float vx = r.vx, vy = r.vy, vz = r.vz;
  const float h = std::atan2(vx, vz);
  // Turning the velocity back by its heading leaves the horizontal speed: vx = 3 and vz = 4 give
  // 5. The pitch below is then 0 for level flight, because atan2(s, 0) is a quarter turn.
  const float s = vz * std::cos(-h) - vx * std::sin(-h);
  node->rotations[0].angle = std::atan2(s, vy) - 1.5707963f;
  node->rotations[1].angle = h;
  node->rotations[2].angle = 0.0f;
}

}  // namespace

// Chains the free stack through previous, with the last slot on top, so that one is handed out
// first. Node handles are dropped without being freed; ShotSlots_FreeAll is the call for slots
// that may still hold nodes.
void ShotSlots_Init() {
  for (int i = 0; i < kShotSlots; ++i) {
    ShotSlot& s = g_ShotSlots.slots[i];
    s.previous = i > 0 ? static_cast<uint8_t>(i - 1) : kNoShotSlot;
    s.next = kNoShotSlot;
    s.node = nullptr;
    s.action = -1;
    s.serial = 0;
  }
  g_ShotSlots.freeHead = kShotSlots - 1;
  g_ShotSlots.usedHead = kNoShotSlot;
}

void ShotSlots_FreeAll() {
  for (ShotSlot& s : g_ShotSlots.slots) {
    if (s.node) prs_FreeObject(s.node);
    s.node = nullptr;
  }
  ShotSlots_Init();
}

// The slot is on neither list until ShotSlots_Activate links it. An out-of-range head means that
// the stack is empty.
uint8_t ShotSlots_Take() {
  const uint8_t s = g_ShotSlots.freeHead;
  if (s >= kShotSlots) return kNoShotSlot;
  g_ShotSlots.freeHead = g_ShotSlots.slots[s].previous;
  return s;
}

void ShotSlots_Activate(uint8_t slot) {
  if (slot >= kShotSlots) return;
  ShotSlot& s = g_ShotSlots.slots[slot];
  s.previous = kNoShotSlot;
  s.next = g_ShotSlots.usedHead;
  if (s.next < kShotSlots) g_ShotSlots.slots[s.next].previous = slot;
  g_ShotSlots.usedHead = slot;
}

// Unlinks the slot from the used list and pushes it onto the free stack. The node is left alone,
// so the caller must have released it. Setting action to -1 is enough to prevent a match, since
// ShotSlots_OfAction refuses negative indices.
void ShotSlots_Return(uint8_t slot) {
  if (slot >= kShotSlots) return;
  ShotSlot& s = g_ShotSlots.slots[slot];
  if (s.previous < kShotSlots) g_ShotSlots.slots[s.previous].next = s.next;
  else if (g_ShotSlots.usedHead == slot) g_ShotSlots.usedHead = s.next;
  if (s.next < kShotSlots) g_ShotSlots.slots[s.next].previous = s.previous;
  s.next = kNoShotSlot;
  s.action = -1;
  s.previous = g_ShotSlots.freeHead;
  g_ShotSlots.freeHead = slot;
}

uint8_t ShotSlots_OfAction(int action) {
  if (action < 0 || action >= kActionPoolSize) return kNoShotSlot;
  const int32_t serial = g_Actions.records[action].serial;
  uint8_t s = g_ShotSlots.usedHead;
  // The guard ends the walk after kShotSlots steps, even if the links should form a loop.
  for (int guard = 0; s < kShotSlots && guard < kShotSlots; ++guard) {
    const ShotSlot& slot = g_ShotSlots.slots[s];
    if (slot.action == action && slot.serial == serial) return s;
    s = slot.next;
  }
  return kNoShotSlot;
}

// The alpha change is a byte that wraps: 254 acts as -2 and 253 as -3. Over the 30 ticks a smoke
// puff is given, single steps take 63 down to 3 and 95 down to 5, so neither drops below zero.
ShotTrailStyle ShotTrail_Style(int kind) {
  switch (kind) {
    case kinds::kShotCatapult:
    case kinds::kShotLangerFritz:
    case kinds::kShotTrebuchet: return {false, 7, 63, 254, 0.3f, 0.000033f};
    case kinds::kShotFireCatapult:
    case kinds::kShotHeisseGina:
    case kinds::kShotFireBallista: return {true, 8, 95, 253, 0.1f, 0.000093f};
    case kinds::kShotBallista:
    case kinds::kShotAtlanticBallista: return {false, 9, 63, 254, 0.2f, 0.000013f};
    case kinds::kShotCannon:
    case kinds::kShotDoubleCannon:
    case kinds::kShotHoellenorgel: return {false, 4, 63, 254, 0.3f, 0.000033f};
    case kinds::kShotRocketMk2:
    case kinds::kShotRocket: return {false, 11, 63, 254, 0.5f, 0.000093f};
    case kinds::kShotDickeLuise:
    case kinds::kZeppelinBomb: return {false, 10, 63, 254, 0.3f, 0.000033f};
    case kinds::kClusterBomblet: return {false, 11, 63, 254, 0.3f, 0.000033f};
    // The other kinds set no smoke alpha of their own: they take the common 63 fading by 2.
    default: return {false, 4, 63, 254, 0.1f, 0.000093f};
  }
}

void ShotFx_SpawnTrail(int kind, const int16_t previous[3], const int16_t current[3]) {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  const ShotTrailStyle style = ShotTrail_Style(kind);
  if (style.fire) {
    for (int i = 0; i < 8; ++i) {
      Billboard* b = Billboard_Alloc();
      if (!b) continue;
      for (int k = 0; k < 3; ++k) {
        const int32_t d = current[k] - previous[k];
        // The flames stand at eighths of the way, from 0 to 7/8. The current position is left out,
        // because the next segment starts there.
        b->sprite.centre[k] = static_cast<float>(previous[k] + ((d * i) >> 3)) * kRenderPerWorld;
        b->velocity[k] = b->acceleration[k] = 0.0f;
      }
      b->deathTick = t + 4;
      b->sprite.textureIndex = 0;
      b->sprite.halfWidth = b->sprite.halfHeight = 2.0f;
      // Flames nearer the shot are brighter: red runs from 247 to 254 and green from 121 to 156.
      // Green doubles as the alpha, and blue stays 0.
      const uint32_t red = 247u + static_cast<uint32_t>(i);
      const uint32_t green = 121u + 5u * static_cast<uint32_t>(i);
      b->sprite.color = green << 24 | red << 16 | green << 8;
      b->sizeChange[0] = b->sizeChange[1] = 0.06f;
      b->colourChange[0] = 0;                               // blue
      b->colourChange[1] = static_cast<uint8_t>(256 - 40);  // green
      b->colourChange[2] = static_cast<uint8_t>(256 - 8);   // red
      b->colourChange[3] = static_cast<uint8_t>(256 - 40);  // alpha
      b->kind = kBillboardPlain;
      Billboard_Activate(b);
    }
  }
  for (int i = 0; i < 8; ++i) {
    Billboard* b = Billboard_Alloc();
    if (!b) continue;
    // Places the puff at a random point of the segment, at most 255/256 of the way. Both numbers
    // are drawn only after an allocation succeeded, so a full pool also changes the random
    // sequence.
    const int32_t q = FxRng_Next() & 255;
    const int32_t r = FxRng_Next();
    for (int k = 0; k < 3; ++k) {
      const int32_t d = current[k] - previous[k];
      b->sprite.centre[k] = static_cast<float>(previous[k] + ((d * q) >> 8)) * kRenderPerWorld;
      b->velocity[k] = b->acceleration[k] = 0.0f;
    }
    b->deathTick = t + 30;
    b->sprite.halfWidth = b->sprite.halfHeight =
        style.size + static_cast<float>(r) * style.sizePerRandom;
    b->sprite.color = EffectColour_Argb(style.colour, style.alpha);
    b->sprite.textureIndex = 0;
    b->sizeChange[0] = b->sizeChange[1] = 0.06f;
    b->colourChange[0] = b->colourChange[1] = b->colourChange[2] = 0;
    b->colourChange[3] = style.alphaChange;
    b->kind = kBillboardPlain;
    Billboard_Activate(b);
  }
}

// Returns -1 only for a bad index or when no slot is free. If the node cannot be made, the slot is
// still kept and 0 returned, so the shot flies unseen but leaves its trail.
int ShotFx_CreateNodeFor(int flightAction) {
  if (flightAction < 0 || flightAction >= kActionPoolSize) return -1;
  const uint8_t slot = ShotSlots_Take();
  if (slot == kNoShotSlot) return -1;
  ShotSlots_Activate(slot);
  ShotSlot& s = g_ShotSlots.slots[slot];
  const TimedAction& a = g_Actions.records[flightAction];
  s.action = flightAction;
  s.serial = a.serial;
  ProjectileRecord r = Flight_Record(a);
  // The node is posed from the current position alone until the flight moves it; the
  // simulation keeps the previous position, which the presentation never writes.
  r.prevX = r.x;
  r.prevY = r.y;
  r.prevZ = r.z;
  if (g_SceneRoots.projectileNode) {
    s.node = prs_AddNullObject(g_SceneRoots.projectileNode, 0, 0, 0, 0, 10000.0f);
  }
  if (s.node) {
    s.node->flags |= PRS_OBJ_FOG;
    s.node->flags &= ~PRS_OBJ_ROTATION_ORDER_MASK;
    // Shot meshes are numbered by kind from 64 on, so kind 3 shows mesh 67.
    Node_SetMesh(s.node, 64 + r.kind);
    Pose(s.node, r);
  }
  return 0;
}

int ShotFx_UpdateNodeFor(int flightAction) {
  const uint8_t slot = ShotSlots_OfAction(flightAction);
  if (slot == kNoShotSlot) return -1;
  const ProjectileRecord r = Flight_Record(g_Actions.records[flightAction]);
  if (ObjectHandle node = g_ShotSlots.slots[slot].node) Pose(node, r);
  const int16_t prev[3] = {r.prevX, r.prevY, r.prevZ};
  const int16_t cur[3] = {r.x, r.y, r.z};
  // Every call lays a full segment from the previous to the current position, whatever the clock's
  // fraction, so calling more than once for the same step thickens the trail.
  ShotFx_SpawnTrail(r.kind, prev, cur);
  return 0;
}

int ShotFx_FreeNodeFor(int flightAction) {
  const uint8_t slot = ShotSlots_OfAction(flightAction);
  if (slot == kNoShotSlot) return -1;
  ShotSlot& s = g_ShotSlots.slots[slot];
  if (s.node) {
    prs_RemoveChildObject(s.node);
    prs_FreeObject(s.node);
    // Cleared before the slot goes back, because ShotSlots_FreeAll frees any handle it finds, in
    // free slots too.
    s.node = nullptr;
  }
  ShotSlots_Return(slot);
  return 0;
}

}  // namespace world
