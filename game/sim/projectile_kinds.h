// Constant tables of the projectiles: per projectile kind its damage and effect values, and per
// weapon kind how it launches.
#pragma once

#include <cstdint>

#include "game/sim/kind_tables.h"

namespace kinds {

// The projectile kinds: the shot of each weapon kind, in weapon order (WeaponIndex), then the
// kinds the rules launch or burst of their own.
enum ProjectileKind : uint8_t {
  kShotCatapult,
  kShotFireCatapult,
  kShotLangerFritz,
  kShotHeisseGina,
  kShotTrebuchet,
  kShotNoModel39,
  kShotNoModel40,
  kShotNoModel41,
  kShotNoModel42,
  kShotBallista,
  kShotFireBallista,
  kShotAtlanticBallista,
  kShotCannon,
  kShotDoubleCannon,
  kShotRocketMk2,
  kShotDickeLuise,
  kShotHoellenorgel,
  kShotRocket,
  kZeppelinLaunch,  // the unarmed zeppelin's take-off marker
  kProjectileUnused19,
  kLavaCraterBurst,     // a destroyed lava crater explodes
  kIceSpellHit,         // the ice spell's impacts
  kPowderFactoryBurst,  // a destroyed powder factory explodes
  kZeppelinBomb,        // the armed zeppelin's bomb
  kClusterBomblet,      // a burnt-out rocket's bomblets
  kProjectileUnused25,
  kProjectileKindCount,
};
static_assert(kShotRocket == WeaponIndex(kRocketLauncher));
static_assert(kZeppelinLaunch == WeaponIndex(kZeppelin));

}  // namespace kinds

struct ProjectileKindRow {
  kinds::ProjectileKind kind;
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
constexpr int kProjectileKinds = kinds::kProjectileKindCount;
namespace kinds {
// True when a per-projectile table holds one row for each projectile kind, in kind order.
template <typename Row, int N>
constexpr bool OneRowPerProjectileKind(const Row (&rows)[N]) {
  if (N != kProjectileKindCount) return false;
  for (int i = 0; i < N; ++i) {
    if (static_cast<int>(rows[i].kind) != i) return false;
  }
  return true;
}
}  // namespace kinds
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
inline bool IsRocketProjectile(int kind) {
  return kind == kinds::kShotRocketMk2 || kind == kinds::kShotRocket;
}
