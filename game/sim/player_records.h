// The four player records: accounts, limits, castle placement, the piece, ruin and weapon
// pools with their index-linked lists, the castle grids, computer-opponent state, statistics
// and end-of-match figures. Static, reset at every level start, never allocated.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/sim/castle_frame.h"
#include "game/sim/kind_tables.h"

constexpr int kPlayers = 4;
constexpr int kPieceSlots = 200;
constexpr int kRuinSlots = 30;
constexpr int kWeaponSlots = 13;
constexpr int kGridW = 32;
constexpr int kGridH = 24;
constexpr int kGridCells = kGridW * kGridH;
constexpr int kStatSamples = 50;
constexpr uint8_t kNone = 255;          // end of a list, no object
constexpr uint8_t kReservedCell = 254;  // a grid cell reserved by an order
constexpr uint8_t kFirstRuinCell = 13;  // ruin r is 13 + r in the ruin and weapon grid

// PlacementWord: cell x bits 0-4, cell z bits 5-9, kind bits 10-15.
inline int PlacementX(uint16_t w) { return w & 31; }
inline int PlacementZ(uint16_t w) { return (w >> 5) & 31; }
inline int PlacementKind(uint16_t w) { return w >> 10; }
inline uint16_t MakePlacement(int kind, int x, int z) {
  return static_cast<uint16_t>(((kind & 63) << 10) | ((z & 31) << 5) | (x & 31));
}
// ObjectId: slot bits 0-15, player bits 16-17, class bits 20-23 (1 a castle piece).
inline uint32_t PieceObjectId(int player, int piece) {
  return (static_cast<uint32_t>((player & 3) | 0x10) << 16) | static_cast<uint32_t>(piece);
}
inline uint32_t UnitObjectId(int player, int slot) {
  return (static_cast<uint32_t>(player & 3) << 16) | static_cast<uint32_t>(slot);
}

struct CastlePiece {
  uint8_t prev;  // in the free list: the next free record
  uint8_t next;
  uint16_t placement;
  uint16_t state;  // bits 0-11 ticks left, 12-13 own rotation, 14 work in progress, 15 repair
  uint8_t hitPoints;
  uint8_t countdown;  // construction: ticks to the next hit point; 1 once demolition is ordered
  int32_t hitWord;    // -1 when taken; written by the hit processing
};
static_assert(sizeof(CastlePiece) == 12);

struct Ruin {
  uint8_t prev;
  uint8_t next;
  uint16_t placement;  // cell and kind of the building that collapsed
  uint16_t state;      // the collapsed piece's state word (bits 12-13 its rotation)
};
static_assert(sizeof(Ruin) == 6);

// The weapon-only part of a weapon slot (kinds 34-51).
struct WeaponPart {
  uint8_t power;
  uint8_t power2;        // the computer opponent's aiming power
  uint16_t orientation;  // heading (half degrees) bits 0-9, elevation index bits 10-15
  uint16_t orientation2;
  uint16_t targetOrientation;
  uint16_t targetInfo[2];  // computer targeting; the first has the target player in 14-15
  int16_t targetX;         // 0x7FFF none
  int16_t targetZ;
  uint8_t course;    // the computer opponent's aiming counter
  uint8_t demolish;  // 1 once demolition is ordered
  int16_t fireState[2];
  uint8_t reserved[2];
};
// The unit-only part (kinds 52 and 53).
struct UnitPart {
  int16_t x, y, z;
  int16_t prevX, prevY, prevZ;
  int16_t targetX, targetZ;
  uint16_t course;  // the zeppelin's wanted heading in bits 0-11
  uint8_t timer;
  uint8_t demolish;  // 1 once demolition is ordered
  uint16_t courseCopy;
  uint8_t hitCounter;  // hits taken from light shots (three destroy the unit)
  uint8_t reserved;
};
static_assert(sizeof(WeaponPart) == 24 && sizeof(UnitPart) == 24);

struct WeaponSlot {
  uint8_t prev;
  uint8_t next;
  uint16_t placement;  // units: only the kind
  uint16_t state;      // bits 0-11 ticks left, 12-13 rotation, 14-15 busy
  uint16_t unitWord;   // weapons: miss correction; zeppelin: heading and flags; carrier: amount
  uint32_t carrierId;  // weapons: the piece under the first cell; units: their own id
  union {
    WeaponPart w;
    UnitPart u;
  };
};
static_assert(sizeof(WeaponSlot) == 36);

