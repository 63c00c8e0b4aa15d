// The listener follows the main world's camera: the frame's sound pass copies the camera from
// the world the presentation names, and a missing world leaves the last camera in place.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/castle_destruction.h"
#include "game/sim/player_commands.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sound/music_streams.h"

#include "game/sim/player_records.h"
#include "game/sim/world_rules.h"
#include "game/sound/sound_view.h"
#include "game/sound/tests/sound_test_support.h"
#include "game/widgets/sound_scene_services.h"
#include "renderer/include/prs_scene_types.h"

namespace {

class FakeScene final : public SoundSceneServices {
 public:
  WorldHandle Scene_MainWorld() override { return world; }
  WorldHandle world = nullptr;
};

using soundtest::SoundTest;

TEST_F(SoundTest, FramePassTakesTheListenerFromTheMainWorld) {
  SceneObject world;
  std::memset(static_cast<void*>(&world), 0, sizeof world);
  world.translation[0] = 10.0f;
  world.translation[1] = -20.0f;
  world.translation[2] = 30.0f;
  // A quarter turn about y: the camera looks along x.
  world.worldMatrix[0][2] = 1.0f;
  world.worldMatrix[1][1] = 1.0f;
  world.worldMatrix[2][0] = -1.0f;
  FakeScene scene;
  scene.world = &world;
  Sound_InstallScene(&scene);
  snd::Sound_Update();
  EXPECT_FLOAT_EQ(snd::g_SoundView.camera[0], 10.0f);
  EXPECT_FLOAT_EQ(snd::g_SoundView.camera[1], -20.0f);
  EXPECT_FLOAT_EQ(snd::g_SoundView.camera[2], 30.0f);
  EXPECT_FLOAT_EQ(snd::g_SoundView.rotation[2][0], -1.0f);
  EXPECT_FLOAT_EQ(snd::g_SoundView.rotation[0][0], 0.0f);

  snd::Sound_PlaceListener();
  float position[3], face[3];
  AudioNull_Listener(position, face);
  EXPECT_FLOAT_EQ(position[0], 10.0f);
  EXPECT_FLOAT_EQ(position[2], 30.0f);
  EXPECT_FLOAT_EQ(face[0], -1.0f);

  // Without a main world (the presentation not started) the last camera stays.
  scene.world = nullptr;
  snd::Sound_ReadCamera();
  EXPECT_FLOAT_EQ(snd::g_SoundView.camera[0], 10.0f);
  Sound_InstallScene(nullptr);
  snd::Sound_ReadCamera();
  EXPECT_FLOAT_EQ(snd::g_SoundView.camera[2], 30.0f);
}

// The weather loops hear the rules: the rain level, the strongest fog level, and per player the
// earthquake and plague timers and the shield's fade, copied once a frame.
TEST_F(SoundTest, FramePassTakesTheWeatherAndSpellValuesFromTheRules) {
  const WorldRules keptWorld = g_World;
  const int16_t keptTimers[4] = {g_Players[2].spellTimers[0], g_Players[2].spellTimers[2],
                                 g_Players[1].spellTimers[0], g_Players[1].spellTimers[2]};
  const uint8_t keptByte = g_Players[1].spellEffectByte;
  const uint8_t levels[6] = {128, 40, 0, 200, 90, 0};
  std::memcpy(g_World.effectLevels, levels, sizeof levels);
  g_Players[2].spellTimers[0] = 64;
  g_Players[2].spellTimers[2] = 96;
  g_Players[1].spellTimers[0] = -3;  // never counts as a running earthquake
  g_Players[1].spellTimers[2] = 0;
  g_Players[1].spellEffectByte = 7;
  snd::Sound_ReadRules();
  EXPECT_EQ(snd::g_SoundView.rainLevel, 128);
  EXPECT_EQ(snd::g_SoundView.fogLevel, 200);  // the snow level is no fog
  EXPECT_EQ(snd::g_SoundView.earthquakeTimer[2], 64);
  EXPECT_EQ(snd::g_SoundView.plagueTimer[2], 96);
  EXPECT_EQ(snd::g_SoundView.earthquakeTimer[1], 0);
  EXPECT_EQ(snd::g_SoundView.plagueTimer[1], 0);
  EXPECT_EQ(snd::g_SoundView.shieldStrength[1], 7);
  EXPECT_EQ(snd::g_SoundView.sandstormLevel, 0);

  // Calm weather is calm again on the next frame.
  std::memset(g_World.effectLevels, 0, sizeof g_World.effectLevels);
  snd::Sound_ReadRules();
  EXPECT_EQ(snd::g_SoundView.rainLevel, 0);
  EXPECT_EQ(snd::g_SoundView.fogLevel, 0);

  g_World = keptWorld;
  g_Players[2].spellTimers[0] = keptTimers[0];
  g_Players[2].spellTimers[2] = keptTimers[1];
  g_Players[1].spellTimers[0] = keptTimers[2];
  g_Players[1].spellTimers[2] = keptTimers[3];
  g_Players[1].spellEffectByte = keptByte;
}

// Renderer units of a world height (world heights grow downwards).
float RenderY(int worldY) { return static_cast<float>(worldY) / 51.2f; }

// The animal calls choose between the low and the high set by the camera's height above the
// ground under it, as the frame's sound pass reads it from the world and the level's map.
TEST_F(SoundTest, TheAnimalSetFollowsTheGroundUnderTheCamera) {
  struct Case {
    int16_t ground;  // the whole map's height
    int cameraY;     // world units
    int sample;      // track 3, an even tick: 91 low, 92 high
  };
  std::vector<int16_t> map(kHeightMapCells);
  int16_t* const kept = g_HeightMap;
  SceneObject world;
  std::memset(static_cast<void*>(&world), 0, sizeof world);
  FakeScene scene;
  scene.world = &world;
  Sound_InstallScene(&scene);
  for (const Case& c : {Case{0, -1000, 92}, Case{-2000, -2500, 91}, Case{-2000, -2750, 92},
                        Case{-2000, -2749, 91}, Case{500, -300, 92}, Case{0, -749, 91}}) {
    std::fill(map.begin(), map.end(), c.ground);
    g_HeightMap = map.data();
    world.translation[1] = RenderY(c.cameraY);
    Start({});
    snd::g_Music.track = 3;
    g_Sim.tick = 200;
    snd::g_EventSounds.nextAmbientTick = 90;
    snd::Sound_Update();
    EXPECT_EQ(snd::g_SoundView.groundBelowCamera, c.ground);
    EXPECT_EQ(AudioNull_Inspect(Voice2D(16)).file, snd::g_SoundCore.bank[c.sample])
        << c.ground << " " << c.cameraY;
  }
  Sound_InstallScene(nullptr);
  g_HeightMap = kept;
  snd::g_SoundView = snd::SoundView{};
}

// The alarm sounds while a superweapon is being built: the frame's pass hears the countdown the
// construction keeps, and stays quiet without one, and once the one being built is shot down.
TEST_F(SoundTest, TheAlarmSoundsWhileASuperweaponIsBuilt) {
  enum Step { kNone, kBuilding, kShotDown };
  for (const Step step : {kNone, kBuilding, kShotDown}) {
    SCOPED_TRACE(step);
    const bool build = step == kBuilding;
    ResetWorld();
    if (step != kNone) {
      ASSERT_EQ(Cmd_Build(2, kinds::kSuperweapon, 10, 10, 0), 0);
      RunTicks(40);
      ASSERT_GT(g_Sim.superweaponCountdown[2], 0);
    }
    if (step == kShotDown) {
      const uint8_t piece = g_Players[2].pieceGrid[Castle_GridIndex(10, 10)];
      ASSERT_LT(piece, kPieceSlots);
      Piece_Destroy(2, piece, 0);  // as a hit that takes its last hit point does
      EXPECT_EQ(g_Sim.superweaponCountdown[2], -1);
      RunTicks(20);
      EXPECT_EQ(g_Sim.superweaponCountdown[2], -1);  // its construction has stopped
    }
    Start({});
    g_Sim.tick = 10;  // before the next animal call
    snd::g_EventSounds.nextAmbientTick = 90;
    snd::Sound_Update();
    const AudioVoiceState v = AudioNull_Inspect(Voice2D(16));
    EXPECT_EQ(v.status == kAudioPlaying, build);
    if (build) {
      EXPECT_EQ(v.file, snd::g_SoundCore.bank[73]);
    }
  }
  snd::g_SoundView = snd::SoundView{};
}

}  // namespace
