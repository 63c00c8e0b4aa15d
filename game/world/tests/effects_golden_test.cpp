// Battlefield effects over a sample landscape, drawn by the real renderer library on a headless
// screen and compared with golden pictures: a shot in flight with its trail, an impact burst,
// burning ground with a scorch mark, and rain at night. After an intended change, rewrite and
// review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/world_tests --gtest_filter='EffectsGolden*'
#include <gtest/gtest.h>

#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/sim/burning_spots.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/day_cycle.h"
#include "game/world/effect_instances.h"
#include "game/world/fire_and_spells.h"
#include "game/world/frame_effects.h"
#include "game/world/fx_random.h"
#include "game/world/game_frame.h"
#include "game/world/impact_effects.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/particle_animations.h"
#include "game/world/scorch_decals.h"
#include "game/world/shared_assets.h"
#include "game/world/shot_visuals.h"
#include "game/world/sky_weather.h"
#include "game/world/tests/landscape_view.h"
#include "platform/archive/archive.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/headless_renderer.h"

using namespace world;

namespace {

constexpr float kRenderPerWorld = 0.01953125f;

class EffectsGolden : public worldtest::LandscapeGoldenTest {
 protected:
  void SetUp() override {
    OpenWithSharedAssets("effects golden");
    if (IsSkipped() || HasFatalFailure()) return;
    ParticleAnimations_Load();
    ASSERT_GE(ParticleAnimations_Count(), 11);
    FxRng_Seed(1);  // the same picture whatever ran before
    SkyWeather_Start();
    ASSERT_NO_FATAL_FAILURE(LoadFirstLevel());
    FrameEffects_LevelStart();
    g_Sim = SimState{};
    g_Sim.tick = 1000;
    for (WindEntry& w : g_WindTable) w = {0, 0};
    g_BaseWindX = 40;
    g_BaseWindZ = 0;
    g_Clock.frameSeconds = 0.05f;
    ground_ = Fx_GroundHeight(0, 0);
  }
  void TearDown() override {
    FrameEffects_LevelEnd();
    LevelAssets_Free();
    SkyWeather_Stop();
    ParticleAnimations_Free();
    Close();
  }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) {
      Billboards_StepTick();
      Decal_AgeAll();
      ++g_Sim.tick;
    }
  }
  // A view from the south, close above the ground at the field's centre, looking north and a
  // little down. The main world takes the same view for the scene passes.
  void Draw(uint32_t dayCounter, bool weather) {
    g_Sim.dayCounter = dayCounter;
    g_DayCycle.lastDrawnDay = static_cast<int32_t>(dayCounter);
    DayCycle_Update();
    // The frame's fog of a sky without weather, as every game frame sets it.
    const uint8_t noWeather[4] = {0, 0, 0, 0};
    const FrameFog fog = Frame_ComputeFog(noWeather, dayCounter);
    prs_SetFogColor(fog.colour);
    prs_SetFogLinear(fog.start, fog.end);
    const float eye[3] = {0.0f, ground_ * kRenderPerWorld - 40.0f, -110.0f};
    ASSERT_NO_FATAL_FAILURE(worldtest::DrawLandscapeView(0.35f, eye, true));
    WorldHandle main = g_SceneRoots.mainWorld;
    // The scene pass computes the main world's matrices; the decals and fields read them.
    FrameEffects_Prepare();
    prs_Begin3D();
    main->firstChild[0] = g_SceneRoots.effectsRoot;
    prs_DrawScene(nullptr);
    prs_Finish3D();
    for (int p = 0; p < 4; ++p) FrameEffects_DrawDecals(p, 255);
    if (weather) {
      prs_Begin3D();
      CProjector projector;
      projector.Setup(main);
      g_RainField.SetColours(0, 0x46282D32u);
      g_RainField.Draw(&projector, g_Clock.frameSeconds);
      prs_Finish3D();
    }
    FrameEffects_Finish();
    main->firstChild[0] = nullptr;
  }
  void Compare(const std::string& golden) {
    testkit::ExpectBackBufferMatches(golden);
    EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  }
  int32_t ground_ = 0;
};

TEST_F(EffectsGolden, AShotInFlightWithItsTrail) {
  // A fire pot arcing from the left to the right over the field, ten ticks of its trail.
  int16_t previous[3] = {-2600, static_cast<int16_t>(ground_ - 900), 1200};
  for (int i = 0; i < 10; ++i) {
    const int16_t current[3] = {static_cast<int16_t>(previous[0] + 400),
                                static_cast<int16_t>(previous[1] - 60 + 20 * i), previous[2]};
    ShotFx_SpawnTrail(1, previous, current);
    for (int k = 0; k < 3; ++k) previous[k] = current[k];
    Tick(1);
  }
  Draw(64 << 5, false);
  Compare("effects_shot_trail.tga");
}

TEST_F(EffectsGolden, AnImpactBurst) {
  ShotFx_SpawnImpactAt(0, kHitObject | 1, 0, ground_ - 400, 1500);
  ShotFx_SpawnImpactAt(4, kHitGround, 900, ground_, 2200);
  Tick(3);
  Draw(64 << 5, false);
  Compare("effects_impact_burst.tga");
}

TEST_F(EffectsGolden, BurningGroundWithAScorchMark) {
  for (auto& d : g_FireFlameDraws) {
    d[0] = FxRng_Next();
    d[1] = FxRng_Next();
  }
  Decal_StampScorchAt(0, 1500, 600);
  Fire_StartFlames(0, 1500, 1);
  BurnSpot spot{};
  spot.x = 0;
  spot.z = 1500;
  spot.ticksLeft = 1200;
  for (int i = 0; i < 40; ++i) {
    Fire_EmitSmokeOf(spot);
    Tick(1);
  }
  Draw(64 << 5, false);
  Compare("effects_burning_ground.tga");
}

TEST_F(EffectsGolden, RainAtNight) {
  g_RainField.SetWind(-0.2f, -1.0f, 0.0f, 25.0f, 255);
  Draw(0, true);
  Compare("effects_rain_night.tga");
}

}  // namespace
