// The listener follows the main world's camera: the frame's sound pass copies the camera from
// the world the presentation names, and a missing world leaves the last camera in place.
#include <gtest/gtest.h>

#include <cstring>

#include "game/sound/sound_scene_services.h"
#include "game/sound/sound_view.h"
#include "game/sound/tests/sound_test_support.h"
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

}  // namespace
