#include "tools/simrun/match.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/state_hash.h"
#include "game/sim/timed_actions.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"
#include "platform/archive/archive.h"
#include "tools/simrun/arguments.h"
#include "tools/simrun/data_files.h"

#ifndef SIMRUN_DATA_DIR
#define SIMRUN_DATA_DIR "data"
#endif

namespace simrun {

namespace {

int16_t g_Flat[kHeightMapCells];

// The set-up of a four-computer skirmish, as the match set-up does it for its players: each
// position gets its computer skill and a team of its own (the custom set-up takes both from the
// player slots, into the record and the player records, before the records are filled, so that
// the filling makes everyone an enemy of everyone); from the quick game on the keep is vital
// (the skirmish set-up's vital buildings of every playing position).
void ApplySetup(LevelRecord& r, const MatchOptions& o, int gameType) {
  r.teams = 0xE4;  // team p for player p
  for (int p = 0; p < kPlayers; ++p) {
    r.skill[p] = static_cast<uint8_t>(o.skills[p]);
    g_Players[p].team = static_cast<uint8_t>(p);
    if (gameType >= 1) r.vitalBuildings[p] = 1u << (29 - 18);
  }
}

// A level of the campaign or the tutorial keeps its teams, goals and computers; a computer takes
// the human player's castle.
void ApplyComputerForHuman(LevelRecord& r, const MatchOptions& o) {
  for (int p = 0; p < kPlayers; ++p) {
    if (r.skill[p] == 0) r.skill[p] = static_cast<uint8_t>(o.skills[p]);
  }
}

// The game type a match plays by: the option's, else quick for a skirmish and a network level's
// own (levels 1-4 of chapter 7 are game types 0-3).
int GameTypeOf(const MatchOptions& o) {
  if (o.gameType >= 0) return o.gameType;
  return o.chapter == 7 ? (o.level - 1) & 3 : 1;
}

int g_RefusedPlacements = 0;

// The teams whose keeps still stand (players of one team fight on together); last is one of
// the standing players.
int TeamsStanding(int* last) {
  bool team[4] = {};
  int n = 0;
  for (int p = 0; p < kPlayers; ++p) {
    if (Castle_CountObjects(p, kinds::kKeep, 0) > 0) {
      const int t = g_Players[p].team & 3;
      if (!team[t]) ++n;
      team[t] = true;
      *last = p;
    }
  }
  return n;
}

// Completed orders, counted by the finish handlers of the match (the starting castle, placed
// before the match runs, does not count).
PlayerTally g_Tally[4];

void CountBuild(int action) {
  const BuildParams& b = g_Actions.records[action].p.build;
  // A lava crater is the rules' doing (an enemy's spell), not the player's order.
  if (g_Sim.matchRunning && b.index >= 0 && b.index < kPieceSlots && b.kind != kinds::kLavaCrater)
    ++g_Tally[b.player & 3].built;
  Build_Finish(action);
}

void CountProduce(int action) {
  const BuildParams& b = g_Actions.records[action].p.build;
  if (g_Sim.matchRunning && b.index >= 0 && b.index < kWeaponSlots)
    ++g_Tally[b.player & 3].produced;
  Produce_Finish(action);
}

}  // namespace

bool Match_Prepare(const MatchOptions& o) {
  ArcContainer* container = OpenDataArchive(o.dataDir);
  if (container == nullptr) return false;
  bool ok = LoadSineTable(container);
  if (!ok) std::fprintf(stderr, "simrun: Data/sinelist.dat missing or damaged\n");
  g_Sim = SimState{};
  // A network or hotseat level plays under the skirmish set-up's fitting of the castles: simrun
  // has no lobby or slots whose options would give the allowances.
  const bool configured = o.chapter == 7 || o.chapter == 8 || (o.chapter == 5 && o.level >= 9);
  const int gameType = GameTypeOf(o);
  g_Sim.chapter = static_cast<int8_t>(configured ? 8 : o.chapter);
  g_Sim.level = static_cast<int8_t>(configured && o.chapter != 8 ? gameType + 1 : o.level);
  g_Sim.gameType = static_cast<uint8_t>(gameType);
  g_RefusedPlacements = 0;
  Action_ResetPool();
  Collision_Reset();
  Spell_ResetState();
  Action_SetHandlers(kActBuild, Build_Start, Build_Update, CountBuild);
  Action_SetHandlers(kActProduce, Produce_Start, Produce_Update, CountProduce);
  for (PlayerTally& t : g_Tally) t = PlayerTally{};
  int e = ok ? Level_ReadRecordFile(container, o.chapter, o.level, o.part, &g_LevelRecords[0])
             : kLevelMissing;
  if (ok && e != kLevelOk) {
    TellLevelError(o.dataDir, o.chapter, o.level, e, o.part);
    ok = false;
  }
  if (ok) {
    Level_ConvertPersonalities(0);
    if (o.map >= 0) g_LevelRecords[0].map = static_cast<uint8_t>(o.map);
    if (configured) {
      ApplySetup(g_LevelRecords[0], o, gameType);
    } else {
      ApplyComputerForHuman(g_LevelRecords[0], o);
    }
    g_LevelRecords[1] = g_LevelRecords[0];
    for (int p = 0; p < kPlayers && ok; ++p) {
      e = Platform_ReadFile(container, g_LevelRecords[0].platform[p], g_Platforms[p]);
      if (e != kLevelOk) {
        std::fprintf(stderr, "simrun: platform: %s: %s\n",
                     Platform_FileName(g_LevelRecords[0].platform[p]).c_str(), Level_ErrorText(e));
        ok = false;
      }
    }
  }
  if (ok) Level_ReadGround(container, g_LevelRecords[0].map);
  arc_ReleaseContainer(container);
  if (!ok) return false;
  // The skirmish set-up of the level preparation, without a human player.
  Match_FitPlatforms(MatchSetup{});
  Match_SetWeaponLimits();
  g_LevelRecords[1] = g_LevelRecords[0];
  Level_BackupRecord();
  Rng_Seed(o.seed);
  std::memset(g_Flat, 0, sizeof g_Flat);
  Level_Start(g_Flat);
  Players_FillFromLevel();
  g_RefusedPlacements = Level_LoadRules(Level_Current().map);
  g_Sim.localPlayer = Level_Current().localPlayer;
  Action_RunTick();  // the placement tick
  ++g_Sim.tick;
  g_Sim.matchRunning = 1;
  return true;
}

void Match_RunTick() {
  Action_RunTick();
  World_Tick();
  ++g_Sim.tick;
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

int Match_RefusedPlacements() { return g_RefusedPlacements; }

long Match_DefaultTickLimit() {
  // The victory check runs every 32 ticks and ends the match once the seconds pass the limit.
  return (static_cast<long>(Level_Current().timeLimit) * 60 + 1) * 16 + 64;
}

PlayerTally Match_Tally(int player) { return g_Tally[player & 3]; }

MatchResult Match_Play(const MatchOptions& o) {
  MatchResult result;
  const long limit = o.tickLimit > 0 ? o.tickLimit : Match_DefaultTickLimit();
  for (long t = 0; t < limit; ++t) {
    Match_RunTick();
    if (g_Sim.gameEnd == 0) continue;
    // Past the time limit every castle loses in turn: the match is over without a winner.
    if (g_Sim.tick / 16 > static_cast<uint32_t>(Level_Current().timeLimit) * 60) {
      result.timeUp = true;
      break;
    }
    // The rules decide for the watched (local) player; while other castles still fight, the
    // runner watches the next one standing, as a spectator would.
    int last = -1;
    const int standing = TeamsStanding(&last);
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
      if (Castle_CountObjects(q, kinds::kKeep, 0) > 0) {
        next = q;
        break;
      }
    }
    g_Sim.localPlayer = static_cast<uint8_t>(next);
    for (LevelRecord& r : g_LevelRecords) r.localPlayer = static_cast<uint8_t>(next);
    g_Sim.gameEnd = 0;
  }
  // A lesson has no victory check of its own (its steps end it): the runner ends it at the
  // level's time limit.
  if (result.winner < 0 && !result.timeUp && o.tickLimit == 0 && g_Sim.chapter == 6)
    result.timeUp = true;
  result.ticks = g_Sim.tick;
  result.hash = Sim_StateHash();
  result.refusedPlacements = g_RefusedPlacements;
  for (int p = 0; p < kPlayers; ++p) result.tally[p] = g_Tally[p];
  return result;
}

void Match_Print(const MatchOptions& o, const MatchResult& r) {
  std::printf("match %d-%d", o.chapter, o.level);
  if (o.part != 1) std::printf(" part %d", o.part);
  std::printf(" on map %d, type %d, seed %u, skills %d %d %d %d\n", Level_Current().map,
              GameTypeOf(o), o.seed, o.skills[0], o.skills[1], o.skills[2], o.skills[3]);
  if (r.refusedPlacements > 0)
    std::printf("castle placement: %d orders refused\n", r.refusedPlacements);
  if (r.winner >= 0) {
    std::printf("winner: player %d at tick %u (%u s)\n", r.winner, r.ticks, r.ticks / 16);
  } else if (r.timeUp) {
    std::printf("time limit of %d minutes reached at tick %u: no winner\n",
                Level_Current().timeLimit, r.ticks);
  } else {
    std::printf("no winner by tick %u\n", r.ticks);
  }
  if (!o.quiet) {
    std::printf(
        "player skill outcome  built produced    shots  hits acc   damage  income  "
        "on-shots on-research on-spells lost  time  score\n");
    for (int p = 0; p < kPlayers; ++p) {
      const PlayerRecord& s = g_Players[p];
      std::printf("%6d %5d %7d %6d %8d %8u %5u %3d %8d %7d %9d %11d %9d %4u %5d %6d\n", p,
                  o.skills[p], s.outcome, r.tally[p].built, r.tally[p].produced,
                  static_cast<unsigned>(static_cast<uint16_t>(s.shotsFired)), s.hits,
                  Records_Figure(2, p), s.damageDone, s.incomeTotal, s.goldOnShots,
                  s.goldOnResearch, s.goldOnSpells, s.peopleLost, s.timeSeconds,
                  Stats_LatestScore(p));
    }
  }
  int built = 0, produced = 0, fired = 0;
  for (int p = 0; p < kPlayers; ++p) {
    if (r.tally[p].built > 0) ++built;
    if (r.tally[p].produced > 0) ++produced;
    if (g_Players[p].shotsFired != 0) ++fired;
  }
  std::printf("players that built %d/4, produced %d/4, fired %d/4\n", built, produced, fired);
  std::printf("hash %016" PRIx64 "\n", r.hash);
}

namespace {

void MatchUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: simrun match [--data DIR] [--seed N] [--chapter 1-8] [--level L] [--part 1-2]\n"
      "       [--map 0-27] [--ticks N] [--type 0-3] [--skills a,b,c,d] [--expect HASH] [--quiet]\n"
      "Computer players play a level record of the data (the skirmish level 8-1 unless\n"
      "--chapter/--level/--part name another, on its own map unless --map names another; a\n"
      "computer takes a human player's castle) to one keep or one team standing or the tick\n"
      "limit (--ticks, 1-10000000), then the outcome, statistics and state hash are printed.\n"
      "--seed 0-4294967295, --type the game type of a skirmish (0 arcade .. 3 strategy; a\n"
      "network level of chapter 7 plays its own), --skills the four computer skills 1-10,\n"
      "--expect makes a different hash an error. A refused castle placement order exits 1.\n");
}

}  // namespace

