#include "tools/simrun/match.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "game/core/action_pool.h"
#include "game/core/collision_grid.h"
#include "game/core/game_file.h"
#include "game/core/game_state.h"
#include "game/core/int_math.h"
#include "game/core/level_record.h"
#include "game/core/player_records.h"
#include "game/core/projectile_flight.h"
#include "game/core/random.h"
#include "game/core/sim_state.h"
#include "game/core/spells.h"
#include "game/core/state_hash.h"
#include "game/core/victory_statistics.h"
#include "game/core/world_rules.h"
#include "platform/archive/archive.h"

#ifndef SIMRUN_DATA_DIR
#define SIMRUN_DATA_DIR "data"
#endif

namespace simrun {

namespace {

int16_t g_Flat[kHeightMapCells];

bool LoadSine(ArcContainer* container) {
  CGameFile file(container);
  if (!file.Open("Data/sinelist.dat", kGameFileRead)) return false;
  std::vector<uint8_t> bytes(kSineEntries * 2);
  const int32_t n = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return SineTable_LoadBytes(bytes.data(), n) == 1;
}

// The match rules of a four-computer skirmish: everyone against everyone, each player's keep
// vital, a time limit beyond the tick limit.
void ApplyMatchRules(LevelRecord& r, const MatchOptions& o) {
  r.teams = 0xE4;  // team p for player p
  r.timeLimit = 255;
  r.timeGoal = 0;
  r.goldGoal = 0;
  r.populationGoal = 0;
  r.keepMustStand = 0;
  for (int p = 0; p < kPlayers; ++p) {
    r.skill[p] = static_cast<uint8_t>(o.skills[p]);
    r.platform[p] = 254;
    r.enemy1[p] = r.enemy2[p] = static_cast<uint8_t>(15 & ~(1 << p));
    r.vitalBuildings[p] = 1u << (29 - 18);
    r.buildingGoal[p] = 0;
  }
}

int KeepsStanding(int* last) {
  int n = 0;
  for (int p = 0; p < kPlayers; ++p) {
    if (Castle_CountObjects(p, 29, 0) > 0) {
      ++n;
      *last = p;
    }
  }
  return n;
}

// Orders of the players seen in the action pool (each order's serial once).
std::set<int32_t> g_SeenOrders[4];
void TallyOrders(MatchResult& result) {
  for (int16_t i = g_Actions.activeHead, guard = 0; i >= 0 && guard < kActionPoolSize;
       i = g_Actions.records[i].next, ++guard) {
    const TimedAction& a = g_Actions.records[i];
    if (a.type != kActBuild && a.type != kActProduce) continue;
    const int p = a.owner & 7;
    if (p >= kPlayers || !g_SeenOrders[p].insert(a.serial).second) continue;
    if (a.type == kActBuild) {
      ++result.tally[p].built;
    } else {
      ++result.tally[p].produced;
    }
  }
}

uint64_t MatchHash() {
  // The rule values beside the records join the simulation's hash.
  uint64_t h = Sim_StateHash();
  const auto mix = [&h](const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  mix(&g_World, sizeof g_World);
  mix(&g_Sim.statIndex, 1);
  mix(&g_Sim.statPeriodExp, 1);
  return h;
}

}  // namespace

bool Match_Prepare(const MatchOptions& o) {
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  const std::string cpr = o.dataDir + "/Data/Main.cpr";
  if (container == nullptr || arc_AppendArchive(container, cpr.c_str()) != 1) {
    std::fprintf(stderr, "simrun: cannot open %s\n", cpr.c_str());
    if (container != nullptr) arc_ReleaseContainer(container);
    return false;
  }
  bool ok = LoadSine(container);
  if (!ok) std::fprintf(stderr, "simrun: Data/sinelist.dat missing or damaged\n");
  g_Sim = SimState{};
  g_Game = GameState{};
  g_Sim.chapter = 8;
  g_Sim.level = static_cast<int8_t>(o.level);
  g_Sim.gameType = static_cast<uint8_t>(o.gameType);
  Action_ResetPool();
  Collision_Reset();
  ShotRules_InstallHandlers();
  Spell_ResetState();
  int e = ok ? Level_ReadRecordFile(container, 8, o.level, 1, &g_LevelRecords[0]) : kLevelMissing;
  if (ok && e != kLevelOk) {
    std::fprintf(stderr, "simrun: level 8-%d: %s\n", o.level, Level_ErrorText(e));
    ok = false;
  }
  if (ok) {
    Level_ConvertPersonalities(0);
    ApplyMatchRules(g_LevelRecords[0], o);
    g_LevelRecords[1] = g_LevelRecords[0];
    for (int p = 0; p < kPlayers && ok; ++p) {
      e = Platform_ReadFile(container, g_LevelRecords[0].platform[p], g_Platforms[p]);
      if (e != kLevelOk) {
        std::fprintf(stderr, "simrun: platform: %s\n", Level_ErrorText(e));
        ok = false;
      }
    }
  }
  arc_ReleaseContainer(container);
  if (!ok) return false;
  // The skirmish set-up of the level preparation, without a human player.
  Match_FitPlatforms();
  Match_SetWeaponLimits();
  g_LevelRecords[1] = g_LevelRecords[0];
  Level_BackupRecord();
  Rng_Seed(o.seed);
  std::memset(g_Flat, 0, sizeof g_Flat);
  Level_Start(g_Flat);
  Players_FillFromLevel();
  for (int p = 0; p < kPlayers; ++p) g_Players[p].team = static_cast<uint8_t>(p);
  Match_PlaceCastles(Level_Current().map);
  g_Sim.localPlayer = Level_Current().localPlayer;
  Action_RunTick();  // the placement tick
  ++g_Sim.tick;
  g_Sim.matchRunning = 1;
  for (auto& s : g_SeenOrders) s.clear();
  return true;
}

void Match_RunTick() {
  Action_RunTick();
  World_Tick();
  ++g_Sim.tick;
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

MatchResult Match_Play(const MatchOptions& o) {
  MatchResult result;
  for (long t = 0; t < o.tickLimit; ++t) {
    Match_RunTick();
    if (g_Sim.tick % 8 == 0) TallyOrders(result);
    if (g_Game.gameEnd == 0) continue;
    // The rules decide for the watched (local) player; while other castles still fight, the
    // runner watches the next one standing, as a spectator would.
    int last = -1;
    const int standing = KeepsStanding(&last);
    if (standing <= 1) {
      result.winner = standing == 1 ? last : -1;
      break;
    }
    for (int p = 0; p < kPlayers; ++p) {
      if (g_Players[p].outcome == 1) {
        result.winner = p;
        break;
      }
    }
    if (result.winner >= 0) break;
    int next = g_Sim.localPlayer;
    for (int step = 1; step <= 4; ++step) {
      const int q = (g_Sim.localPlayer + step) & 3;
      if (Castle_CountObjects(q, 29, 0) > 0) {
        next = q;
        break;
      }
    }
    g_Sim.localPlayer = static_cast<uint8_t>(next);
    for (LevelRecord& r : g_LevelRecords) r.localPlayer = static_cast<uint8_t>(next);
    g_Game.gameEnd = 0;
  }
  result.ticks = g_Sim.tick;
  result.hash = MatchHash();
  return result;
}

void Match_Print(const MatchOptions& o, const MatchResult& r) {
  std::printf("match 8-%d, type %d, seed %u, skills %d %d %d %d\n", o.level, o.gameType, o.seed, o.skills[0], o.skills[1],
              o.skills[2], o.skills[3]);
  if (r.winner >= 0) {
    std::printf("winner: player %d at tick %u (%u s)\n", r.winner, r.ticks, r.ticks / 16);
  } else {
    std::printf("no winner by tick %u\n", r.ticks);
  }
  if (!o.quiet) {
    std::printf("player skill outcome  built produced    shots  hits acc   damage  income  "
                "on-shots on-research on-spells lost  time  score\n");
    for (int p = 0; p < kPlayers; ++p) {
      const PlayerRecord& s = g_Players[p];
      std::printf("%6d %5d %7d %6d %8d %8u %5u %3d %8d %7d %9d %11d %9d %4u %5d %6d\n", p,
                  o.skills[p], s.outcome, r.tally[p].built, r.tally[p].produced,
                  static_cast<unsigned>(static_cast<uint16_t>(s.shotsFired)), s.hits,
                  Records_Figure(2, p), s.damageDone, s.incomeTotal, s.goldOnShots, s.goldOnResearch,
                  s.goldOnSpells, s.peopleLost, s.timeSeconds, Stats_LatestScore(p));
    }
  }
  std::printf("hash %016" PRIx64 "\n", r.hash);
}

int RunMatchCommand(int argc, char** argv) {
  MatchOptions o;
  o.dataDir = SIMRUN_DATA_DIR;
  bool expect = false;
  uint64_t expected = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--data" && more) {
      o.dataDir = argv[++i];
    } else if (a == "--seed" && more) {
      o.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--level" && more) {
      o.level = std::atoi(argv[++i]);
    } else if (a == "--ticks" && more) {
      o.tickLimit = std::atol(argv[++i]);
    } else if (a == "--skills" && more) {
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &o.skills[0], &o.skills[1], &o.skills[2], &o.skills[3]) != 4) {
        std::fprintf(stderr, "simrun: --skills takes four values a,b,c,d\n");
        return 2;
      }
    } else if (a == "--expect" && more) {
      expect = true;
      expected = std::strtoull(argv[++i], nullptr, 16);
    } else if (a == "--type" && more) {
      o.gameType = std::atoi(argv[++i]);
    } else if (a == "--quiet") {
      o.quiet = true;
    } else {
      std::fprintf(stderr,
                   "usage: simrun match [--data DIR] [--seed N] [--level 1-4] [--ticks N] "
                   "[--type 0-3] [--skills a,b,c,d] [--expect HASH] [--quiet]\n");
      return 2;
    }
  }
  if (o.gameType < 0 || o.gameType > 3) {
    std::fprintf(stderr, "simrun: the game type is 0-3\n");
    return 2;
  }
  if (o.level < 1 || o.level > 4 || o.tickLimit < 1 || o.tickLimit > 10000000) {
    std::fprintf(stderr, "simrun: level must be 1-4 and ticks 1-10000000\n");
    return 2;
  }
  for (int s : o.skills) {
    if (s < 1 || s > 10) {
      std::fprintf(stderr, "simrun: computer skills are 1-10\n");
      return 2;
    }
  }
  if (!Match_Prepare(o)) return 1;
  const MatchResult r = Match_Play(o);
  Match_Print(o, r);
  if (expect && r.hash != expected) {
    std::fprintf(stderr, "simrun: hash %016" PRIx64 " differs from the expected %016" PRIx64 "\n", r.hash,
                 expected);
    return 1;
  }
  return 0;
}

}  // namespace simrun
