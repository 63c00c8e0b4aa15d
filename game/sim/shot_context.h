// The projectile record every shot flies with, the shot being processed (read by the tracing,
// hit and destruction rules), and the aiming simulation's record.
#pragma once

#include <cstdint>

// The 44-byte parameter block of a flight action.
struct ProjectileRecord {
  int16_t kind;             // projectile kind 0-25
  int16_t dragDenominator;  // B; rockets lose 2 per thrust tick
  int16_t dragNumerator;    // A
  int16_t x, y, z;
  int16_t vx, vy, vz;
  int16_t thrustTicks;  // rockets: thrust ticks left; -1 burnt out; -2 split
  int16_t heading;      // rockets: current heading (12-bit)
  int16_t elevation;    // rockets: current elevation (12-bit)
  int16_t prevX, prevY, prevZ;
  int16_t hitX, hitY, hitZ;
  int32_t result;    // HitResult of the trace, 0 while flying
  uint8_t simTicks;  // low byte of the aiming simulation's flight ticks
  uint8_t pad[3];
};
static_assert(sizeof(ProjectileRecord) == 44);

// HitResult bits.
constexpr int32_t kHitGround = 0x10000000;
constexpr int32_t kHitObject = 0x20000000;
constexpr int32_t kHitLeftWorld = 0x40000000;
constexpr int32_t kHitWater = static_cast<int32_t>(0x80000000u);
constexpr int32_t kHitShield = -1;
constexpr int32_t kHitVisualOnly = -2;

struct ShotContext {
  int16_t action;            // the flight action being updated, -1 none
  int32_t serial;            // serial of the current shot: a piece is damaged once per shot
  uint8_t owner;             // owner byte of the last processed action (player bits 0-2; 4+ none)
  int32_t carrierId;         // the firing slot's carrier id, -1 when the owner is not a player
  uint8_t shooter;           // owner & 7 of the last flight update
  ProjectileRecord* record;  // the record being traced
};
extern ShotContext g_ShotContext;

// The aiming simulation's record with its flight ticks.
struct ShotSimResult : ProjectileRecord {
  int32_t ticks;
};
extern ShotSimResult g_ShotSim;
// While set, hit processing does nothing.
extern uint8_t g_ShotSimulationActive;

// Wind state the flight and the spells share: the base wind offset (storm) and the wind-off flag
// (calm).
extern int16_t g_BaseWindX;
extern int16_t g_BaseWindZ;
extern uint8_t g_WindOff;

// The longest flight followed (by the aiming simulation and by a real flight); a shot still
// flying then has left the world.
constexpr int kShotSimMaxTicks = 4096;

// One tick of motion of a projectile under drag, wind, gravity and (rockets) thrust.
int Shot_Step(ProjectileRecord* r, int32_t tick);
// Simulates a shot of the weapon kind from (x, y, z) against the terrain only and fills
// g_ShotSim (hit point, result, flight ticks). Never damages anything.
int Shot_Simulate(int weaponKind, int power, int32_t x, int32_t y, int32_t z, int32_t heading,
                  int32_t elevation);
// The current wind (0, 0 while the wind is off).
void Wind_Current(int32_t* x, int32_t* z);
// The aiming corrections for the wind (0 while the wind is off).
int32_t Wind_CrossTerm(int32_t heading, int32_t windX, int32_t windZ);
int32_t Wind_AlongTerm(int32_t heading, int32_t windX, int32_t windZ);
