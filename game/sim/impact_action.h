// The one-tick event after a hit: delayed explosions, burning ground, scorch marks, landscape
// damage and the impact effects; also the session's impact events.
#pragma once

#include <cstdint>

struct ImpactParams {
  int16_t kind;  // projectile kind (subtype 6: the player whose platform entry ends)
  int16_t pad;
  int32_t result;  // HitResult
  int16_t x, y, z;
};

constexpr int kImpactVisualKind = 83;

void Impact_Start(int action);
// Schedules an Impact action from start to start + 1 (slot 255); -1 when the pool is full.
int16_t Impact_Create(int32_t start, uint8_t owner, uint8_t subtype, int kind, int32_t result,
                      int32_t x, int32_t y, int32_t z);
// A visual-only impact at a castle piece in the next tick.
void Impact_SpawnAtPiece(int player, int kind, int piece);
