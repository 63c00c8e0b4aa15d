#include "game/sim/state_hash.h"

#include <bit>
#include <cstddef>
#include <type_traits>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/hit_damage.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/world_rules.h"

namespace {

// Records hashed as raw bytes must have no padding and be laid out little-endian, so that their
// bytes are their fields in order on every peer.
static_assert(std::endian::native == std::endian::little);

struct Fnv64 {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  // One integer, least significant byte first.
  template <typename T>
  requires std::is_integral_v<T>
  void Int(T v) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v);
    for (size_t i = 0; i < sizeof(T); ++i) {
      const uint8_t b = static_cast<uint8_t>(u & 0xFF);
      Bytes(&b, 1);
      if constexpr (sizeof(T) > 1) u = static_cast<U>(u >> 8);
    }
  }
  template <typename T, size_t N>
  void Ints(const T (&a)[N]) {
    for (const T& v : a) Int(v);
  }
  template <typename T>
  void Records(const T* a, size_t n) {
    static_assert(std::has_unique_object_representations_v<T>,
                  "a padded record needs field-by-field hashing");
    Bytes(a, n * sizeof(T));
  }
};

// A level record without its local-player byte: every peer's copy names its own player.
void LevelRecordFields(Fnv64& f, const LevelRecord& r) {
  LevelRecord copy = r;
  copy.localPlayer = 0;
  f.Records(&copy, 1);
}

void ProjectileFields(Fnv64& f, const ProjectileRecord& r) {
  f.Int(r.kind);
  f.Int(r.dragDenominator);
  f.Int(r.dragNumerator);
  f.Int(r.x);
  f.Int(r.y);
  f.Int(r.z);
  f.Int(r.vx);
  f.Int(r.vy);
  f.Int(r.vz);
  f.Int(r.thrustTicks);
  f.Int(r.heading);
  f.Int(r.elevation);
  f.Int(r.prevX);
  f.Int(r.prevY);
  f.Int(r.prevZ);
  f.Int(r.hitX);
  f.Int(r.hitY);
  f.Int(r.hitZ);
  f.Int(r.result);
  f.Int(r.simTicks);
}

}  // namespace

uint64_t Sim_StateHash() {
  Fnv64 f;
  // Player records and names.
  f.Records(g_Players, kPlayers);
  f.Bytes(g_PlayerNames, sizeof g_PlayerNames);
  // The action pool: every record's common fields and its whole parameter block.
  f.Int(g_Actions.activeHead);
  f.Int(g_Actions.freeHead);
  for (const TimedAction& a : g_Actions.records) {
    f.Int(a.startTick);
    f.Int(a.endTick);
    f.Int(a.serial);
    f.Int(a.type);
    f.Int(a.subtype);
    f.Int(a.owner);
    f.Int(a.slot);
    f.Int(a.prev);
    f.Int(a.next);
    f.Bytes(a.p.raw, sizeof a.p.raw);
  }
  // Pools and grids: burning spots, the collision cells with their node pool.
  f.Records(g_BurnSpots, 2);
  f.Records(&g_Collision, 1);
  // Level records (both parts and the backup the spells restore from) and their tables.
  for (const LevelRecord& r : g_LevelRecords) LevelRecordFields(f, r);
  LevelRecordFields(f, g_LevelBackup);
  f.Records(&g_Platforms[0][0], sizeof g_Platforms / sizeof(int32_t));
  f.Records(g_WindTable, 256);
  f.Records(g_WeaponCalibration, 18);
  // Wind beside the table: the storm's offset, calm, the shot simulation's accumulators.
  f.Int(g_BaseWindX);
  f.Int(g_BaseWindZ);
  f.Int(g_WindOff);
  f.Ints(g_Sim.windAccumulator);
  // The generator and the clock.
  f.Int(Rng_GetSeed());
  f.Int(g_Sim.tick);
  f.Int(g_Sim.dayCounter);
  f.Int(g_Sim.night);
  f.Int(g_Sim.matchRunning);
  f.Int(g_Sim.chapter);
  f.Int(g_Sim.level);
  f.Int(g_Sim.levelPart);
  f.Int(g_Sim.gameType);
  f.Int(g_Sim.actionSerial);
  // The narrator's research, magic and shot ticks follow the local player: like it, they stay
  // out of the hash.
  f.Ints(g_Sim.superweaponCountdown);
  f.Int(g_Sim.hotseatTurnLength);
  f.Int(g_Sim.tutorialWeaponNote);
  // Statistics sampling.
  f.Int(g_Sim.statIndex);
  f.Int(g_Sim.statPeriodExp);
  f.Int(g_Sim.gameEnd);
  // World-rule values. The gold-message cooldown and the keep alarm's memory only pace the local
  // player's messages, so like the local player itself they stay out of the hash.
  f.Ints(g_World.effectLevels);
  f.Int(g_World.turnCounter);
  f.Int(g_World.tutorialStep);
  f.Int(g_World.tutorialStart);
  f.Int(g_World.reminderCount);
  // Spell state.
  f.Int(g_Spells.stormCount);
  f.Ints(g_Spells.goldSpellCount);
  f.Ints(g_Spells.iceCount);
  f.Int(g_Spells.lastSpellKind);
  // The shot being processed and the aiming simulation's last result.
  f.Int(g_ShotContext.action);
  f.Int(g_ShotContext.serial);
  f.Int(g_ShotContext.owner);
  f.Int(g_ShotContext.carrierId);
  f.Int(g_ShotContext.shooter);
  ProjectileFields(f, g_ShotSim);
  f.Int(g_ShotSim.ticks);
  f.Int(g_ShotSimulationActive);
  f.Int(g_CoverQuery.ex);
  f.Int(g_CoverQuery.ez);
  f.Int(g_CoverQuery.tx);
  f.Int(g_CoverQuery.tz);
  f.Int(g_CoverQuery.objectId);
  return f.h;
}
