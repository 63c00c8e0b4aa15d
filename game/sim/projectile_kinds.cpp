/*
 * Serves the constant values of projectiles and weapon launches through two lookups that subscript
 * their tables directly. The position of a row is therefore its key, and the static assertions
 * stop the build when a table no longer matches its kinds. A number that fails the range test gets
 * a shared zero row, so callers receive a reference in either case and need no null test.
 */
#include "game/sim/projectile_kinds.h"

namespace {

// kind, area radius, scorch radius, interface value, direct and area damage, path, end shock,
// shield class, sprite damage
constexpr ProjectileKindRow kRows[] = {
    {kinds::kShotCatapult, 1024, 450, 1024, 12, 10, 1, 40, 0, 0},
    {kinds::kShotFireCatapult, 153, 600, 800, 8, 4, 1, 40, 0, 100},
    {kinds::kShotLangerFritz, 1024, 700, 1024, 12, 10, 3, 40, 0, 0},
    {kinds::kShotHeisseGina, 384, 512, 800, 12, 4, 1, 40, 0, 100},
    {kinds::kShotTrebuchet, 1024, 600, 1024, 12, 10, 5, 40, 0, 0},
    {kinds::kShotNoModel39, 0, 0, 0, 0, 0, 1, 0, 2, 0},
    {kinds::kShotNoModel40, 0, 0, 0, 0, 0, 1, 0, 2, 0},
    {kinds::kShotNoModel41, 0, 0, 0, 0, 0, 1, 0, 2, 0},
    {kinds::kShotNoModel42, 0, 0, 0, 0, 0, 1, 0, 2, 0},
    {kinds::kShotBallista, 0, 0, 0, 4, 0, 1, 16, 0, 0},
    {kinds::kShotFireBallista, 384, 300, 400, 4, 4, 1, 16, 0, 100},
    {kinds::kShotAtlanticBallista, 320, 300, 320, 24, 12, 4, 16, 0, 100},
    {kinds::kShotCannon, 640, 600, 640, 16, 20, 1, 56, 1, 0},
    {kinds::kShotDoubleCannon, 640, 600, 640, 16, 20, 2, 56, 1, 0},
    {kinds::kShotRocketMk2, 0, 100, 1152, 1, 1, 1, 16, 1, 0},
    {kinds::kShotDickeLuise, 1536, 1200, 1536, 40, 48, 1, 95, 1, 100},
    {kinds::kShotHoellenorgel, 640, 600, 640, 16, 20, 5, 56, 1, 0},
    {kinds::kShotRocket, 0, 120, 1152, 1, 1, 1, 16, 1, 0},
    {kinds::kZeppelinLaunch, 1536, 1536, 1536, 40, 48, 1, 0, 1, 0},
    {kinds::kProjectileUnused19, 0, 0, 0, 0, 0, 1, 0, 2, 0},
    {kinds::kLavaCraterBurst, 1536, 1536, 1536, 32, 48, 1, 0, 2, 0},
    {kinds::kIceSpellHit, 1224, 900, 1224, 12, 10, 1, 0, 2, 0},
    {kinds::kPowderFactoryBurst, 1536, 1536, 1536, 32, 32, 1, 0, 2, 100},
    {kinds::kZeppelinBomb, 1536, 1536, 1536, 40, 60, 1, 112, 1, 0},
    {kinds::kClusterBomblet, 1152, 1152, 1152, 24, 28, 4, 80, 1, 0},
    {kinds::kProjectileUnused25, 1, 0, 0, 8, 8, 0, 88, 2, 0},
};
// Row i must hold kind i: kShotRocket has the value 17 and so stands in the eighteenth row. A new
// kind needs its row at the same place as its enum entry.
static_assert(kinds::OneRowPerProjectileKind(kRows));

// For all 18 weapons the count equals the path value of the same shot in kRows, for example 5 for
// the trebuchet. Each of its projectiles then adds the shock 13 / 6 per tick, against 13 / 2 for a
// catapult's.
constexpr LaunchRow kLaunch[] = {
    {kinds::kCatapult, 1, 16, 94, 48, 60},
    {kinds::kFireCatapult, 1, 11, 90, 40, 70},
    {kinds::kLangerFritz, 3, 16, 94, 48, 60},
    {kinds::kHeisseGina, 1, 11, 90, 40, 70},
    {kinds::kTrebuchet, 5, 16, 94, 48, 60},
    {kinds::kNoModel39, 1, 11, 94, 48, 85},
    {kinds::kNoModel40, 1, 11, 94, 48, 85},
    {kinds::kNoModel41, 1, 11, 94, 48, 85},
    {kinds::kNoModel42, 1, 11, 94, 48, 85},
    {kinds::kBallista, 1, 8, 10, 31, 45},
    {kinds::kFireBallista, 1, 8, 10, 31, 45},
    {kinds::kAtlanticBallista, 4, 14, 10, 31, 45},
    {kinds::kCannon, 1, 11, 80, 52, 40},
    {kinds::kDoubleCannon, 2, 11, 80, 52, 40},
    {kinds::kRocketLauncherMk2, 1, 20, 54, 55, 1000},  // B = 55 + 2 x power
    {kinds::kDickeLuise, 1, 11, 90, 76, 38},
    {kinds::kHoellenorgel, 5, 14, 80, 52, 40},
    {kinds::kRocketLauncher, 1, 20, 54, 55, 1000},
};
static_assert(kinds::OneRowPerKind(kLaunch, kinds::kTurretKindCount));
// The kind field of this row reads 0, which is also kShotCatapult, so it cannot tell a caller that
// the lookup missed.
constexpr ProjectileKindRow kZeroRow{};
constexpr LaunchRow kZeroLaunch{};

}  // namespace

const ProjectileKindRow& Projectile_KindRow(int kind) {
  return (kind >= 0 && kind < kProjectileKinds) ? kRows[kind] : kZeroRow;
}

// The guard may pass only kinds that have a row: kZeppelin already has the index 18, one past the
// end of kLaunch.
const LaunchRow& Projectile_LaunchRow(int weaponKind) {
  return kinds::IsWeapon(weaponKind) ? kLaunch[kinds::WeaponIndex(weaponKind)] : kZeroLaunch;
}
