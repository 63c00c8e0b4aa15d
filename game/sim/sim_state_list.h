// Every value the simulation keeps from one tick to the next, in one list. The state hash, the
// snapshot and the reset are all made from it, so a value cannot be left out of one of them.
//
// Each entry is X(kind, how, record, field): `record field` names the value (field empty for
// the whole record). The kinds:
//   kShared  every peer holds the same value; the hash covers it, in the order listed;
//   kOwn     this peer's own view of the match (the local player, the pacing of its messages);
//   kDerived follows from shared values or from the match set-up and is not hashed again (a
//            pointer into the level's ground, the set-up input the level records already carry).
// `how` names the way a value is hashed and copied: kPlain its bytes, kActions the action pool
// with its bookkeeping, kLevel a level record without its local-player byte, kProjectile a
// projectile record without its padding, kSeed the generator.
//
// A record listed field by field must list every field: a compile-time check counts them.
#pragma once

#include <type_traits>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/hit_damage.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"

// clang-format off
#define ZW_SIM_STATE(X) \
  /* Player records and names, the action pool, the burning spots, the collision grid. */ \
  X(kShared, kPlain, g_Players, ) \
  X(kShared, kPlain, g_PlayerNames, ) \
  X(kShared, kActions, g_Actions, ) \
  X(kShared, kPlain, g_BurnSpots, ) \
  X(kShared, kPlain, g_Collision, ) \
  /* Level records (both parts and the backup the spells restore from) and their tables. */ \
  X(kShared, kLevel, g_LevelRecords, ) \
  X(kShared, kLevel, g_LevelBackup, ) \
  X(kShared, kPlain, g_Platforms, ) \
  X(kShared, kPlain, g_WindTable, ) \
  X(kShared, kPlain, g_WeaponCalibration, ) \
  X(kDerived, kPlain, g_WeaponLimitFloor, ) /* set-up input; its effect is in the level records */ \
  X(kDerived, kPlain, g_HeightMap, ) /* the level's ground */ \
  /* Wind beside the table: the storm's offset, calm, the shot simulation's accumulators. */ \
  X(kShared, kPlain, g_BaseWindX, ) \
  X(kShared, kPlain, g_BaseWindZ, ) \
  X(kShared, kPlain, g_WindOff, ) \
  X(kShared, kPlain, g_Sim, .windAccumulator) \
  /* The generator and the clock. */ \
  X(kShared, kSeed, Rng_GetSeed, ) \
  X(kShared, kPlain, g_Sim, .tick) \
  X(kShared, kPlain, g_Sim, .dayCounter) \
  X(kShared, kPlain, g_Sim, .night) \
  X(kShared, kPlain, g_Sim, .matchRunning) \
  X(kShared, kPlain, g_Sim, .chapter) \
  X(kShared, kPlain, g_Sim, .level) \
  X(kShared, kPlain, g_Sim, .levelPart) \
  X(kShared, kPlain, g_Sim, .gameType) \
  X(kShared, kPlain, g_Sim, .actionSerial) \
  X(kOwn, kPlain, g_Sim, .sessionRole) \
  X(kOwn, kPlain, g_Sim, .localPlayer) \
  /* The narrator's research, magic and shot ticks follow the local player. */ \
  X(kOwn, kPlain, g_Sim, .lastResearchTick) \
  X(kOwn, kPlain, g_Sim, .lastMagicTick) \
  X(kOwn, kPlain, g_Sim, .lastShotTick) \
  X(kOwn, kPlain, g_Sim, .keepAlarmLast) /* paces the local player's keep alarm */ \
  X(kShared, kPlain, g_Sim, .superweaponCountdown) \
  X(kShared, kPlain, g_Sim, .hotseatTurnLength) \
  X(kShared, kPlain, g_Sim, .tutorialWeaponNote) \
  /* Statistics sampling. */ \
  X(kShared, kPlain, g_Sim, .statIndex) \
  X(kShared, kPlain, g_Sim, .statPeriodExp) \
  X(kShared, kPlain, g_Sim, .gameEnd) \
  X(kShared, kPlain, g_SpellHistory, ) /* the statistics' spell spending, beside the records' */ \
  X(kDerived, kPlain, g_Sim, .matchSeed) /* the set-up's seed; the generator is hashed */ \
  /* World-rule values. */ \
  X(kShared, kPlain, g_World, .effectLevels) \
  X(kOwn, kPlain, g_World, .goldMessageCooldown) /* paces the local player's gold message */ \
  X(kShared, kPlain, g_World, .turnCounter) \
  X(kShared, kPlain, g_World, .tutorialStep) \
  X(kShared, kPlain, g_World, .tutorialStart) \
  X(kShared, kPlain, g_World, .reminderCount) \
  /* Spell state. */ \
  X(kShared, kPlain, g_Spells, ) \
  /* The shot being processed and the aiming simulation's last result. */ \
  X(kShared, kPlain, g_ShotContext, .action) \
  X(kShared, kPlain, g_ShotContext, .serial) \
  X(kShared, kPlain, g_ShotContext, .owner) \
  X(kShared, kPlain, g_ShotContext, .carrierId) \
  X(kShared, kPlain, g_ShotContext, .shooter) \
  X(kDerived, kPlain, g_ShotContext, .record) /* the record being traced */ \
  X(kShared, kProjectile, g_ShotSim, ) \
  X(kShared, kPlain, g_ShotSimulationActive, ) \
  X(kShared, kPlain, g_CoverQuery, ) \
  /* The view's faced player and its cover scan, and the view the rules read: this peer's. */ \
  X(kOwn, kPlain, g_FacedView, ) \
  X(kOwn, kPlain, g_LocalView, )