// The demolish flag of a weapon or a unit.
inline uint8_t& SlotDemolishFlag(WeaponSlot& s) {
  return PlacementKind(s.placement) >= kinds::kZeppelin ? s.u.demolish : s.w.demolish;
}
inline uint8_t SlotDemolishFlag(const WeaponSlot& s) {
  return PlacementKind(s.placement) >= kinds::kZeppelin ? s.u.demolish : s.w.demolish;
}

struct AiTargetEntry {
  int16_t target;  // 255 none
  uint8_t a;
  uint8_t b;
};

struct PlayerRecord {
  int32_t gold;
  int32_t account;          // a computer player's reserve
  int32_t reserved;         // a human player's booked orders (zero or negative)
  uint32_t unlock;          // bit item - 90
  uint32_t spellsLearnt;    // bit spell - 110
  uint32_t maintLevels[3];  // 2 bits per piece kind 0-33
  uint8_t maintPercent;
  int8_t maintSetting;
  uint8_t keepPiece;
  uint8_t spellsInEffect;
  int8_t originX;
  int8_t originZ;
  int16_t baseHeight;
  int16_t boxXMin, boxXMax, boxZMin, boxZMax;
  uint16_t directionWord;  // octant of player q's castle in bits 4q..4q+2
  uint8_t rotation;
  uint8_t personality;  // computer: personality; human: profile index
  uint8_t researchScript;
  uint8_t windmillState;
  uint8_t pieceHead, pieceFree, pieceCount, orderedPieces;
  uint8_t ruinHead, ruinFree, ruinCount;
  uint8_t weaponHead, weaponFree, weaponCount, producing, weaponLimit;
  uint8_t computerSkill;  // 0 human
  uint8_t scanCursor;
  uint8_t distress;
  uint8_t coatOfArms;
  uint8_t spellEffectByte;
  uint8_t pad0;
  int16_t researchTicks;
  int16_t spellCountdown;
  int16_t magicCharge;
  uint16_t magicWord;
  uint8_t magicByte;
  uint8_t carrierUnderWay;
  int16_t population;
  int16_t growthRate;
  int16_t populationCap;
  uint8_t taxRate;
  uint8_t researchItem;
  uint8_t spellItem;
  uint8_t targetPlayer;
  uint8_t enemyMask;
  uint8_t magicShield;
  uint8_t categories[18][2];  // {existing, in construction} per count category
  uint8_t pad1[2];
  int32_t budgets[4];  // walls and towers, weapons, research, other pieces
  CastlePiece pieces[kPieceSlots];
  Ruin ruins[kRuinSlots];
  WeaponSlot weapons[kWeaponSlots];
  AiTargetEntry aiTargets[12];
  uint8_t pieceGrid[kGridCells];  // (x, z) at x * 24 + z
  uint8_t ruinWeaponGrid[kGridCells];
  uint8_t flagGrid[8 * kGridH];  // 2 bits per cell
  // Statistics history (one index for all arrays and players).
  uint16_t statScore[kStatSamples];
  int16_t statCastleValue[kStatSamples];
  int16_t statDamage[kStatSamples];
  int16_t statGold[kStatSamples];
  uint8_t statWeaponValue[kStatSamples];
  uint8_t statResearch[kStatSamples];
  uint8_t statPopulation[kStatSamples];
  // End-of-match figures.
  int16_t shotsFired;
  uint16_t hits;
  uint16_t peopleLost;
  int32_t damageDone;
  int32_t bombDamage;
  int32_t goldOnShots;
  int32_t goldOnResearch;
  int32_t goldOnSpells;
  int32_t incomeTotal;
  int32_t timeSeconds;
  int16_t spellTimers[4];
  uint8_t team;
  int8_t outcome;          // 0 playing, 1 won, -1 out
  uint8_t byDirection[3];  // the other players ordered by the direction of their castles
  uint8_t targetCycle;
  uint8_t castleHit;
  uint8_t spellLevels[6];
  uint8_t reservedTail[63];  // room for further end-of-match figures
};
static_assert(sizeof(PlayerRecord) == 5640);
static_assert(std::is_trivially_copyable_v<PlayerRecord> &&
              std::is_standard_layout_v<PlayerRecord>);

