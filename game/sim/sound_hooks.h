// What the simulation asks of the sound system and the narrator inside a tick. Sound is never
// a condition of the rules: a silent call changes no simulation state, and a sound routine
// draws from its own generator, never from Rng_Next. Without the sound system (simrun, tests)
// the defaults are silent.
#pragma once

#include "game/sim/sample_ids.h"
#include "game/sim/seam.h"

struct ShotVerdict;

// clang-format off
#define ZW_SOUND_HOOKS(X, ZW_C) \
  X(ZW_C, void, Speech_Play, (int entry), (entry), ) \
  /* Effect sounds. */ \
  X(ZW_C, void, Sound_PlaySample, (int sample), (sample), ) \
  X(ZW_C, void, Sound_PlayWeaponFire, (int flightAction), (flightAction), ) \
  X(ZW_C, void, Sound_TrackShot, (int flightAction), (flightAction), ) \
  X(ZW_C, void, Sound_PlayImpact, (int flightAction), (flightAction), ) \
  X(ZW_C, void, Sound_PlayCollapse, (int player, int slot, int isWeapon), (player, slot, isWeapon), ) \
  X(ZW_C, void, Sound_PlayCrystals, (int worldX, int worldY, int worldZ), (worldX, worldY, worldZ), ) \
  X(ZW_C, void, Sound_UpdateTurnLoop, (int player, int slot), (player, slot), ) \
  /* Narrator. */ \
  X(ZW_C, void, Comment_Say, (int comment, const char* speechKey, int variants, int priorityClass), (comment, speechKey, variants, priorityClass), ) \
  X(ZW_C, void, Comment_Situation, (), (), ) \
  X(ZW_C, void, Comment_WeaponHit, (int shooter, int owner, int weaponKind), (shooter, owner, weaponKind), ) \
  X(ZW_C, void, Comment_ShotResult, (const ShotVerdict& verdict), (verdict), ) /* from Shot_JudgeResult */ \
  X(ZW_C, void, Comment_BuildingEvent, (int shooter, int owner, int pieceKind), (shooter, owner, pieceKind), )
// clang-format on

class SoundHooks {
 public:
  virtual ~SoundHooks() = default;
  ZW_SOUND_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(SoundHooks, ZW_SOUND_HOOKS, Sound_InstallHooks)

ZW_SOUND_HOOKS(ZW_SEAM_CALL, _)
