// What the program shell asks of the world presentation: shared and level assets, the drawn
// frame and the per-tick presentation steps. What the simulation asks of it is in
// game/sim/world_hooks.h. Without the presentation the defaults only present the frame.
// None of these calls changes simulation state.
#pragma once

#include "game/sim/seam.h"
#include "game/sim/world_hooks.h"
#include "renderer/include/prs_types.h"

struct LocalView;

// The default frame: nothing drawn, the back buffer presented.
void World_PresentEmptyFrame(int fade);
// Called once by the shared asset loading; does nothing.
void Assets_EmptyHook();

// clang-format off
#define ZW_WORLD_SERVICES(X, ZW_C) \
  /* Assets and frames. */ \
  X(ZW_C, int, Assets_LoadShared, (), (), (Assets_EmptyHook(), 1)) /* 0: start-up fails */ \
  X(ZW_C, void, Assets_FreeShared, (), (), ) \
  X(ZW_C, void, Level_LoadAssets, (int mapNumber), (mapNumber), ) /* then Level_LoadRules */ \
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
  X(ZW_C, void, Shadow_ApplyFrameAlpha, (ObjectHandle object), (object), ) \
  /* Before every tick: the camera's heading in the view the rules read. */ \
  X(ZW_C, void, Camera_ReadHeading, (LocalView* view), (view), ) \
  /* For tests of the whole program: where the effects' randomness stands (after a tick, the */ \
  /* same on every peer), and the camera held at a given place for a grab (held 0 releases it). */ \
  X(ZW_C, uint32_t, Fx_StateDigest, (), (), 0u) \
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
