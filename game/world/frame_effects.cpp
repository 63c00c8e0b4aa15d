/*
 * Fixes the order of the effect steps in a frame and a level. Billboards spawned in Prepare must
 * survive until Finish, after the effects pass has drawn them. LevelEnd has to come before the
 * next LevelStart, because initialising the pools forgets the scene objects that movers still own.
 */
#include "game/world/frame_effects.h"

#include "game/world/billboard_pools.h"
#include "game/world/effect_instances.h"
#include "game/world/fire_and_spells.h"
#include "game/world/landscape_sprites.h"
#include "game/world/scorch_decals.h"
#include "game/world/shared_assets.h"
#include "game/world/shot_visuals.h"

namespace world {

namespace {

constexpr int kPlacementScreen = 3;

void SetHidden(ObjectHandle o, bool hidden) {
  if (!o) return;
  if (hidden) o->flags |= PRS_OBJ_HIDDEN;
  else o->flags &= ~PRS_OBJ_HIDDEN;
}

}  // namespace

void FrameEffects_Prepare() {
  LandSprites_ApplyColours();
  // The update comes first, so instances that have ended leave no billboards in this frame.
  ParticleFx_UpdateAll();
  ParticleFx_SpawnFrameBillboards();
}

void FrameEffects_ShowParticles(int screenType) {
  const bool hidden = screenType == kPlacementScreen;
  SetHidden(g_SceneRoots.effectParticles, hidden);
  SetHidden(g_SceneRoots.fireParticles, hidden);
}

void FrameEffects_DrawDecals(int player, int alpha) {
  // A castle without marks opens no block of its own.
  if (Decal_Count(player) > 0) Decal_DrawList(player, alpha);
}

void FrameEffects_AfterObjects() { SpellRing_DrawAll(); }

void FrameEffects_Finish() { ParticleFx_RetireFrameBillboards(); }

void FrameEffects_LevelStart() {
  Billboard_InitPools();
  ParticleFx_InitPools();
  ShotSlots_Init();
  SpellRings_Reset();
  Decal_InitPool();
}

void FrameEffects_LevelEnd() {
  ParticleFx_FreeMovers();
  ShotSlots_FreeAll();
}

}  // namespace world
