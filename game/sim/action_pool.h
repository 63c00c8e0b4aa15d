// The timed-action pool: 1024 fixed records in a start-tick-sorted active list and a free
// list, and the per-tick dispatcher that runs their start, update and finish handlers.
#pragma once

#include <cstdint>
#include <type_traits>

constexpr int kActionPoolSize = 1024;
constexpr int16_t kNoAction = -1;

enum ActionType : uint8_t {
  kActBuild = 0,
  kActProduce = 1,
  kActUpgrade = 2,
  kActRepair = 3,
  kActDemolish = 4,
  kActSetHeading = 5,
  kActProjectileFlight = 6,
  kActImpact = 7,
  kActSpell = 8,
  kActResearch = 9,
  kActFire = 10,
  kActCancelResearch = 11,
  kActSendGold = 12,
  kActTimer = 13,
  kActionTypeCount = 14,
};

// ActionOwner: player bits 0-2, order class bits 3-5, bit 6 never cancelled.
enum : uint8_t {
  kOwnerBuild = 0x08,  // build, produce, repair
  kOwnerSendGold = 0x20,
  kOwnerUpgrade = 0x28,
  kOwnerResearch = 0x30,
  kOwnerKeep = 0x40,  // never cancelled
  kOwnerSetHeading = 0x40,
  kOwnerDemolish = 0x48,
};

// Parameter layouts by type (all fit the 44-byte block).
struct BuildParams {  // Build and Produce
  int16_t kind, x, z, rotation, player, totalTicks, index;
};
struct UpgradeParams {
  uint8_t firstKind, lastKind, player, listHead;
  int8_t step;
};
struct RepairParams {
  int16_t kind, player, piece, hitPoints, counter;
};
struct DemolishParams {
  int16_t kind, player, index;
};
struct SetHeadingParams {
  int16_t value;
};
struct ResearchParams {
  uint8_t item, player;
  int16_t remaining;
};
struct FireParams {  // subtype 0, a weapon's shot
  int16_t kind, x, y, z, power, heading, elevation;
  int16_t pad;
  int32_t simTicks;
};
struct SpellCastParams {  // Fire subtype 1
  uint8_t target, count;
  uint16_t random;
  uint8_t bytes[24];
};
struct CancelResearchParams {
  int32_t result;
  uint8_t reason, player;
};
struct SendGoldParams {
  int16_t amount;
  uint8_t player, target;
};
struct TimerParams {
  int32_t d, duration, a, b, c;
};

struct TimedAction {
  int32_t startTick;
  int32_t endTick;
  int32_t serial;
  uint8_t type;
  uint8_t subtype;
  uint8_t owner;
  uint8_t slot;
  int16_t prev;
  int16_t next;
  union {
    uint8_t raw[44];
    BuildParams build;
    UpgradeParams upgrade;
    RepairParams repair;
    DemolishParams demolish;
    SetHeadingParams heading;
    ResearchParams research;
    FireParams fire;
    SpellCastParams spell;
    CancelResearchParams cancel;
    SendGoldParams gold;
    TimerParams timer;
  } p;
};
static_assert(sizeof(TimedAction) == 64);
static_assert(std::is_trivially_copyable_v<TimedAction>);

struct ActionPool {
  TimedAction records[kActionPoolSize];
  int16_t activeHead;
  int16_t freeHead;
};
extern ActionPool g_Actions;

using ActionHandler = void (*)(int index);

void Action_ResetPool();

// A copy of the whole pool with its bookkeeping, taken between ticks, for tools that restart
// from one started level many times.
struct ActionPoolCopy {
  ActionPool pool;
  uint8_t recordState[kActionPoolSize];
};
void Action_SavePool(ActionPoolCopy* copy);
void Action_RestorePool(const ActionPoolCopy& copy);
// The free head, or -1 when every record is in use.
int16_t Action_Alloc();
void Action_Insert(int16_t index);
void Action_Free(int16_t index);
// Allocates a record and fills the common fields (serial from the counter); -1 when full.
int16_t Action_New(uint8_t type, uint8_t owner, uint8_t slot, int32_t start, int32_t end);
void Action_Cancel(uint8_t ownerValue, uint8_t ownerMask, uint8_t slotValue, uint8_t slotMask);
int16_t Action_FindByType(int player, int type);
int16_t Action_FindBySlot(int player, int slot);
void Action_RunTick();
TimerParams* Action_CreateTimer(int32_t start, int32_t duration, int32_t a, int32_t b, int32_t c,
                                int32_t d);
// The handlers of one type: start, update, finish (null: none). Later rules install theirs.
void Action_SetHandlers(int type, ActionHandler start, ActionHandler update, ActionHandler finish);
// Whether the record is on the active list (not freed).
bool Action_IsActive(int16_t index);
