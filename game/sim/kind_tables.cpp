/*
 * Holds the rule tables for prices, times, pieces, weapons and spells, and answers lookups by
 * kind. The accessors check the range and return a neutral value for kinds outside a table, so
 * callers can ask about any kind. TablesChecksum condenses the values into one number that depends
 * on their order as well as their content.
 */
#include "game/sim/kind_tables.h"

namespace kinds {

// The position is the index, so unused entries must stay as zeros; removing one would shift every
// price after it. Shot costs repeat the weapon order 30 entries further on.
const int16_t kPrice[kPriceEntries] = {
    // 0-11 walls, 12-14 towers, 15 gate, 16-29 buildings, 30-33 auxiliary pieces
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 500, 500, 1200, 150, 0, 5000, 500,
    500, 700, 600, 700, 1200, 300, 400, 900, 900, 700, 2000, 0, 0, 0, 0,
    // 34-53 weapons and units
    600, 750, 600, 750, 850, 1500, 1500, 1500, 1500, 400, 400, 850, 750, 750, 800, 850, 850, 800,
    700, 0,
    // 54-63
    0, 600, 600, 800, 0, 0, 0, 0, 0, 0,
    // 64-83 shot costs of kinds 34-53
    35, 100, 90, 150, 150, 10, 10, 10, 10, 15, 100, 200, 60, 100, 300, 150, 220, 100, 150, 0,
    // 84-89
    0, 0, 0, 0, 0, 0,
    // 90-109 research items
    400, 700, 500, 800, 4000, 600, 600, 0, 400, 800, 800, 800, 800, 800, 800, 800, 600, 900, 1200,
    1500,
    // 110-125 spells
    300, 300, 300, 300, 400, 500, 400, 0, 500, 500, 0, 0, 700, 700, 700, 700,
    // 126-129
    0, 0, 0, 0};

// Shares its indices with kPrice: entry 29, the keep, has price 2000 and build time 50, and
// research items start at 90 in both.
const int16_t kBuildTime[kBuildTimeEntries] = {
    10, 10, 10, 10, 10, 10, 15, 15, 15, 15, 15, 15, 18, 24, 24, 0, 0, 90, 9, 15, 15, 18, 24, 60, 15,
    30, 32, 32, 15, 50, 0, 0, 0, 0,
    // 34-52 weapons and the zeppelin: production takes effect at once; 53 the carrier
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10,
    // 54-89 unused
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0,
    // 90-109 research times
    35, 30, 15, 30, 150, 20, 20, 60, 30, 30, 30, 50, 30, 50, 50, 50, 30, 30, 30, 30};

// kind, hit points, footprint, count category, top height
constexpr PieceRow kPieceRows[] = {
    {kSmallWallCross, 40, 1, 0, 751},
    {kSmallWallT, 40, 1, 0, 751},
    {kSmallWallStraight, 40, 1, 0, 751},
    {kSmallWallCorner, 40, 1, 0, 751},
    {kSmallWallEnd, 40, 1, 0, 751},
    {kSmallWallPost, 40, 1, 0, 751},
    {kLargeWallCross, 60, 1, 1, 1023},
    {kLargeWallT, 60, 1, 1, 1023},
    {kLargeWallStraight, 60, 1, 1, 1023},
    {kLargeWallCorner, 60, 1, 1, 1023},
    {kLargeWallEnd, 60, 1, 1, 1023},
    {kLargeWallPost, 60, 1, 1, 1023},
    {kSmallTower, 72, 1, 2, 945},
    {kLargeTower, 96, 1, 3, 1266},
    {kThirdTower, 128, 2, 4, 945},
    {kCastleGate, 96, 2, 17, 0},
    {kLavaCrater, 8, 1, 17, 0},
    {kSuperweapon, 96, 3, 15, 0},
    {kFarmhouse, 12, 2, 5, 0},
    {kTavern, 20, 2, 6, 0},
    {kStonemason, 24, 2, 7, 0},
    {kPowderFactory, 24, 2, 8, 0},
    {kSmithy, 24, 2, 9, 0},
    {kNoModel23, 48, 2, 17, 0},
    {kTreasury, 48, 2, 10, 0},
    {kWindmill, 24, 4, 11, 0},
    {kInventor, 32, 2, 12, 0},
    {kWizardTower, 64, 4, 13, 0},
    {kStatue, 24, 2, 14, 0},
    {kKeep, 200, 4, 16, 0},
    {kCarrierShape, 12, 4, 17, 0},
    {kThrowerPlatform, 60, 3, 17, 0},
    {kHeavyPlatform, 96, 3, 17, 0},
    {kZeppelinShape, 12, 4, 17, 0},
};
// Accessors use the kind directly as the row number, so the rows must stay in kind order without
// gaps.
static_assert(OneRowPerPieceKind(kPieceRows));

// kind, footprint, reload, fire delay, projectiles, mount height, barrel, elevation low and high,
// powder use
constexpr WeaponRow kWeaponRows[] = {
    {kCatapult, 3, 18, 3, 1, -130, -20, 38, 38, 0},
    {kFireCatapult, 3, 24, 3, 1, -130, -20, 38, 38, 0},
    {kLangerFritz, 3, 18, 3, 3, -330, 25, 38, 38, 0},
    {kHeisseGina, 3, 24, 3, 1, -281, -20, 38, 38, 0},
    {kTrebuchet, 3, 18, 3, 5, -600, -32, 38, 38, 0},
    {kNoModel39, 3, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel40, 3, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel41, 3, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel42, 3, 14, 255, 1, -50, 0, 20, 40, 0},
    {kBallista, 1, 15, 3, 1, -70, 0, 5, 65, 0},
    {kFireBallista, 1, 15, 3, 1, -70, 0, 5, 65, 0},
    {kAtlanticBallista, 3, 18, 3, 4, -150, 260, 20, 20, 0},
    {kCannon, 1, 22, 0, 1, -60, 40, 22, 22, 1},
    {kDoubleCannon, 1, 22, 0, 2, -60, 40, 22, 22, 2},
    {kRocketLauncherMk2, 1, 30, 1, 1, -110, 13, 68, 68, 1},
    {kDickeLuise, 3, 22, 0, 1, -130, 80, 38, 38, 1},
    {kHoellenorgel, 3, 22, 0, 5, -80, 80, 22, 22, 5},
    {kRocketLauncher, 1, 30, 1, 1, -110, 25, 68, 68, 1},
    {kZeppelin, 4, 1, 0, 1, -3484, 0, 0, 0, 0},
    {kCarrier, 4, 1, 0, 1, -3800, 0, 0, 0, 0},
};
// Rows are reached through WeaponIndex, so each weapon or unit kind needs its row in its place.
static_assert(OneRowPerKind(kWeaponRows, kWeaponKindCount));

// Entry i belongs to spell kFirstSpell + i; spell 0 is answered separately by SpellCharge.
const uint8_t kSpellCharge[16] = {100, 100, 60, 90, 120, 150, 90,  60,
                                  150, 120, 60, 60, 200, 200, 200, 200};

int16_t Price(int index) { return index >= 0 && index < kPriceEntries ? kPrice[index] : 0; }
int16_t BuildTime(int index) {
  return index >= 0 && index < kBuildTimeEntries ? kBuildTime[index] : 0;
}
// Kinds 34-53 find their shot cost at entries 64-83: a catapult (34) reads entry 64, which is 35,
// and a cannon (46) reads entry 76, which is 60.
int16_t ShotCost(int kind) { return IsWeaponOrUnit(kind) ? kPrice[kind + 30] : 0; }

namespace {

// An all-zero row for kinds that are no weapon, so the one-line accessors below return 0 without a
// test of their own.
constexpr WeaponRow kNoWeapon{};
const WeaponRow& Row(int kind) {
  return IsWeaponOrUnit(kind) ? kWeaponRows[WeaponIndex(kind)] : kNoWeapon;
}

}  // namespace

// The 0 for kinds that are no piece has to be caught before dividing by it, as GoldBonus and
// CountDamage do.
uint8_t MaxHitPoints(int kind) { return IsPiece(kind) ? kPieceRows[kind].hitPoints : 0; }
// Unknown kinds cover one cell rather than none, so a loop over the footprint still visits the
// placement's own cell.
int Footprint(int kind) {
  if (IsPiece(kind)) return kPieceRows[kind].footprint;
  return IsWeaponOrUnit(kind) ? Row(kind).footprint : 1;
}
// Category 17 serves kinds that are no piece as well as several piece rows, such as the gate and
// the platforms.
int CountCategory(int kind) { return IsPiece(kind) ? kPieceRows[kind].countCategory : 17; }
int16_t TopHeight(int kind) { return IsWallOrTower(kind) ? kPieceRows[kind].topHeight : 0; }

uint8_t Reload(int kind) { return Row(kind).reload; }
uint8_t FireDelay(int kind) { return Row(kind).fireDelay; }
uint8_t Projectiles(int kind) { return Row(kind).projectiles; }
int16_t MountHeight(int kind) { return Row(kind).mountHeight; }
int16_t Barrel(int kind) { return Row(kind).barrel; }
uint8_t ElevationLow(int kind) { return Row(kind).elevationLow; }
uint8_t ElevationHigh(int kind) { return Row(kind).elevationHigh; }
uint8_t PowderUse(int kind) { return Row(kind).powderUse; }
// Spell 0 has a fixed charge of 50, while other numbers outside the sixteen spells give 0. For
// example, kFirstSpell + 2 reads the third entry, 60.
uint8_t SpellCharge(int spell) {
  if (spell == 0) return 50;
  return spell >= kFirstSpell && spell < kFirstSpell + 16 ? kSpellCharge[spell - kFirstSpell] : 0;
}

namespace {

// The 32-bit FNV-1a hash: each byte is mixed in by exclusive or before the multiplication, so
// swapping two different values changes the sum too.
struct Fnv {
  uint32_t h = 2166136261u;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 16777619u;
  }
  void U8s(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) Byte(p[i]);
  }
  // Splits each value by shifts, low byte first, so the sum does not depend on the machine's byte
  // order.
  void I16s(const int16_t* p, int n) {
    for (int i = 0; i < n; ++i) {
      const uint16_t v = static_cast<uint16_t>(p[i]);
      Byte(static_cast<uint8_t>(v));
      Byte(static_cast<uint8_t>(v >> 8));
    }
  }
  // Feeds one field of every piece row. The return type of the lambda decides whether one or two
  // bytes are hashed per row, so changing that type changes the checksum even if the values stay
  // the same.
  template <typename Field>
  void Pieces(Field field) {
    for (const PieceRow& r : kPieceRows) {
      const auto v = field(r);
      if constexpr (sizeof v == 1) {
        Byte(static_cast<uint8_t>(v));
      } else {
        I16s(&v, 1);
      }
    }
  }
  // The same for the weapon rows, again with the width taken from the lambda's return type.
  template <typename Field>
  void Column(Field field) {
    for (const WeaponRow& w : kWeaponRows) {
      const auto v = field(w);
      if constexpr (sizeof v == 1) {
        Byte(static_cast<uint8_t>(v));
      } else {
        I16s(&v, 1);
      }
    }
  }
};

}  // namespace