// clang-format on

namespace sim_state {

enum Kind { kShared, kOwn, kDerived };
enum How { kPlain, kActions, kLevel, kProjectile, kSeed };

// The number of values an aggregate's brace initialiser takes with every brace left out: its
// scalar fields, each array counted by its elements. Two lists of fields compare equal by it
// only when neither leaves a field out.
struct AnyValue {
  template <class T>
  operator T() const noexcept;
};

template <class R, class... A>
constexpr int AggregateValues() {
  if constexpr (requires { R{A{}..., AnyValue{}}; }) return AggregateValues<R, A..., AnyValue>();
  else return static_cast<int>(sizeof...(A));
}

template <class T>
constexpr int Values() {
  if constexpr (std::is_array_v<T>)
    return static_cast<int>(std::extent_v<T>) * Values<std::remove_extent_t<T>>();
  else if constexpr (std::is_class_v<T>) return AggregateValues<T>();
  else return 1;
}

// A field's type, named through the record so that only the record's own fields are counted.
template <class R, class F>
struct FieldOf {
  using type = std::remove_cvref_t<F>;
};

template <class R>
constexpr int ListedValues() {
  int n = 0;
#define ZW_SIM_STATE_COUNT(kind, how, record, field) \
  if constexpr (sizeof(#field) > 1 && std::is_same_v<std::remove_cvref_t<decltype(record)>, R>) \
    n += Values<typename FieldOf<R, decltype(record field)>::type>();
  ZW_SIM_STATE(ZW_SIM_STATE_COUNT)
#undef ZW_SIM_STATE_COUNT
  return n;
}

template <bool byField, class R>
constexpr bool Complete() {
  if constexpr (byField) return ListedValues<R>() == Values<R>();
  else return true;
}

// A record listed by its fields must list them all.
#define ZW_SIM_STATE_COMPLETE(kind, how, record, field) \
  static_assert(Complete<(sizeof(#field) > 1), std::remove_cvref_t<decltype(record)>>(), \
                "a field of " #record " is missing from the state list");
ZW_SIM_STATE(ZW_SIM_STATE_COMPLETE)
#undef ZW_SIM_STATE_COMPLETE

}  // namespace sim_state
