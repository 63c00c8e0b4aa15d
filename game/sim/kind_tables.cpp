#include "game/sim/kind_tables.h"

namespace kinds {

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

const uint8_t kHitPoints[kKindCount] = {
    40, 40, 40, 40, 40, 40, 60, 60, 60, 60, 60, 60, 72,  96, 128, 96, 8,
    96, 12, 20, 24, 24, 24, 48, 48, 24, 32, 64, 24, 200, 12, 60,  96, 12};  // weapons and units: 0

const int8_t kFootprint[kKindCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 3,
                                       2, 2, 2, 2, 2, 2, 2, 4, 2, 4, 2, 4, 4, 3, 3, 4, 3, 3,
                                       3, 3, 3, 3, 3, 3, 3, 1, 1, 3, 1, 1, 1, 3, 3, 1, 4, 4};

const uint8_t kCountCategory[kPieceKindCount] = {0,  0,  0,  0,  0,  0,  1,  1,  1,  1, 1, 1,
                                                 2,  3,  4,  17, 17, 15, 5,  6,  7,  8, 9, 17,
                                                 10, 11, 12, 13, 14, 16, 17, 17, 17, 17};

const int16_t kTopHeight[15] = {751,  751,  751,  751,  751, 751,  1023, 1023,
                                1023, 1023, 1023, 1023, 945, 1266, 945};

// kind, reload, fire delay, projectiles, mount height, barrel, elevation low and high, powder use
constexpr WeaponRow kWeaponRows[] = {
    {kCatapult, 18, 3, 1, -130, -20, 38, 38, 0},
    {kFireCatapult, 24, 3, 1, -130, -20, 38, 38, 0},
    {kLangerFritz, 18, 3, 3, -330, 25, 38, 38, 0},
    {kHeisseGina, 24, 3, 1, -281, -20, 38, 38, 0},
    {kTrebuchet, 18, 3, 5, -600, -32, 38, 38, 0},
    {kNoModel39, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel40, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel41, 14, 255, 1, -50, 0, 20, 40, 0},
    {kNoModel42, 14, 255, 1, -50, 0, 20, 40, 0},
    {kBallista, 15, 3, 1, -70, 0, 5, 65, 0},
    {kFireBallista, 15, 3, 1, -70, 0, 5, 65, 0},
    {kAtlanticBallista, 18, 3, 4, -150, 260, 20, 20, 0},
    {kCannon, 22, 0, 1, -60, 40, 22, 22, 1},
    {kDoubleCannon, 22, 0, 2, -60, 40, 22, 22, 2},
    {kRocketLauncherMk2, 30, 1, 1, -110, 13, 68, 68, 1},
    {kDickeLuise, 22, 0, 1, -130, 80, 38, 38, 1},
    {kHoellenorgel, 22, 0, 5, -80, 80, 22, 22, 5},
    {kRocketLauncher, 30, 1, 1, -110, 25, 68, 68, 1},
    {kZeppelin, 1, 0, 1, -3484, 0, 0, 0, 0},
    {kCarrier, 1, 0, 1, -3800, 0, 0, 0, 0},
};
static_assert(OneRowPerKind(kWeaponRows, kWeaponKindCount));

const uint8_t kSpellCharge[16] = {100, 100, 60, 90, 120, 150, 90,  60,
                                  150, 120, 60, 60, 200, 200, 200, 200};

int16_t Price(int index) { return index >= 0 && index < kPriceEntries ? kPrice[index] : 0; }
int16_t BuildTime(int index) {
  return index >= 0 && index < kBuildTimeEntries ? kBuildTime[index] : 0;
}
uint8_t MaxHitPoints(int kind) { return kind >= 0 && kind < kKindCount ? kHitPoints[kind] : 0; }
int Footprint(int kind) { return kind >= 0 && kind < kKindCount ? kFootprint[kind] : 1; }
int CountCategory(int kind) {
  return kind >= 0 && kind < kPieceKindCount ? kCountCategory[kind] : 17;
}
int16_t TopHeight(int kind) { return kind >= 0 && kind < 15 ? kTopHeight[kind] : 0; }
int16_t ShotCost(int kind) { return IsWeaponOrUnit(kind) ? kPrice[kind + 30] : 0; }

namespace {

constexpr WeaponRow kNoWeapon{};
const WeaponRow& Row(int kind) {
  return IsWeaponOrUnit(kind) ? kWeaponRows[WeaponIndex(kind)] : kNoWeapon;
}

}  // namespace

uint8_t Reload(int kind) { return Row(kind).reload; }
uint8_t FireDelay(int kind) { return Row(kind).fireDelay; }
uint8_t Projectiles(int kind) { return Row(kind).projectiles; }
int16_t MountHeight(int kind) { return Row(kind).mountHeight; }
int16_t Barrel(int kind) { return Row(kind).barrel; }
uint8_t ElevationLow(int kind) { return Row(kind).elevationLow; }
uint8_t ElevationHigh(int kind) { return Row(kind).elevationHigh; }
uint8_t PowderUse(int kind) { return Row(kind).powderUse; }
uint8_t SpellCharge(int spell) {
  if (spell == 0) return 50;
  return spell >= kFirstSpell && spell < kFirstSpell + 16 ? kSpellCharge[spell - kFirstSpell] : 0;
}

namespace {

struct Fnv {
  uint32_t h = 2166136261u;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 16777619u;
  }
  void U8s(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i) Byte(p[i]);
  }
  void I16s(const int16_t* p, int n) {
    for (int i = 0; i < n; ++i) {
      const uint16_t v = static_cast<uint16_t>(p[i]);
      Byte(static_cast<uint8_t>(v));
      Byte(static_cast<uint8_t>(v >> 8));
    }
  }
  template <typename Field>
  void Column(Field field) {
    for (const WeaponRow& w : kWeaponRows) {
      const auto v = field(w);
      if constexpr (sizeof v == 1) {
        Byte(v);
      } else {
        I16s(&v, 1);
      }
    }
  }
};

}  // namespace

uint32_t TablesChecksum() {
  Fnv f;
  f.I16s(kPrice, kPriceEntries);
  f.I16s(kBuildTime, kBuildTimeEntries);
  f.U8s(kHitPoints, kKindCount);
  f.U8s(reinterpret_cast<const uint8_t*>(kFootprint), kKindCount);
  f.U8s(kCountCategory, kPieceKindCount);
  f.I16s(kTopHeight, 15);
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