// Adding, reordering or widening a column changes the result, so sums are comparable only between
// programs that feed the same columns in the same order. The kind numbers of the rows are not
// hashed themselves.
uint32_t TablesChecksum() {
  Fnv f;
  f.I16s(kPrice, kPriceEntries);
  f.I16s(kBuildTime, kBuildTimeEntries);
  // The piece rows column by column, each per-kind column followed by the weapons' entries, as
  // the separate tables were summed.
  f.Pieces([](const PieceRow& r) { return uint8_t{r.hitPoints}; });
  // Weapons and units have no hit points, so their share of this column is a zero byte per kind.
  for (int i = 0; i < kWeaponKindCount; ++i) f.Byte(0);
  f.Pieces([](const PieceRow& r) { return int8_t{r.footprint}; });
  f.Column([](const WeaponRow& w) { return int8_t{w.footprint}; });
  f.Pieces([](const PieceRow& r) { return uint8_t{r.countCategory}; });
  // Top heights enter only for kinds 0-14, the walls and towers, matching the kinds TopHeight
  // looks up; the heights in later rows do not affect the sum.
  for (int k = kSmallWallCross; k <= kThirdTower; ++k) f.I16s(&kPieceRows[k].topHeight, 1);
  // The weapon rows column by column, as the separate tables were summed.
  f.Column([](const WeaponRow& w) { return uint8_t{w.reload}; });
  f.Column([](const WeaponRow& w) { return uint8_t{w.fireDelay}; });
  f.Column([](const WeaponRow& w) { return uint8_t{w.projectiles}; });
  f.Column([](const WeaponRow& w) { return int16_t{w.mountHeight}; });
  f.Column([](const WeaponRow& w) { return int16_t{w.barrel}; });
  f.Column([](const WeaponRow& w) { return uint8_t{w.elevationLow}; });
  f.Column([](const WeaponRow& w) { return uint8_t{w.elevationHigh}; });
  f.Column([](const WeaponRow& w) { return uint8_t{w.powderUse}; });
  f.U8s(kSpellCharge, 16);
  return f.h;
}

}  // namespace kinds
