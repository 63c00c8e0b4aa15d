// The narrator and the story voices: one gate decides whether a requested comment is said, a
// player counts and plays it, and the trigger functions request comments from what happens.
// Every draw here comes from the narrator's own generator: the gate depends on local volumes,
// screens and the local player, so it must never advance the shared one.
#pragma once

#include <cstdint>

#include "game/sim/shot_result.h"
#include "game/sound/sound_tables.h"

namespace snd {

struct NarratorState {
  int8_t currentClass = 0;  // 0: nobody holds the floor
  uint32_t lastTick = 0;
  int lastId = 0;
  uint8_t cycle = 0;
  uint8_t counts[kCommentIds] = {};
};
extern NarratorState g_Narrator;

void Comment_Reset();
void Comment_Say(int id, const char* key, int variants, int priorityClass);
void Comment_Play(int id, const char* key, int variants, int priorityClass);
void Comment_Situation();
void Comment_WeaponHit(int attacker, int victim, int weaponKind);
void Comment_BuildingEvent(int attacker, int victim, int buildingKind);

// The narrator's remark on a judged shot (the judging itself belongs to the rules).
void Comment_ShotRemark(const ShotVerdict& v);

}  // namespace snd
