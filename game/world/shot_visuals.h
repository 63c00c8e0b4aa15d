// What a flying shot shows: a tagged scene node under the projectile node, posed between its
// last two positions, and a trail of smoke (and fire) billboards behind it. The nodes sit in
// 32 slots of the presentation's own, so drawing shots never writes simulation state.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace world {

constexpr int kShotSlots = 32;
constexpr uint8_t kNoShotSlot = 255;

struct ShotSlot {
  uint8_t previous;  // 255 none; while free: the next free slot
  uint8_t next;      // 255 none
  ObjectHandle node;
  int32_t action;  // the flight action that holds it
  int32_t serial;  // that action's serial, so a reused action record is not taken for it
};

struct ShotSlotPool {
  ShotSlot slots[kShotSlots];
  uint8_t freeHead;
  uint8_t usedHead;
};
extern ShotSlotPool g_ShotSlots;

void ShotSlots_Init();
// Frees every node still held and clears the slots.
void ShotSlots_FreeAll();
uint8_t ShotSlots_Take();  // 255 when every slot is in use
void ShotSlots_Activate(uint8_t slot);
void ShotSlots_Return(uint8_t slot);
// The slot of a flight action, 255 when it has none.
uint8_t ShotSlots_OfAction(int action);

// The trail's smoke by projectile kind (kinds outside the table use the default row).
struct ShotTrailStyle {
  bool fire;
  int colour;  // EffectColorTable index
  uint8_t alpha;
  uint8_t alphaChange;  // added to the alpha byte each tick
  float size, sizePerRandom;
};
ShotTrailStyle ShotTrail_Style(int kind);

int ShotFx_CreateNodeFor(int flightAction);  // 0, or -1 when no slot is free
int ShotFx_UpdateNodeFor(int flightAction);  // 0, or -1 when the shot has no slot
int ShotFx_FreeNodeFor(int flightAction);    // 0, or -1 when the shot has no slot
// The trail of one tick between two world points (what the update spawns).
void ShotFx_SpawnTrail(int kind, const int16_t previous[3], const int16_t current[3]);

}  // namespace world
