// Constant tables of the projectiles: per projectile kind its damage and effect values, and per
// weapon kind how it launches.
#pragma once

#include <cstdint>

#include "game/sim/kind_tables.h"

struct ProjectileKindRow {
  uint16_t areaRadius;
  uint16_t scorchRadius;
  uint16_t interfaceValue;
  uint8_t directDamage;
  uint8_t areaDamage;
  uint8_t path;      // a flying projectile adds the shock 13 / (path + 1) every tick
  uint8_t endShock;  // shock at the hit point when the flight ends
  uint8_t shield;    // class tested by magic shields; 2 never deflected
  uint8_t sprites;   // landscape sprite damage: 0 class 1, else class 2
};
constexpr int kProjectileKinds = 26;
// Row of a projectile kind; kinds outside 0-25 read an all-zero row.
const ProjectileKindRow& Projectile_KindRow(int kind);

struct LaunchRow {
  kinds::WeaponKind kind;
  uint8_t count;
  uint8_t spread;
  int16_t dragA;
  int16_t dragB;
  int16_t speed;
};
// Launch values of weapon kinds 34-51 (rockets 48 and 51 take theirs from the power); a kind
// outside reads zeros.
const LaunchRow& Projectile_LaunchRow(int weaponKind);
inline bool IsRocketWeapon(int weaponKind) {
  return weaponKind == kinds::kRocketLauncherMk2 || weaponKind == kinds::kRocketLauncher;
}
inline bool IsRocketProjectile(int kind) { return kind == 14 || kind == 17; }
