#include "game/sim/castle_frame.h"

#include <gtest/gtest.h>

#include "game/sim/player_records.h"

namespace {

// A castle at terrain cell (3, 5): a cell (2, 7) with footprint 2 lies at local (768, 2048),
// and each quarter turn swaps and mirrors the axes as the castle table gives.
TEST(CastleFrame, EachRotationPlacesACellAsTheCastleTableSays) {
  struct Case {
    int rotation;
    int32_t x, z;
  } const cases[] = {
      {0, 3072 + 768, -5120 - 2048},
      {1, 3072 - 2048, -5120 - 768},
      {2, 3072 - 768, -5120 + 2048},
      {3, 3072 + 2048, -5120 + 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    g_Players[1].originX = 3;
    g_Players[1].originZ = 5;
    g_Players[1].rotation = static_cast<uint8_t>(c.rotation);
    int32_t x = 0, z = 0;
    Castle_CellToWorld(1, 2, 7, 2, &x, &z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(z, c.z);
    int32_t a = 0, b = 0;
    Castle_WorldToLocal(1, x, z, &a, &b);
    EXPECT_EQ(a, 768);
    EXPECT_EQ(b, 2048);
  }
}

// The renderer frame works on floats the same way; a turn of 4 is no turn.
TEST(CastleFrame, FloatFrameAndFullTurns) {
  const CastleFrame<float> f{20.0f, -40.0f, 5};
  float x = 0, z = 0;
  f.ToWorld(2.5f, 7.5f, &x, &z);
  EXPECT_EQ(x, 20.0f - 7.5f);
  EXPECT_EQ(z, -40.0f - 2.5f);
  float a = 0, b = 0;
  f.ToLocal(x, z, &a, &b);
  EXPECT_EQ(a, 2.5f);
  EXPECT_EQ(b, 7.5f);
}

}  // namespace
