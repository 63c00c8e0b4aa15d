/*
 * Replays logged matches one after another and compares each set-up with the one the game
 * recorded. ReplayCommand parses the whole log first, then loads the shared data and, for each
 * match, calls Replay_Prepare, checks the tick and state hash, and calls Replay_Play. The match
 * lives in the simulation's globals, so only one can be in progress and Replay_Prepare has to come
 * directly before Replay_Play. A differing set-up is reported and still played, so the hash log
 * covers it too.
 */
#include "tools/simrun/replay.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/game_events.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/local_view.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"
#include "game/sim/world_rules.h"
#include "platform/archive/archive.h"
#include "tools/simrun/arguments.h"
#include "tools/simrun/data_files.h"

#ifndef SIMRUN_DATA_DIR
#define SIMRUN_DATA_DIR "data"
#endif

namespace simrun {

namespace {

// Handed to Level_Start. It is cleared before each match, so a later match of the log starts from
// the same zeros as the first.
int16_t g_FlatMap[kHeightMapCells];

// The hash is computed only when there is a log to write. Its 16 padded hex digits keep the lines
// comparable as plain text.
void LogTick(std::FILE* hashLog) {
  if (hashLog) {
    std::fprintf(hashLog, "tick %u %016" PRIx64 "\n", static_cast<unsigned>(g_Sim.tick),
                 Sim_StateHash());
  }
}

// One tick of the game loop's simulation part, as the game runs it: the game logs the hash
// between the tick counter and the day counter.
void RunTick(std::FILE* hashLog) {
  // Actions run before the world, the same order as in the warm-up tick. Swapping them would
  // change the state and so every later hash.
  Action_RunTick();
  World_Tick();
  ++g_Sim.tick;
  LogTick(hashLog);
  // Read after the tick has run, so the value the tick leaves behind decides whether the day
  // counter moves. It moves on 0 and 4 only, after the hash of this tick is already written.
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

void ReplayUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: simrun replay <order log> [--data DIR] [--hash-log FILE]\n"
      "Plays every match of the game's order log (talvar with ZW_ORDER_LOG=<file>) again: the\n"
      "same set-up, the human players' orders at their ticks (a network match's: the game\n"
      "events the peer applied, at the ticks it applied them), to the tick the game's match\n"
      "ended at. --hash-log writes the game's hash log alike: \"match <chapter>-<level> seed\n"
      "<seed>\", then \"tick <n> <hash>\" after every tick (in a tutorial lesson also \"view <n>\n"
      "<values>\" before it, the view the tick reads). --data is the game's data folder.\n"
      "A bad line of the log is refused with its line before anything runs.\n"
      "Exit codes: 0 done, 1 data missing or a match's set-up differs from the game's (its\n"
      "state hash when the match starts), 2 a bad command line or log.\n");
}

}  // namespace

// The order of the steps is the contract here: the logged records, platforms, weapon floors and
// seed must be in place before Level_Start, and the logged teams, coats and names go in after
// Players_FillFromLevel. The container is used only for the ground.
void Replay_Prepare(const LoggedMatch& m, ArcContainer* container, std::FILE* hashLog) {
  // The level preparation of the game, from the state it gives the level start.
  g_Sim = SimState{};
  g_Sim.chapter = static_cast<int8_t>(m.chapter);
  g_Sim.level = static_cast<int8_t>(m.level);
  g_Sim.levelPart = static_cast<int8_t>(m.part);
  g_Sim.gameType = static_cast<uint8_t>(m.gameType);
  g_Sim.sessionRole = static_cast<uint8_t>(m.role);
  g_Sim.actionSerial = m.actionSerial;
  g_Sim.tutorialWeaponNote = static_cast<uint8_t>(m.tutorialNote);
  Action_ResetPool();
  Collision_Reset();
  // Both level records and the backup come from the log and not from level files, so the match
  // starts from the data the game actually had.
  g_LevelRecords[0] = m.records[0];
  g_LevelRecords[1] = m.records[1];
  g_LevelBackup = m.backup;
  std::memcpy(g_Platforms, m.platforms, sizeof g_Platforms);
  std::memcpy(g_WeaponLimitFloor, m.weaponFloor, sizeof g_WeaponLimitFloor);
  // These are the teams as they stood before the level start. The match's own teams replace them
  // further down, once the players are filled.
  for (int p = 0; p < kPlayers; ++p) g_Players[p].team = m.teamsBefore[p];
  // Seeded before Level_Start, so that random draws from the level start onwards follow the logged
  // seed.
  Rng_Seed(m.seed);
  std::memset(g_FlatMap, 0, sizeof g_FlatMap);
  Level_Start(g_FlatMap);
  Players_FillFromLevel();
  // The names and coats of arms come from the profile and the phrase table, the teams of a
  // network match from its lobby: as the game had them.
  for (int p = 0; p < kPlayers; ++p) {
    g_Players[p].team = m.players[p].team;
    g_Players[p].coatOfArms = m.players[p].coat;
    std::memcpy(g_PlayerNames[p], m.players[p].name, sizeof g_PlayerNames[p]);
  }
  // Missing ground plays flat, as in the game (which says so on standard error).
  Level_ReadGround(container, Level_Current().map);
  Level_LoadRules(Level_Current().map);
  g_Sim.gameEnd = kGameRunning;
  // The warm-up tick (the castle placement), logged as the game logs it, then the match runs.
  Action_RunTick();
  // The warm-up tick steps the tick counter but not the day counter, which is why RunTick is not
  // used here. matchRunning and localPlayer are set only after it, so the tick runs without them.
  World_Tick();
  ++g_Sim.tick;
  LogTick(hashLog);
  g_Sim.matchRunning = 1;
  g_Sim.localPlayer = static_cast<uint8_t>(m.localPlayer);
}

