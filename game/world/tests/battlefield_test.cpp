// The whole frame of skirmish 8-1 with its four castles on the real renderer: golden pictures
// of the orbit view, the aiming view and a damaged castle with a firing weapon, and the state
// hash of the same match played with and without the presentation at two frame rates.
// After an intended change, rewrite and review the pictures:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='Battlefield*'
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/core/game_clock.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"
#include "game/sim/ui_hooks.h"
#include "game/world/billboard_pools.h"
#include "game/world/castle_nodes.h"
#include "game/world/level_assets.h"
#include "game/world/tests/battlefield_fixture.h"
#include "game/world/weapon_firing.h"
#include "game/world/weapon_models.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSeed = 1234;

void Compare(worldtest::Battlefield& b, const std::string& golden) {
  testkit::ScratchFolder scratch;
  const std::string grab = b.Grab(scratch.Path());
  ASSERT_FALSE(grab.empty());
  testkit::ExpectMatchesGolden(grab, fs::path(ZW_TEST_SOURCE_DIR) / "golden", golden);
}

// The first weapon of a player that has a model, or -1.
int ModelledWeapon(int player) {
  const PlayerRecord& r = g_Players[player];
  for (int i = 0; i < kWeaponSlots; ++i) {
    const int kind = PlacementKind(r.weapons[i].placement);
    if (g_PlayerSceneNodes[player].weaponModel[i] && kind >= 34 && kind <= 51) return i;
  }
  return -1;
}

class BattlefieldGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
  }
  void TearDown() override { SetScreenTypeForTest(0); }
  worldtest::Battlefield field;
};

TEST_F(BattlefieldGolden, OrbitViewOfTheFourCastles) {
  int pieces = 0;
  for (int p = 0; p < kPlayers; ++p)
    for (ObjectHandle n : g_PlayerSceneNodes[p].pieceModel) pieces += n ? 1 : 0;
  EXPECT_GT(pieces, 40);
  SetScreenTypeForTest(kScreenCastleView);
  field.Orbit(0.55f, 0.6f, 420.0f);
  field.Settle();
  Compare(field, "battlefield_orbit.tga");
}

TEST_F(BattlefieldGolden, AimingViewOfAWeapon) {
  const int local = g_Sim.localPlayer;
  const int slot = ModelledWeapon(local);
  ASSERT_GE(slot, 0) << "the local castle has no weapon";
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  SetScreenTypeForTest(kScreenAiming);
  field.Settle();
  Compare(field, "battlefield_aiming.tga");
  ui::g_Ui.selectedWeapon = 255;
}

TEST_F(BattlefieldGolden, DamagedCastleWithAFiringWeapon) {
  const int p = g_Sim.localPlayer;
  PlayerRecord& r = g_Players[p];
  // Every third piece at a quarter of its hit points, every seventh collapsed to a ruin.
  int n = 0;
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard, ++n) {
    if (n % 3 == 0) r.pieces[i].hitPoints = static_cast<uint8_t>(r.pieces[i].hitPoints / 4);
  }
  // Long enough for the damaged pieces to smoke.
  for (int t = 0; t < 24; ++t) field.Tick();
  const int slot = ModelledWeapon(p);
  ASSERT_GE(slot, 0);
  WeaponAnim_SetPose(p, slot, 1);
  SetScreenTypeForTest(kScreenCastleView);
  field.Orbit(0.45f, 2.2f, 170.0f);
  field.Settle();
  WeaponAnim_SetPose(p, slot, 1);
  field.Frame(0.0f);
  EXPECT_GT(Billboard_CountActive(g_EffectPool), 0) << "the damaged pieces smoke";
  Compare(field, "battlefield_damaged.tga");
}

// The siege of the frame benchmark draws what it stands for: a volley of shots in the air, the
// flames and smoke of a fire in every castle, rain, snow and fog.
TEST_F(BattlefieldGolden, SiegeWithShotsFiresAndWeather) {
  field.Siege();
  SetScreenTypeForTest(kScreenCastleView);
  field.Orbit(0.55f, 0.6f, 420.0f);
  field.Settle();
  const worldtest::SiegeCounts c = worldtest::Battlefield::CountSiege();
  EXPECT_GE(c.shots, 15);
  EXPECT_GE(c.flames, 4 * 20);  // twenty flames a fire
  EXPECT_GT(c.smoke, 100);
  EXPECT_GT(c.rain, 0);
  EXPECT_GT(c.snow, 0);
  EXPECT_EQ(c.fog, 255);
  Compare(field, "battlefield_siege.tga");
}

