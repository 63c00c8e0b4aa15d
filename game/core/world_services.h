// What the program shell asks of the world presentation: shared and level assets, the drawn
// frame and the per-tick presentation steps. What the simulation asks of it is in
// game/sim/world_hooks.h. Without the presentation the defaults only present the frame.
// None of these calls changes simulation state.
#pragma once

#include <cstdint>
#include <string>

#include "game/sim/seam.h"
#include "game/sim/world_hooks.h"
#include "renderer/include/prs_types.h"

struct LocalView;

// The 3D view a drawn frame of a match used, for tests of the whole program: the main world's
// camera (the rows of its rotation and its position, renderer units), the projection of its
// scene (the screen it projects onto, its zoom and middle, in the frame's 640 x 480 units), the
// castle view's orbit as the camera keys left it, the frame's seconds and its tick.
struct FrameView {
  float rows[3][3] = {};
  float position[3] = {};
  int screenWidth = 0, screenHeight = 0;
  float zoomX = 0.0f, zoomY = 0.0f, originX = 0.0f, originY = 0.0f;
  float distance = 0.0f, pitch = 0.0f, yaw = 0.0f;
  float seconds = 0.0f;
  uint32_t tick = 0;
  int screen = 0;
};

// The default frame: nothing drawn, the back buffer presented.
void World_PresentEmptyFrame(int fade);
// Called once by the shared asset loading; does nothing.
void Assets_EmptyHook();

// clang-format off
#define ZW_WORLD_SERVICES(X, ZW_C) \
  /* Assets and frames. */ \
  X(ZW_C, int, Assets_LoadShared, (), (), (Assets_EmptyHook(), 1)) /* 0: start-up fails */ \
  X(ZW_C, void, Assets_FreeShared, (), (), ) \
  /* The level's pictures and terrain, then Level_LoadRules: 1, or 0 with the first level file that could not be read named in *unreadFile. */ \
  X(ZW_C, int, Level_LoadAssets, (int mapNumber, std::string* unreadFile), (mapNumber, unreadFile), 1) \
  X(ZW_C, void, Level_FreeAssets, (), (), ) \
  X(ZW_C, TextureHandle, Level_TalkingHeadTexture, (), (), nullptr) /* the level's, for the speech */ \
  X(ZW_C, TextureHandle, Level_TalkingHeadMask, (), (), nullptr) \
  X(ZW_C, void, Terrain_ClearTiles, (), (), ) \
  X(ZW_C, void, Render_WarmTextures, (), (), ) \
  X(ZW_C, void, Render_Frame, (int fade), (fade), World_PresentEmptyFrame(fade)) \
  X(ZW_C, void, Model_AnimateCastles, (), (), ) \
  /* Per-tick presentation steps. */ \
  X(ZW_C, void, Billboard_UpdateAll, (), (), ) \
  X(ZW_C, void, Decal_Age, (), (), ) \
  X(ZW_C, void, Shock_Propagate, (), (), ) \
  X(ZW_C, void, Model_UpdateBuildingStates, (), (), ) \
  /* Before every tick: the camera's heading in the view the rules read. */ \
  X(ZW_C, void, Camera_ReadHeading, (LocalView* view), (view), ) \
  /* For tests of the whole program: where the effects' randomness stands (after a tick, the */ \
  /* same on every peer), the camera held at a given place for a grab (held 0 releases it), */ \
  /* and the view of the last frame drawn of the match (0: none yet). */ \
  X(ZW_C, uint32_t, Fx_StateDigest, (), (), 0u) \
  X(ZW_C, int, Camera_LastFrameView, (FrameView* view), (view), 0) \
  X(ZW_C, void, Camera_HoldView, (int held, float x, float y, float z, float pitch, float yaw), \
    (held, x, y, z, pitch, yaw), )
// clang-format on

class WorldServices {
 public:
  virtual ~WorldServices() = default;
  ZW_WORLD_SERVICES(ZW_SEAM_METHOD, _)
};

// Makes the given services those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(WorldServices, ZW_WORLD_SERVICES, World_Install)

ZW_WORLD_SERVICES(ZW_SEAM_CALL, _)
