// The handlers of the fire and flight actions, the reload start of a weapon and the creation of
// flights and impacts.
#pragma once

#include <cstdint>

#include "game/sim/shot_context.h"

struct TimedAction;

// Fire action (type 10): weapon shots (subtype 0) and spell casts (subtype 1).
void FireAction_Start(int action);
void FireAction_Update(int action);
// Projectile flight (type 6).
void Flight_Start(int action);
void Flight_Update(int action);
void Flight_Finish(int action);
void Weapon_StartReload(int action);

// The flight record of an action (the action's parameter block).
ProjectileRecord Flight_Record(const TimedAction& a);
void Flight_StoreRecord(TimedAction& a, const ProjectileRecord& r);
// Creates and inserts a flight action; -1 when the pool is full.
int16_t Flight_Create(int32_t start, uint8_t owner, uint8_t slot, const ProjectileRecord& r);

// The launch speed, drag and rocket fields of a weapon kind's shot at the power, and the
// velocity from heading and elevation.
void Shot_Launch(ProjectileRecord* r, int weaponKind, int power, int32_t heading,
                 int32_t elevation);
