/*
 * Keeps timed actions in one fixed pool, linked by index into an active list sorted by start tick
 * and a free list, and runs the due ones each tick. Action_New takes a record off the free list
 * and fills it, Action_Insert puts it in line to run, and Action_Free returns it. Action_RunTick
 * walks the active list and shares g_walk with insert and free, so handlers may add or remove
 * records during the walk. Action_ResetPool or Action_RestorePool must come before the first
 * allocation, because zeroed records do not form a free list.
 */
#include "game/sim/action_pool.h"

#include "game/sim/impact_action.h"
#include "game/sim/level_record.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/timed_actions.h"

ActionPool g_Actions;

namespace {

// Allocated means off the free list but not yet on the active one; Action_Insert accepts that
// state alone, so a record cannot be linked twice.
enum : uint8_t { kFree = 0, kAllocated = 1, kLinked = 2 };
uint8_t g_recordState[kActionPoolSize];

// The three tables are indexed by ActionType and a null entry skips that stage. The timer type has
// no handlers at first, so it just occupies its record until its end tick.
ActionHandler g_start[kActionTypeCount] = {
    Build_Start,      Produce_Start,        Upgrade_Start,  Repair_Start, Demolish_Start,
    SetHeading_Start, Flight_Start,         Impact_Start,   Spell_Start,  Research_Start,
    FireAction_Start, CancelResearch_Start, SendGold_Start, nullptr};
ActionHandler g_update[kActionTypeCount] = {
    Build_Update,      Produce_Update, nullptr, Repair_Update, nullptr,
    nullptr,           Flight_Update,  nullptr, Spell_Update,  Research_Update,
    FireAction_Update, nullptr,        nullptr, nullptr};
ActionHandler g_finish[kActionTypeCount] = {
    Build_Finish, Produce_Finish, nullptr,         Repair_Finish, nullptr, nullptr, Flight_Finish,
    nullptr,      Spell_Finish,   Research_Finish, nullptr,       nullptr, nullptr, nullptr};

// The dispatcher's walk. While it runs, frees and inserts keep its next record correct, so a
// record freed by a handler is never run and a freed record is never freed twice.
struct Walk {
  bool active = false;
  int16_t current = kNoAction;
  // A handler may free its record and get the same index back for a new action, so the record's
  // state cannot tell the dispatcher what happened; this flag can.
  bool currentFreed = false;
  int16_t next = kNoAction;
};
Walk g_walk;

bool Valid(int16_t i) { return i >= 0 && i < kActionPoolSize; }

}  // namespace

// The free list runs through prev from the last record down, so a fresh pool hands out 1023, then
// 1022, and ends at record 0, whose prev is -1.
void Action_ResetPool() {
  for (int i = 0; i < kActionPoolSize; ++i) {
    TimedAction& a = g_Actions.records[i];
    a.startTick = -1;
    a.prev = static_cast<int16_t>(i - 1);
    a.next = static_cast<int16_t>(i + 1);
    g_recordState[i] = kFree;
  }
  g_Actions.records[kActionPoolSize - 1].next = kNoAction;
  g_Actions.activeHead = kNoAction;
  g_Actions.freeHead = kActionPoolSize - 1;
  g_walk = Walk{};
}

void Action_SavePool(ActionPoolCopy* copy) {
  copy->pool = g_Actions;
  for (int i = 0; i < kActionPoolSize; ++i) copy->recordState[i] = g_recordState[i];
}

// The walk is not part of the copy and is cleared, so this must not be called from a handler.
void Action_RestorePool(const ActionPoolCopy& copy) {
  g_Actions = copy.pool;
  for (int i = 0; i < kActionPoolSize; ++i) g_recordState[i] = copy.recordState[i];
  g_walk = Walk{};
}

int16_t Action_Alloc() {
  const int16_t i = g_Actions.freeHead;
  if (!Valid(i)) return kNoAction;
  g_Actions.freeHead = g_Actions.records[i].prev;
  g_recordState[i] = kAllocated;
  return i;
}

// The start tick must be set before and stay fixed while linked, as the list order rests on it.
// Among equal ticks the newest comes first: 50 put into 40, 50, 60 lands before the old 50.
void Action_Insert(int16_t index) {
  if (!Valid(index) || g_recordState[index] != kAllocated) return;
  TimedAction& a = g_Actions.records[index];
  g_recordState[index] = kLinked;
  int16_t before = kNoAction;  // the record the new one goes in front of
  int16_t last = kNoAction;
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    if (g_Actions.records[i].startTick >= a.startTick) {
      before = i;
      break;
    }
    last = i;
  }
  a.prev = last;
  a.next = before;
  if (last == kNoAction) {
    g_Actions.activeHead = index;
  } else {
    g_Actions.records[last].next = index;
  }
  if (before != kNoAction) g_Actions.records[before].prev = index;
  // The walk reads the link after its current record once the handlers ran.
  if (g_walk.active && !g_walk.currentFreed && last == g_walk.current) g_walk.next = index;
}

