// The program's exit steps for the shared assets, through the installed world: what the
// start-up loaded (the particle animations, the sky and weather fields, the shared textures and
// meshes) is all given back.
#include <gtest/gtest.h>

#include <string>

#include "game/core/world_services.h"
#include "game/sim/world_hooks.h"
#include "game/world/particle_animations.h"
#include "game/world/shared_assets.h"
#include "game/world/sky_weather.h"
#include "game/world/tests/battlefield_fixture.h"
#include "game/world/world_install.h"

using namespace world;

namespace {

int Held(const TextureHandle* textures, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += textures[i] ? 1 : 0;
  return n;
}

TEST(SharedAssetsExit, TheExitFreesTheParticlesTheWeatherAndTheSharedAssets) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.Open(640, 480, &why)) << why;
  // Loaded again as the program's start-up loads them, through the installed world.
  SharedAssets_Free();
  World_InstallSubsystem();
  ASSERT_EQ(Assets_LoadShared(), 1);
  EXPECT_GT(ParticleAnimations_Count(), 0);
  EXPECT_GT(Held(g_SkyWeatherTextures, kSkyTextureCount), 0);
  EXPECT_NE(g_SnowField.flakes, nullptr);
  EXPECT_GT(Held(g_EffectTextures, kEffectTextureCount), 0);
  EXPECT_NE(g_SceneRoots.mainWorld, nullptr);

  Assets_FreeShared();  // as the exit sequence calls it
  EXPECT_EQ(ParticleAnimations_Count(), 0);
  EXPECT_EQ(Held(g_SkyWeatherTextures, kSkyTextureCount), 0);
  EXPECT_EQ(g_SnowField.flakes, nullptr);
  EXPECT_EQ(Held(g_EffectTextures, kEffectTextureCount), 0);
  EXPECT_EQ(g_SceneRoots.mainWorld, nullptr);

  World_Install(nullptr);
  World_InstallHooks(nullptr);
}

}  // namespace