int RunMatchCommand(int argc, char** argv) {
  MatchOptions o;
  o.dataDir = SIMRUN_DATA_DIR;
  bool expect = false;
  uint64_t expected = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (IsHelp(argv[i])) {
      MatchUsage(stdout);
      return 0;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    const bool takesValue = a == "--data" || a == "--seed" || a == "--level" || a == "--ticks" ||
                            a == "--skills" || a == "--expect" || a == "--type" ||
                            a == "--chapter" || a == "--part" || a == "--map";
    if (!takesValue) {
      std::fprintf(stderr, "simrun match: unknown %s %s\n",
                   a.size() > 1 && a[0] == '-' ? "option" : "argument", a.c_str());
      MatchUsage(stderr);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "simrun match: %s needs a value\n", a.c_str());
      return 2;
    }
    const char* value = argv[++i];
    bool ok = true;
    if (a == "--data") {
      o.dataDir = value;
    } else if (a == "--seed") {
      ok = OptionNumber("--seed", value, 0, UINT32_MAX, &o.seed);
    } else if (a == "--chapter") {
      ok = OptionNumber("--chapter", value, 1, 8, &o.chapter);
    } else if (a == "--level") {
      ok = OptionNumber("--level", value, 1, 12, &o.level);
    } else if (a == "--part") {
      ok = OptionNumber("--part", value, 1, 2, &o.part);
    } else if (a == "--map") {
      ok = OptionNumber("--map", value, 0, 27, &o.map);
    } else if (a == "--ticks") {
      ok = OptionNumber("--ticks", value, 1, 10000000, &o.tickLimit);
    } else if (a == "--type") {
      ok = OptionNumber("--type", value, 0, 3, &o.gameType);
    } else if (a == "--expect") {
      ok = OptionHash("--expect", value, &expected);
      expect = true;
    } else {
      char tail = 0;
      ok = std::sscanf(value, "%d,%d,%d,%d%c", &o.skills[0], &o.skills[1], &o.skills[2],
                       &o.skills[3], &tail) == 4;
      if (!ok) std::fprintf(stderr, "simrun: --skills takes four values a,b,c,d\n");
    }
    if (!ok) return 2;
  }
  if (o.gameType < -1 || o.gameType > 3) {
    std::fprintf(stderr, "simrun: the game type is 0-3\n");
    return 2;
  }
  // Chapters 7 and 8 hold the four levels of the game types.
  const int levels = o.chapter >= 7 ? 4 : o.chapter == 6 ? 3 : o.chapter == 5 ? 9 : 8;
  if (o.level < 1 || o.level > levels || o.tickLimit < 0 || o.tickLimit > 10000000) {
    std::fprintf(stderr,
                 "simrun: chapter %d has levels 1-%d; ticks are 0-10000000 (0: past the time "
                 "limit)\n",
                 o.chapter, levels);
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
    std::fprintf(stderr, "simrun: hash %016" PRIx64 " differs from the expected %016" PRIx64 "\n",
                 r.hash, expected);
    return 1;
  }
  if (r.refusedPlacements > 0) {
    std::fprintf(stderr, "simrun: %d castle placement orders were refused\n", r.refusedPlacements);
    return 1;
  }
  return 0;
}

}  // namespace simrun
