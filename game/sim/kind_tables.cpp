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

const uint8_t kReload[kWeaponKindCount] = {18, 24, 18, 24, 18, 14, 14, 14, 14, 15,
                                           15, 18, 22, 22, 30, 22, 22, 30, 1,  1};
const uint8_t kFireDelay[kWeaponKindCount] = {3, 3, 3, 3, 3, 255, 255, 255, 255, 3,
                                              3, 3, 0, 0, 1, 0,   0,   1,   0,   0};
const uint8_t kProjectiles[kWeaponKindCount] = {1, 1, 3, 1, 5, 1, 1, 1, 1, 1,
                                                1, 4, 1, 2, 1, 1, 5, 1, 1, 1};
const int16_t kMountHeight[kWeaponKindCount] = {-130, -130, -330, -281, -600,  -50,  -50,
                                                -50,  -50,  -70,  -70,  -150,  -60,  -60,
                                                -110, -130, -80,  -110, -3484, -3800};
const int16_t kBarrel[kWeaponKindCount] = {-20, -20, 25, -20, -32, 0,  0,  0,  0, 0,
                                           0,   260, 40, 40,  13,  80, 80, 25, 0, 0};
const uint8_t kElevationLow[kWeaponKindCount] = {38, 38, 38, 38, 38, 20, 20, 20, 20, 5,
                                                 5,  20, 22, 22, 68, 38, 22, 68, 0,  0};
const uint8_t kElevationHigh[kWeaponKindCount] = {38, 38, 38, 38, 38, 40, 40, 40, 40, 65,
                                                  65, 20, 22, 22, 68, 38, 22, 68, 0,  0};
const uint8_t kPowderUse[kWeaponKindCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 1, 2, 1, 1, 5, 1, 0, 0};

const uint8_t kSpellCharge[16] = {100, 100, 60, 90, 120, 150, 90,  60,
                                  150, 120, 60, 60, 200, 200, 200, 200};

namespace {

bool IsWeapon(int kind) { return kind >= kFirstWeapon && kind < kKindCount; }

}  // namespace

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
int16_t ShotCost(int kind) { return IsWeapon(kind) ? kPrice[kind + 30] : 0; }
uint8_t Reload(int kind) { return IsWeapon(kind) ? kReload[kind - kFirstWeapon] : 0; }
uint8_t FireDelay(int kind) { return IsWeapon(kind) ? kFireDelay[kind - kFirstWeapon] : 0; }
uint8_t Projectiles(int kind) { return IsWeapon(kind) ? kProjectiles[kind - kFirstWeapon] : 0; }
int16_t MountHeight(int kind) { return IsWeapon(kind) ? kMountHeight[kind - kFirstWeapon] : 0; }
int16_t Barrel(int kind) { return IsWeapon(kind) ? kBarrel[kind - kFirstWeapon] : 0; }
uint8_t ElevationLow(int kind) { return IsWeapon(kind) ? kElevationLow[kind - kFirstWeapon] : 0; }
uint8_t ElevationHigh(int kind) { return IsWeapon(kind) ? kElevationHigh[kind - kFirstWeapon] : 0; }
uint8_t PowderUse(int kind) { return IsWeapon(kind) ? kPowderUse[kind - kFirstWeapon] : 0; }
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
  f.U8s(kReload, kWeaponKindCount);
  f.U8s(kFireDelay, kWeaponKindCount);
  f.U8s(kProjectiles, kWeaponKindCount);
  f.I16s(kMountHeight, kWeaponKindCount);
  f.I16s(kBarrel, kWeaponKindCount);
  f.U8s(kElevationLow, kWeaponKindCount);
  f.U8s(kElevationHigh, kWeaponKindCount);
  f.U8s(kPowderUse, kWeaponKindCount);
  f.U8s(kSpellCharge, 16);
  return f.h;
}

}  // namespace kinds
