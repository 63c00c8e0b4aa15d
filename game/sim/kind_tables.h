// The constant rule values of every object kind, research item and spell. Static data, never
// written: every peer of a network game reads the same values.
#pragma once

#include <cstdint>

namespace kinds {

constexpr int kKindCount = 54;        // object kinds 0-53
constexpr int kPieceKindCount = 34;   // castle pieces 0-33
constexpr int kFirstWeapon = 34;      // weapons 34-51, units 52-53
constexpr int kWeaponKindCount = 20;  // per-weapon tables, indexed by kind - 34
constexpr int kPriceEntries = 130;
constexpr int kBuildTimeEntries = 110;
constexpr int kFirstResearch = 90;  // research items 90-109
constexpr int kFirstSpell = 110;    // spells 110-125
constexpr int kCategoryCount = 18;  // count categories 0-17; 17 is not counted

constexpr uint8_t kKeep = 29;
constexpr uint8_t kZeppelin = 52;
constexpr uint8_t kCarrier = 53;

// Prices: kinds 0-53, shot cost of weapon kind k at k + 30, research 90-109, spells 110-125.
extern const int16_t kPrice[kPriceEntries];
// Build and research times in steps of 16 ticks: kinds 0-53 and research items 90-109.
extern const int16_t kBuildTime[kBuildTimeEntries];
// Per castle-piece kind 0-33 (weapons and units have no hit points and no category).
extern const uint8_t kHitPoints[kKindCount];
extern const int8_t kFootprint[kKindCount];
extern const uint8_t kCountCategory[kPieceKindCount];
extern const int16_t kTopHeight[15];  // kinds 0-14
// Per weapon or unit, indexed by kind - 34.
extern const uint8_t kReload[kWeaponKindCount];
extern const uint8_t kFireDelay[kWeaponKindCount];
extern const uint8_t kProjectiles[kWeaponKindCount];
extern const int16_t kMountHeight[kWeaponKindCount];
extern const int16_t kBarrel[kWeaponKindCount];
extern const uint8_t kElevationLow[kWeaponKindCount];  // 0 for the units
extern const uint8_t kElevationHigh[kWeaponKindCount];
extern const uint8_t kPowderUse[kWeaponKindCount];
// Per spell, indexed by spell - 110: the magic charge a cast needs.
extern const uint8_t kSpellCharge[16];

// Bounds-checked reads; an index outside a table reads 0.
int16_t Price(int index);
int16_t BuildTime(int index);
uint8_t MaxHitPoints(int kind);
int Footprint(int kind);      // 1 for a kind outside 0-53, so a footprint walk stays small
int CountCategory(int kind);  // 17 (not counted) outside 0-33
int16_t TopHeight(int kind);  // 0 outside 0-14
int16_t ShotCost(int kind);   // price entry kind + 30 for kinds 34-53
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
