// The constant rule values of every object kind, research item and spell. Static data, never
// written: every peer of a network game reads the same values.
#pragma once

#include <cstdint>

namespace kinds {

constexpr int kKindCount = 54;       // object kinds 0-53
constexpr int kPieceKindCount = 34;  // castle pieces 0-33
constexpr int kPriceEntries = 130;
constexpr int kBuildTimeEntries = 110;
constexpr int kFirstResearch = 90;  // research items 90-109
constexpr int kFirstSpell = 110;    // spells 110-125
constexpr int kCategoryCount = 18;  // count categories 0-17; 17 is not counted

// The castle-piece kinds, in the order of every per-piece table. Each wall family comes in six
// joint shapes: cross, T, straight, corner, end, post.
enum PieceKind : uint8_t {
  kSmallWallCross,
  kSmallWallT,
  kSmallWallStraight,
  kSmallWallCorner,
  kSmallWallEnd,
  kSmallWallPost,
  kLargeWallCross,
  kLargeWallT,
  kLargeWallStraight,
  kLargeWallCorner,
  kLargeWallEnd,
  kLargeWallPost,
  kSmallTower,
  kLargeTower,
  kThirdTower,  // no model
  kCastleGate,
  kLavaCrater,
  kSuperweapon,
  kFarmhouse,
  kTavern,
  kStonemason,
  kPowderFactory,
  kSmithy,
  kNoModel23,
  kTreasury,
  kWindmill,
  kInventor,
  kWizardTower,
  kStatue,
  kKeep,
  kCarrierShape,     // the gold carrier's collision shape
  kThrowerPlatform,  // ordered under the light throwers
  kHeavyPlatform,    // ordered under the heavy weapons
  kZeppelinShape,    // the zeppelin's collision shape
};
static_assert(kZeppelinShape + 1 == kPieceKindCount);

// A castle piece (0-33).
constexpr bool IsPiece(int kind) { return kind >= 0 && kind < kPieceKindCount; }
// The walls (0-11) and their two families of six joint shapes.
constexpr bool IsSmallWall(int kind) { return kind >= kSmallWallCross && kind <= kSmallWallPost; }
constexpr bool IsLargeWall(int kind) { return kind >= kLargeWallCross && kind <= kLargeWallPost; }
constexpr bool IsWall(int kind) { return kind >= kSmallWallCross && kind <= kLargeWallPost; }
constexpr bool IsTower(int kind) { return kind >= kSmallTower && kind <= kThirdTower; }
// The walls and towers (0-14): the pieces with a top height that weapons stand on.
constexpr bool IsWallOrTower(int kind) { return kind >= kSmallWallCross && kind <= kThirdTower; }
// The auxiliary pieces (30-33): the units' collision shapes and the weapons' platforms.
constexpr bool IsAuxiliary(int kind) { return kind >= kCarrierShape && kind <= kZeppelinShape; }
constexpr bool IsPlatform(int kind) { return kind == kThrowerPlatform || kind == kHeavyPlatform; }
// The bit of a piece kind in a piece mask (the buildable kinds, a piece search).
constexpr uint32_t PieceBit(int kind) { return 1u << kind; }

// The weapon and unit kinds, in the order of every per-weapon table.
enum WeaponKind : uint8_t {
  kCatapult = 34,
  kFireCatapult,
  kLangerFritz,
  kHeisseGina,
  kTrebuchet,
  kNoModel39,  // 39-42 have no model
  kNoModel40,
  kNoModel41,
  kNoModel42,
  kBallista,
  kFireBallista,
  kAtlanticBallista,
  kCannon,
  kDoubleCannon,
  kRocketLauncherMk2,
  kDickeLuise,
  kHoellenorgel,
  kRocketLauncher,
  kZeppelin,  // the flying unit
  kCarrier,   // the gold carrier
};
constexpr int kFirstWeapon = kCatapult;                           // weapons 34-51, units 52-53
constexpr int kLastWeapon = kRocketLauncher;                      // the last kind with a turret
constexpr int kWeaponKindCount = kCarrier - kFirstWeapon + 1;     // weapons and units
constexpr int kTurretKindCount = kLastWeapon - kFirstWeapon + 1;  // weapons only

// A weapon or unit (34-53).
constexpr bool IsWeaponOrUnit(int kind) { return kind >= kFirstWeapon && kind <= kCarrier; }
// A weapon with a turret (34-51), not a unit.
constexpr bool IsWeapon(int kind) { return kind >= kFirstWeapon && kind <= kLastWeapon; }
constexpr bool IsUnit(int kind) { return kind == kZeppelin || kind == kCarrier; }
// The throwing weapons, whose arm swings.
constexpr bool IsThrower(int kind) { return kind >= kCatapult && kind <= kTrebuchet; }
// The two ballistas that aim by elevation (and hunt zeppelins).
constexpr bool AimsByElevation(int kind) { return kind == kBallista || kind == kFireBallista; }
// The weapons that throw a burning pot.
constexpr bool HasFirePot(int kind) { return kind == kFireCatapult || kind == kHeisseGina; }
// The heavy weapons that stand on the large platform (kind 32) and turn with the castle.
constexpr bool IsHeavyWeapon(int kind) {
  return kind == kTrebuchet || kind == kAtlanticBallista || kind == kDickeLuise ||
         kind == kHoellenorgel;
}
// Index into a per-weapon table, and the bit of a kind in a weapon mask.
constexpr int WeaponIndex(int kind) { return kind - kFirstWeapon; }
constexpr uint32_t WeaponBit(int kind) { return 1u << WeaponIndex(kind); }

// True when a per-weapon table holds one row for each of the first `count` kinds from kFirstWeapon,
// in kind order; every such table is checked with it at compile time.
template <typename Row, int N>
constexpr bool OneRowPerKind(const Row (&rows)[N], int count) {
  if (N != count) return false;
  for (int i = 0; i < N; ++i) {
    if (static_cast<int>(rows[i].kind) != kFirstWeapon + i) return false;
  }
  return true;
}
// The same for a per-piece table: one row for each piece kind 0-33, in kind order.
template <typename Row, int N>
constexpr bool OneRowPerPieceKind(const Row (&rows)[N]) {
  if (N != kPieceKindCount) return false;
  for (int i = 0; i < N; ++i) {
    if (static_cast<int>(rows[i].kind) != i) return false;
  }
  return true;
}

// Prices: kinds 0-53, shot cost of weapon kind k at k + 30, research 90-109, spells 110-125.
extern const int16_t kPrice[kPriceEntries];
// Build and research times in steps of 16 ticks: kinds 0-53 and research items 90-109.
extern const int16_t kBuildTime[kBuildTimeEntries];
// One row per castle-piece kind, in kind order (weapons and units have no hit points and no
// category).
struct PieceRow {
  PieceKind kind;
  uint8_t hitPoints;
  int8_t footprint;       // the side of the square of castle cells
  uint8_t countCategory;  // 17 is not counted
  int16_t topHeight;      // the walls and towers only
};
extern const PieceRow kPieceRows[kPieceKindCount];
// One row per weapon or unit, in kind order.
struct WeaponRow {
  WeaponKind kind;
  int8_t footprint;
  uint8_t reload;
  uint8_t fireDelay;
  uint8_t projectiles;
  int16_t mountHeight;
  int16_t barrel;
  uint8_t elevationLow;  // 0 for the units
  uint8_t elevationHigh;
  uint8_t powderUse;
};
extern const WeaponRow kWeaponRows[kWeaponKindCount];
// Per spell, indexed by spell - 110: the magic charge a cast needs.
extern const uint8_t kSpellCharge[16];

// Bounds-checked reads; an index outside a table reads 0.
int16_t Price(int index);
int16_t BuildTime(int index);
uint8_t MaxHitPoints(int kind);
int Footprint(int kind);      // 1 for a kind outside 0-53, so a footprint walk stays small
int CountCategory(int kind);  // 17 (not counted) outside 0-33
int16_t TopHeight(int kind);  // 0 outside 0-14
int16_t ShotCost(int kind);   // price entry kind + 30 for the weapons and units
uint8_t Reload(int kind);
uint8_t FireDelay(int kind);
uint8_t Projectiles(int kind);
int16_t MountHeight(int kind);
int16_t Barrel(int kind);
uint8_t ElevationLow(int kind);
uint8_t ElevationHigh(int kind);
uint8_t PowderUse(int kind);
uint8_t SpellCharge(int spell);  // 50 for spell item 0

// FNV-1a over every table in a fixed order, little-endian; guards the transcription.
uint32_t TablesChecksum();

}  // namespace kinds