// Needs the state Replay_Prepare left. The count covers orders that IssueOrder refused; a network
// event gives no result and is never counted.
int Replay_Play(const LoggedMatch& m, std::FILE* hashLog) {
  int refused = 0;
  size_t next = 0;
  while (true) {
    // Relies on the orders being sorted by tick, because a later one at the front holds back those
    // behind it. The comparison is <= so that an order dated before the current tick is issued at
    // once instead of blocking the rest. An order of tick 40 is issued while the counter is 40,
    // and the tick it affects is logged as tick 41.
    while (next < m.orders.size() && m.orders[next].tick <= g_Sim.tick) {
      const Order& o = m.orders[next++];
      if (o.command == "event") {
        // As every peer applies its batch: before the tick, the actions starting a turn later.
        Event_Apply(o.event.data(), static_cast<int32_t>(g_Sim.tick + kTurnTicks));
      } else if (IssueOrder(o) != 0) {
        ++refused;
      }
    }
    // Tested after the orders, so those dated at the end tick are still issued although no tick
    // follows them. If the match is already at its end tick, no tick runs at all.
    if (g_Sim.tick >= m.endTick) break;
    // Must precede RunTick: it logs the values the coming tick will read.
    View_LogLessonValues(hashLog);
    RunTick(hashLog);
  }
  return refused;
}

int ReplayCommand(int argc, char** argv) {
  std::string logName, dataDir = SIMRUN_DATA_DIR, hashName;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Help wins as soon as it is reached, before the arguments after it are looked at.
    if (IsHelp(argv[i])) {
      ReplayUsage(stdout);
      return 0;
    }
    if (a == "--data" || a == "--hash-log") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "simrun replay: %s needs a value\n", a.c_str());
        return 2;
      }
      (a == "--data" ? dataDir : hashName) = argv[++i];
    } else if ((a.size() > 1 && a[0] == '-') || !logName.empty()) {
      // A lone "-" does not count as an option and is taken as the log name. A second name is
      // refused.
      std::fprintf(stderr, "simrun replay: unknown %s %s\n",
                   a.size() > 1 && a[0] == '-' ? "option" : "argument", a.c_str());
      ReplayUsage(stderr);
      return 2;
    } else {
      logName = a;
    }
  }
  if (logName.empty()) {
    ReplayUsage(stderr);
    return 2;
  }
  std::ifstream in(logName, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "simrun replay: cannot read %s: %s\n", logName.c_str(),
                 std::strerror(errno));
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<LoggedMatch> matches;
  std::string error;
  // The complete log is parsed before any data is opened, so an error in the last match stops the
  // first one from running.
  if (!ParseOrderLog(text.str(), &matches, &error)) {
    std::fprintf(stderr, "simrun replay: %s: %s\n", logName.c_str(), Printable(error).c_str());
    return 2;
  }
  ArcContainer* container = OpenDataArchive(dataDir);
  if (container == nullptr) return 1;
  if (!LoadSineTable(container)) {
    std::fprintf(stderr, "simrun: Data/sinelist.dat missing or damaged\n");
    arc_ReleaseContainer(container);
    return 1;
  }
  std::FILE* hashLog = nullptr;
  if (!hashName.empty()) {
    hashLog = std::fopen(hashName.c_str(), "w");
    if (!hashLog) {
      std::fprintf(stderr, "simrun replay: the hash log %s cannot be written: %s\n",
                   hashName.c_str(), std::strerror(errno));
      arc_ReleaseContainer(container);
      return 2;
    }
  }
  int result = 0;
  for (const LoggedMatch& m : matches) {
    if (hashLog) std::fprintf(hashLog, "match %d-%d seed %u\n", m.chapter, m.level, m.seed);
    Replay_Prepare(m, container, hashLog);
    // Taken before any order is issued, since the first order or tick would already change it.
    const uint64_t ready = Sim_StateHash();
    if (ready != m.readyHash || g_Sim.tick != m.readyTick) {
      std::fprintf(stderr,
                   "simrun replay: line %d: the set-up differs from the game's: tick %u hash "
                   "%016" PRIx64 ", the game's tick %u hash %016" PRIx64 "\n",
                   m.line, static_cast<unsigned>(g_Sim.tick), ready,
                   static_cast<unsigned>(m.readyTick), m.readyHash);
      // The exit code stays 1 even if later matches agree. Refused orders are only printed and do
      // not affect it.
      result = 1;
    }
    const int refused = Replay_Play(m, hashLog);
    std::printf("match %d-%d seed %u: ticks %u-%u, %zu orders (%d refused), hash %016" PRIx64 "\n",
                m.chapter, m.level, m.seed, static_cast<unsigned>(m.readyTick),
                static_cast<unsigned>(g_Sim.tick), m.orders.size(), refused, Sim_StateHash());
  }
  if (hashLog) std::fclose(hashLog);
  arc_ReleaseContainer(container);
  return result;
}

}  // namespace simrun