// Budget indexes.
enum : int { kBudgetWalls = 0, kBudgetWeapons = 1, kBudgetResearch = 2, kBudgetPieces = 3 };

extern PlayerRecord g_Players[kPlayers];
extern char g_PlayerNames[kPlayers][24];

// Burning spots: kept beside the records and reset with the pools.
struct BurnSpot {
  uint8_t prev;
  uint8_t next;
  uint16_t size;
  uint16_t ticksLeft;
  int16_t x;
  int16_t z;
};
static_assert(sizeof(BurnSpot) == 10);
struct BurnSpotPool {
  BurnSpot spots[50];
  uint8_t activeHead;
  uint8_t freeHead;
  int8_t count;
  uint8_t pad;
};
extern BurnSpotPool g_BurnSpots[2];

// Grid helpers: -1 for a cell outside the 32 x 24 grid.
inline int Castle_GridIndex(int x, int z) {
  return (x >= 0 && x < kGridW && z >= 0 && z < kGridH) ? x * kGridH + z : -1;
}
// Whether an object of the kind at cell (x, z) lies inside the grid (kind 0-53).
bool Castle_FootprintInGrid(int kind, int x, int z);
// Writes the value into every cell of the kind's footprint at (x, z) that lies in the grid.
void Castle_FillFootprint(uint8_t* grid, int kind, int x, int z, uint8_t value);
// Marks the kind's footprint at (x, z) reserved in the grid for an order of player p, freeing
// any ruin of p's that lies under it.
void Castle_ReserveFootprint(uint8_t* grid, int p, int kind, int x, int z);
// Player p's castle frame in world units.
CastleFrame<int32_t> Castle_Frame(int p);
// World centre of an object of footprint f at cell (x, z) of player p's castle.
void Castle_CellToWorld(int p, int x, int z, int footprint, int32_t* wx, int32_t* wz);
// The castle cell under a world point; false when the point lies on no cell of the grid.
// A world point's offsets along the castle's own x and z axes, from its origin corner.
void Castle_WorldToLocal(int p, int32_t x, int32_t z, int32_t* a, int32_t* b);
bool Castle_WorldToCell(int p, int32_t x, int32_t z, int* cx, int* cz);

void Castle_ResetPools();
// A player's team as the match's slots give it.
void Players_SetTeam(int player, int team);

uint8_t Piece_Alloc(int p);
void Piece_Link(int p, uint8_t i);
uint8_t Ruin_Alloc(int p);
void Ruin_Place(int p, uint8_t i);
void Castle_FreeRuin(int p, uint8_t i);
uint8_t Weapon_AllocSlot(int p);
void Weapon_LinkSlot(int p, uint8_t i);
// Clears a weapon slot's fields the way an allocation does.
void Weapon_ClearSlot(WeaponSlot& s);

int Castle_QueryCell(int p, int x, int z, int towersAsWalls);
int Castle_FlagAt(int p, int x, int z);
void Castle_SetFlag(int p, int x, int z, int bits);
int32_t Castle_BuildingCoord(int p, int piece, char axis);
int32_t Castle_WeaponCoord(int p, int slot, char axis);
int Castle_CountObjects(int p, int kind, int withConstruction);
int Castle_CountWeaponsOfKind(int p, int kind);
int Castle_CountBurnSpotsAt(int p, int cx, int cz);
int16_t Castle_BurningValue(int p);
int32_t Castle_Worth(int p);
int Castle_CountRuinsAt(int p, int cx, int cz);
// The first piece of the kind in the active list (newest first); 255 when none.
uint8_t Castle_FirstPieceOfKind(int p, int kind);
// Whether the player owns a completed piece of the kind.
bool Castle_OwnsCompleted(int p, int kind);
void Text_CopyName24(char* destination, const char* source);

// The row of the maintenance screen whose level a castle-piece kind takes: 0 the keep, 1 the
// walls, towers and gate, 2 the farmhouse and stonemason, 3 the other buildings, 4 the two
// platforms (whose weapons the row stands for); -1 for a kind of no row.
int Upgrades_RowOfKind(int kind);
// The maintenance screen's five rows (kinds 29, 0, 20, 24, 31): a player's level of each row.
void Upgrades_ReadRows(int player, uint8_t rows[5]);
// A player's maintenance levels from the five rows' levels (0-3 each).
void Upgrades_StoreRows(int player, const uint8_t rows[5]);
