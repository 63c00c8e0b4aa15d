// What the simulation asks of the world presentation: the castle and weapon models, and the
// effects that shots, fire and spells start. The simulation makes every write a rule reads
// itself, before or after the call; a presentation only draws. Without the presentation
// (simrun, tests) the defaults do nothing. A presentation draws from its own generator, never
// from Rng_Next.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"

struct BurnSpot;

// The ambient walkers are the presentation's: the rules only start, clear and turn them.
constexpr int kWalkerCount = 255;

// clang-format off
#define ZW_WORLD_HOOKS(X, ZW_C) \
  /* Castle models. */ \
  X(ZW_C, void, Model_RebuildBuilding, (int player, int piece), (player, piece), ) \
  X(ZW_C, void, Model_RemoveBuilding, (int player, int piece), (player, piece), ) \
  X(ZW_C, void, Model_CreateRuin, (int player, int ruin), (player, ruin), ) \
  X(ZW_C, void, Model_RemoveRuin, (int player, int ruin), (player, ruin), ) \
  X(ZW_C, void, Model_CreateWeapon, (int player, int slot), (player, slot), ) \
  X(ZW_C, void, Model_RemoveWeapon, (int player, int slot), (player, slot), ) \
  /* Shots, impacts and effects. */ \
  X(ZW_C, int, ShotFx_CreateNode, (int flightAction), (flightAction), -1) /* the slot, -1 none free */ \
  X(ZW_C, void, ShotFx_UpdateNode, (int flightAction), (flightAction), ) \
  X(ZW_C, void, ShotFx_FreeNode, (int flightAction), (flightAction), ) \
  X(ZW_C, int, ShotFx_NoOp, (int action), (action), 0) \
  X(ZW_C, void, ShotFx_SpawnImpact, (int impactAction), (impactAction), ) \
  X(ZW_C, void, WeaponAnim_Pose, (int player, int slot, int ticksSinceShot), (player, slot, ticksSinceShot), ) \
  X(ZW_C, void, Shock_Add, (int worldX, int worldZ, int amount), (worldX, worldZ, amount), ) \
  X(ZW_C, void, Shock_Clear, (), (), ) \
  X(ZW_C, void, SpellRing_Start, (int player, int piece, int spellKind), (player, piece, spellKind), ) \
  X(ZW_C, void, Fx_SpawnLightning, (int player, int piece), (player, piece), ) \
  X(ZW_C, void, Fx_SpawnIcicle, (int player, int worldX, int worldZ), (player, worldX, worldZ), ) \
  X(ZW_C, int, Fire_Start, (int worldX, int worldZ, int big), (worldX, worldZ, big), 0) /* flames only: see Fire_Ignite */ \
  X(ZW_C, void, Fire_EmitSmoke, (BurnSpot* spot), (spot), ) \
  X(ZW_C, void, Fire_End, (int maximumSize), (maximumSize), ) \
  X(ZW_C, void, Decal_StampScorch, (int worldX, int worldZ, int radius, int halfRadius), (worldX, worldZ, radius, halfRadius), ) \
  X(ZW_C, int, LandSprites_Add, (int x, int height, int z, int layer), (x, height, z, layer), -1) /* -1 when full */ \
  X(ZW_C, void, LandSprites_Damage, (int worldX, int worldZ, int radius, int damageClass), (worldX, worldZ, radius, damageClass), ) \
  X(ZW_C, void, Walker_SpawnGroup, (int player, int fromPiece, int unused, int count), (player, fromPiece, unused, count), ) \
  X(ZW_C, void, Walker_TurnAll, (), (), ) /* each walker towards its target */ \
  X(ZW_C, void, Walker_ClearAll, (), (), ) /* at level start */
// clang-format on

class WorldHooks {
 public:
  virtual ~WorldHooks() = default;
  ZW_WORLD_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(WorldHooks, ZW_WORLD_HOOKS, World_InstallHooks)

ZW_WORLD_HOOKS(ZW_SEAM_CALL, _)
