// What the game core asks of the world presentation: shared and level assets, the drawn frame,
// the castle and weapon models, and the effects that shots, fire and spells start. The calls are
// free functions that forward to the services in force; until the presentation itself lands,
// the defaults do the least the core relies on. Tests install recording fakes.
// None of these calls changes simulation state; those called inside a tick may draw from
// Rng_Next, so every peer must run the same ones.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

struct BurnSpot;

// An ambient walker (255 records, cleared at level start).
struct Walker {
  int16_t x;
  int16_t z;
  int16_t targetX;
  int16_t targetZ;
  int16_t heading;  // 12-bit angle
  uint8_t flags;    // kind in bits 0-2 (0 none)
  uint8_t owner;
};
static_assert(sizeof(Walker) == 12);
constexpr int kWalkerCount = 255;
extern Walker g_Walkers[kWalkerCount];

// The camera values the rules and the tutorial read.
struct GameCamera {
  int32_t heading;         // 12-bit viewing direction outside the aiming screens
  int32_t headingDegrees;  // the same in whole degrees (0-359), kept by the frame rendering
};
extern GameCamera g_GameCamera;

class WorldServices {
 public:
  virtual ~WorldServices() = default;

  // Assets and frames.
  virtual void Assets_LoadShared();
  virtual void Assets_FreeShared();
  virtual void Level_LoadAssets(int mapNumber);
  virtual void Level_FreeAssets();
  virtual void Terrain_ClearTiles();
  virtual void Render_WarmTextures();
  virtual void Render_Frame(int fade);
  virtual void Model_AnimateCastles();

  // Per-tick presentation steps.
  virtual void Billboard_UpdateAll();
  virtual void Decal_Age();
  virtual void Shock_Propagate();
  virtual void Model_UpdateBuildingStates();

  // Castle models.
  virtual void Model_RebuildBuilding(int player, int piece);
  virtual void Model_RemoveBuilding(int player, int piece);
  virtual void Model_UpdateWallJoints(int player, int cellX, int cellZ, int depth);
  virtual void Model_CreateRuin(int player, int ruin);
  virtual void Model_RemoveRuin(int player, int ruin);
  virtual void Model_CreateWeapon(int player, int slot);
  virtual void Model_RemoveWeapon(int player, int slot);
  virtual void Shadow_ApplyFrameAlpha(ObjectHandle object);

  // Shots, impacts and effects.
  virtual int ShotFx_CreateNode(int flightAction);  // the slot, -1 when none is free
  virtual void ShotFx_UpdateNode(int flightAction);
  virtual void ShotFx_FreeNode(int flightAction);
  virtual int ShotFx_NoOp(int action);
  virtual void ShotFx_SpawnImpact(int impactAction);
  virtual void WeaponAnim_Pose(int player, int slot, int ticksSinceShot);
  virtual void Shock_Add(int worldX, int worldZ, int amount);
  virtual void Shock_Clear();
  virtual void SpellRing_Start(int player, int piece, int spellKind);
  virtual void Fx_SpawnLightning(int player, int piece);
  virtual void Fx_SpawnIcicle(int player, int worldX, int worldZ);
  virtual int Fire_Start(int worldX, int worldZ, int big);
  virtual void Fire_EmitSmoke(BurnSpot* spot);
  virtual void Fire_End(int maximumSize);
  virtual void Decal_StampScorch(int worldX, int worldZ, int radius, int halfRadius);
  virtual int LandSprites_Add(int x, int height, int z, int layer);  // -1 when full
  virtual void LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass);
  virtual void Walker_SpawnGroup(int player, int fromPiece, int unused, int count);
  virtual void Walker_TurnToTarget(int walker);
};

// Makes the given services those in force (not owned; null restores the defaults).
void World_Install(WorldServices* services);

void Assets_LoadShared();
void Assets_FreeShared();
void Level_LoadAssets(int mapNumber);
void Level_FreeAssets();
void Terrain_ClearTiles();
void Render_WarmTextures();
void Render_Frame(int fade);
void Model_AnimateCastles();
void Billboard_UpdateAll();
void Decal_Age();
void Shock_Propagate();
void Model_UpdateBuildingStates();
void Model_RebuildBuilding(int player, int piece);
void Model_RemoveBuilding(int player, int piece);
void Model_UpdateWallJoints(int player, int cellX, int cellZ, int depth);
void Model_CreateRuin(int player, int ruin);
void Model_RemoveRuin(int player, int ruin);
void Model_CreateWeapon(int player, int slot);
void Model_RemoveWeapon(int player, int slot);
void Shadow_ApplyFrameAlpha(ObjectHandle object);
int ShotFx_CreateNode(int flightAction);
void ShotFx_UpdateNode(int flightAction);
void ShotFx_FreeNode(int flightAction);
int ShotFx_NoOp(int action);
void ShotFx_SpawnImpact(int impactAction);
void WeaponAnim_Pose(int player, int slot, int ticksSinceShot);
void Shock_Add(int worldX, int worldZ, int amount);
void Shock_Clear();
void SpellRing_Start(int player, int piece, int spellKind);
void Fx_SpawnLightning(int player, int piece);
void Fx_SpawnIcicle(int player, int worldX, int worldZ);
int Fire_Start(int worldX, int worldZ, int big);
void Fire_EmitSmoke(BurnSpot* spot);
void Fire_End(int maximumSize);
void Decal_StampScorch(int worldX, int worldZ, int radius, int halfRadius);
int LandSprites_Add(int x, int height, int z, int layer);
void LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass);
void Walker_SpawnGroup(int player, int fromPiece, int unused, int count);
void Walker_TurnToTarget(int walker);