void Action_Free(int16_t index) {
  if (!Valid(index) || g_recordState[index] == kFree) return;
  TimedAction& a = g_Actions.records[index];
  if (g_recordState[index] == kLinked) {
    if (g_walk.active) {
      if (index == g_walk.next) g_walk.next = a.next;
      if (index == g_walk.current) g_walk.currentFreed = true;
    }
    if (a.prev == kNoAction) {
      g_Actions.activeHead = a.next;
    } else {
      g_Actions.records[a.prev].next = a.next;
    }
    if (a.next != kNoAction) g_Actions.records[a.next].prev = a.prev;
  }
  // prev becomes the free link here, so the unlinking above has to come first.
  a.prev = g_Actions.freeHead;
  g_Actions.freeHead = index;
  g_recordState[index] = kFree;
}

bool Action_IsActive(int16_t index) { return Valid(index) && g_recordState[index] == kLinked; }

// The record is not linked yet: the caller fills its parameters and then calls Action_Insert. The
// serial advances only when a record was found.
int16_t Action_New(uint8_t type, uint8_t owner, uint8_t slot, int32_t start, int32_t end) {
  const int16_t i = Action_Alloc();
  if (i == kNoAction) return kNoAction;
  TimedAction& a = g_Actions.records[i];
  a.startTick = start;
  a.endTick = end;
  a.serial = g_Sim.actionSerial++;
  a.type = type;
  a.subtype = 0;
  a.owner = owner;
  a.slot = slot;
  for (uint8_t& b : a.p.raw) b = 0;
  return i;
}

void Action_Cancel(uint8_t ownerValue, uint8_t ownerMask, uint8_t slotValue, uint8_t slotMask) {
  if (g_Sim.sessionRole != kRoleLocal) CancelFilter_Add(ownerValue, ownerMask, slotValue, slotMask);
  int16_t i = g_Actions.activeHead;
  while (i != kNoAction) {
    const TimedAction& a = g_Actions.records[i];
    const int16_t next = a.next;
    // A Produce works on a weapon slot: it answers to the weapon's cancellation (class 0),
    // never to a castle piece's (class 0x08) that happens to carry the same number.
    const uint8_t owner = a.type == kActProduce ? static_cast<uint8_t>(a.owner & ~0x38) : a.owner;
    // The value must lie within its mask or nothing matches. A Produce owned by 0x09 is compared
    // as 0x01.
    if ((owner & ownerMask) == ownerValue && (a.slot & slotMask) == slotValue &&
        (a.owner & 0x40) == 0) {
      // The counters are corrected by the free of the object (piece or weapon), not here.
      Action_Free(i);
    }
    i = next;
  }
}

int16_t Action_FindByType(int player, int type) {
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    const TimedAction& a = g_Actions.records[i];
    if ((a.owner & 7) == player && a.type == type) return i;
  }
  return kNoAction;
}

int16_t Action_FindBySlot(int player, int slot) {
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    const TimedAction& a = g_Actions.records[i];
    if ((a.owner & 7) == player && a.slot == slot) return i;
  }
  return kNoAction;
}

void Action_SetHandlers(int type, ActionHandler start, ActionHandler update, ActionHandler finish) {
  if (type < 0 || type >= kActionTypeCount) return;
  g_start[type] = start;
  g_update[type] = update;
  g_finish[type] = finish;
}

// A record with start 100 and end 102 gets start at 100, update at 101, and update then finish at
// 102, after which it is freed. Both ticks are matched by equality, so a skipped tick would miss
// them.
void Action_RunTick() {
  const uint32_t day = g_Sim.dayCounter & 0x1FFF;
  // Set ahead of the early return, so night also changes on ticks with no action due.
  g_Sim.night = (day >= 0x1401 && day <= 0x1BFF) ? 1 : 0;
  if (Level_Current().timeOfDay == 3) g_Sim.night = 1;

  const int32_t t0 = static_cast<int32_t>(g_Sim.tick);
  int16_t i = g_Actions.activeHead;
  if (i == kNoAction || g_Actions.records[i].startTick > t0) return;
  g_walk.active = true;
  while (i != kNoAction && g_Actions.records[i].startTick <= static_cast<int32_t>(g_Sim.tick)) {
    TimedAction& a = g_Actions.records[i];
    g_walk.current = i;
    g_walk.currentFreed = false;
    g_walk.next = a.next;
    if (a.type < kActionTypeCount) {
      const int type = a.type;
      const int32_t t = static_cast<int32_t>(g_Sim.tick);
      ActionHandler h = a.startTick == t ? g_start[type] : g_update[type];
      if (h != nullptr) h(i);
      if (!g_walk.currentFreed && a.endTick == static_cast<int32_t>(g_Sim.tick)) {
        if (g_finish[type] != nullptr) g_finish[type](i);
        if (!g_walk.currentFreed) Action_Free(i);
      }
    }
    i = g_walk.next;
  }
  g_walk = Walk{};
}

// The pointer leads into the pool and is good until the timer is freed, normally at start +
// duration; null means the pool is full.
TimerParams* Action_CreateTimer(int32_t start, int32_t duration, int32_t a, int32_t b, int32_t c,
                                int32_t d) {
  const int16_t i = Action_New(kActTimer, 0, 0, start, start + duration);
  if (i == kNoAction) return nullptr;
  TimerParams& p = g_Actions.records[i].p.timer;
  p.d = d;
  p.duration = duration;
  p.a = a;
  p.b = b;
  p.c = c;
  Action_Insert(i);
  return &p;
}
