// The constants every presentation room shares (world, interface, front end, sound): renderer
// units per world unit, the angles, the two plain colours, and a castle's frame in renderer
// units. One copy here, so the rooms cannot drift apart.
#pragma once

#include <cstdint>

#include "game/sim/castle_frame.h"
#include "game/sim/player_records.h"

constexpr float kRenderPerWorld = 0.01953125f;  // 1024 world units are 20 renderer units
constexpr float kWorldPerRender = 51.2f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kQuarter = 1.5707964f;  // a quarter turn in radians

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A castle's frame in renderer units: a terrain cell (1024 world units) is 20, a castle cell 5.
inline CastleFrame<float> Castle_RenderFrame(int player) {
  const PlayerRecord& r = g_Players[player & 3];
  return {static_cast<float>(r.originX) * 20.0f, static_cast<float>(r.originZ) * -20.0f,
          r.rotation & 3};
}