// The level's texture containers bring the ballistas' string texture, so the strings are drawn.
TEST(BattlefieldLevel, TheStringTextureComesWithTheLevel) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.Open(640, 480, &why)) << why;
  EXPECT_EQ(prs_GetTexture(503), nullptr);
  ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
  EXPECT_NE(prs_GetTexture(503), nullptr);
}

// What both runs of the determinism test change in the match before its first tick: every
// third piece of the local castle at a quarter of its hit points (its smoke) and one catapult
// made a fire catapult (its fire-pot glow). Returns the weapon slot changed, or -1.
int DamageAndArm() {
  PlayerRecord& r = g_Players[g_Sim.localPlayer];
  int n = 0;
  for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
       i = r.pieces[i].next, ++guard, ++n) {
    if (n % 3 == 0) r.pieces[i].hitPoints = static_cast<uint8_t>(r.pieces[i].hitPoints / 4);
  }
  for (int i = 0; i < kWeaponSlots; ++i) {
    WeaponSlot& w = r.weapons[i];
    if (PlacementKind(w.placement) == 34 && (w.state >> 14) == 0) {
      w.placement =
          MakePlacement(kinds::kFireCatapult, PlacementX(w.placement), PlacementZ(w.placement));
      return i;
    }
  }
  return -1;
}

// The same match, ticked alone and with the presentation drawing one or three frames a tick,
// gives the same state hash at every tick, while the castles' effects are at work.
TEST(BattlefieldDeterminism, FrameRatesDoNotChangeTheMatch) {
  constexpr int kTicks = 48;  // three turns; each frame is a whole software-drawn picture
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.Open(640, 480, &why)) << why;
  // The rules read the screen type (the local player's view), so both runs keep one.
  SetScreenTypeForTest(kScreenCastleView);
  std::vector<uint64_t> alone;
  ASSERT_TRUE(field.PrepareMatch(kSeed, false, &why)) << why;
  ASSERT_GE(DamageAndArm(), 0);
  for (int t = 0; t < kTicks; ++t) {
    field.Tick();
    alone.push_back(Sim_StateHash());
  }
  for (const int frames : {1, 3}) {
    ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
    const int armed = DamageAndArm();
    WeaponModel_Create(g_Sim.localPlayer, armed);
    ASSERT_NE(g_PlayerSceneNodes[g_Sim.localPlayer].weaponFirePot[armed], nullptr);
    field.Orbit(0.55f, 0.6f, 420.0f);
    int differing = -1, smoke = 0;
    for (int t = 0; t < kTicks; ++t) {
      field.Tick();
      for (int f = 0; f < frames; ++f) field.Frame(0.062f / static_cast<float>(frames));
      if (differing < 0 && Sim_StateHash() != alone[static_cast<size_t>(t)]) differing = t;
      smoke = std::max(smoke, Billboard_CountActive(g_EffectPool));
    }
    EXPECT_EQ(differing, -1) << frames << " frames a tick";
    EXPECT_GT(smoke, 10) << frames << " frames a tick";
    EXPECT_EQ(Billboard_CountActive(g_FirePool), 1) << "the glow lives on";
  }
  SetScreenTypeForTest(0);
}

// Milliseconds a frame of the orbit view at two screen sizes (set ZW_WORLD_BENCH to run). Figures
// to quote come from tools/bench/world_bench in the release build, pinned to one core.
TEST(BattlefieldBench, OrbitFrameTimes) {
  if (!std::getenv("ZW_WORLD_BENCH")) GTEST_SKIP() << "set ZW_WORLD_BENCH to run";
  for (const auto& size : {std::pair{800, 600}, std::pair{1024, 768}}) {
    worldtest::Battlefield field;
    std::string why;
    ASSERT_TRUE(field.Open(size.first, size.second, &why)) << why;
    ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
    for (int t = 0; t < 160; ++t) field.Tick();
    SetScreenTypeForTest(kScreenCastleView);
    field.Orbit(0.55f, 0.6f, 420.0f);
    field.Settle();
    constexpr int kFrames = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) field.Frame(0.0f);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        kFrames;
    std::printf("orbit view of 8-1, %d x %d x 32: %.2f ms a frame\n", size.first, size.second, ms);
    SetScreenTypeForTest(0);
  }
}

}  // namespace
