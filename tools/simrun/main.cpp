// simrun: a headless match. Loads a level record and its castle platforms from a data folder,
// places the castles, runs ticks with the orders of a script, and prints the castles and the
// state hash.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"
#include "platform/archive/archive.h"
#include "tools/simrun/arguments.h"
#include "tools/simrun/castle_text.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/match.h"
#include "tools/simrun/order_script.h"
#include "tools/simrun/replay.h"
#include "tools/simrun/setup_match.h"
#include "tools/simrun/shot_commands.h"

namespace {

// The usage, on standard output for --help and on standard error after a mistake.
void Usage(std::FILE* to) {
  // The ranges, the default seed and the exit codes named here repeat what ParsePlainMatch,
  // PlainMatch and main do, so a change there needs the same change in this text.
  std::fprintf(
      to,
      "usage: simrun <data folder> <chapter 1-8> <level 1-99> <ticks 0-1000000> [script]\n"
      "              [--seed N] [--expect HASH]\n"
      "       simrun match [--data DIR] [--seed N] ...   (a whole computer match)\n"
      "       simrun shot <data folder> ...               (one shot, tick by tick)\n"
      "       simrun calibrate <data folder> <chapter> <level>\n"
      "       simrun replay <order log> ...               (the game's match again)\n"
      "       simrun setup <set-up file> ...              (a scenario, hotseat or lobby match)\n"
      "Each command prints its full usage with --help.\n"
      "\n"
      "Places the level's castles, runs the ticks with the orders of the script, and prints the\n"
      "castles and the state hash. --seed sets the game seed (0-4294967295, default 1); with\n"
      "--expect a different hash is an error.\n"
      "\n"
      "The script holds one order a line, \"<tick> <player 0-3> <command> <arguments>\", issued\n"
      "when the match reaches the tick; '#' starts a comment, blank lines are skipped. Orders:\n"
      "  build <kind> <x> <z> <rotation>    a castle piece or weapon at the castle cell x, z\n"
      "  repair <x> <z> <hit points>        the piece at the castle cell\n"
      "  demolish <x> <z>                   the object at the castle cell\n"
      "  upgrade <from kind> <to kind>\n"
      "  research <item>\n"
      "  cancel <reason>                    the running research\n"
      "  sendgold <target player> <amount>\n"
      "  heading <weapon slot> <value>      a 12-bit heading\n"
      "  fire <weapon slot>\n"
      "  spell <target player> <spell> <count>\n"
      "  and the game's own orders (simrun replay), listed at tools/simrun/order_script.h.\n"
      "A refused order is printed with its line; a malformed line ends simrun before it runs.\n"
      "\n"
      "Exit codes: 0 done, 1 data missing or damaged or the hash differs, 2 a bad command line\n"
      "or script.\n");
}

// One tick of the game loop's simulation part: the due actions, then the clocks.
void RunTick() {
  // The actions run before the counter moves, so they still see the number of the tick being
  // played. Match_RunTick also calls World_Tick between these two steps; a plain match does not,
  // so the two kinds of match need not reach the same hash.
  Action_RunTick();
  ++g_Sim.tick;
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

// What a plain match was given.
struct PlainMatch {
  std::vector<std::string> pos;  // data folder, chapter, level, ticks, script
  uint32_t seed = 1;
  // A flag of its own, because 0 is a hash that --expect accepts and so cannot mean "none given".
  bool expect = false;
  uint64_t expected = 0;
  int chapter = 0;
  int level = 0;
  long ticks = 0;
};

// Reads a plain match's command line; -1 when it is good, else the exit code.
int ParsePlainMatch(int argc, char** argv, PlainMatch* m) {
  std::vector<std::string>& pos = m->pos;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Arguments are taken from left to right: a faulty option before --help still ends with code
    // 2, while one after it is never looked at.
    if (simrun::IsHelp(argv[i])) {
      Usage(stdout);
      return 0;
    }
    if (a == "--seed" || a == "--expect") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "simrun: %s needs a value\n", a.c_str());
        return 2;
      }
      // The value is taken whatever it looks like, so "--seed -5" does not read -5 as an option;
      // the number reader refuses it for its sign.
      const char* value = argv[++i];
      // Both readers print their own message, so a failure only has to return the code.
      if (a == "--seed" ? !simrun::OptionNumber("--seed", value, 0, UINT32_MAX, &m->seed)
                        : !simrun::OptionHash("--expect", value, &m->expected)) {
        return 2;
      }
      // Once set, the flag stays set when a --seed follows.
      m->expect = m->expect || a == "--expect";
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is not an option and counts as a positional argument.
      std::fprintf(stderr, "simrun: unknown option %s (simrun --help)\n", a.c_str());
      return 2;
    } else {
      pos.push_back(a);
    }
  }
  // One lone word is taken for a mistyped command and quoted back. No arguments at all fall
  // through to the count check below.
  if (pos.size() == 1) {
    std::fprintf(stderr,
                 "simrun: unknown command \"%s\" (match, shot, calibrate, replay or setup; a "
                 "plain match takes a data folder, a chapter, a level and the ticks; simrun "
                 "--help)\n",
                 simrun::Printable(pos[0]).c_str());
    return 2;
  }
  if (pos.size() < 4 || pos.size() > 5) {
    std::fprintf(stderr,
                 "simrun: %zu arguments given; a match takes a data folder, a chapter, a level, "
                 "the ticks and a script or none, a command its name first (simrun --help)\n",
                 pos.size());
    return 2;
  }
  // The first bad value stops the chain, so only one message appears. These ranges also keep the
  // chapter and level within the int8_t fields that PrepareLevel casts them to.
  if (!simrun::OptionNumber("the chapter", pos[1].c_str(), 1, 8, &m->chapter) ||
      !simrun::OptionNumber("the level", pos[2].c_str(), 1, 99, &m->level) ||
      !simrun::OptionNumber("ticks", pos[3].c_str(), 0, 1000000, &m->ticks)) {
    return 2;
  }
  return -1;
}

// The order script of the fifth argument, when there is one; false when it cannot be read.
bool ReadOrderScript(const PlainMatch& m, std::vector<simrun::Order>* orders) {
  if (m.pos.size() != 5) return true;
  const std::string& name = m.pos[4];
  // Binary mode hands the parser the file's bytes without any line-end translation.
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "simrun: cannot read %s\n", name.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!simrun::ParseOrders(text.str(), orders, &error)) {
    // The message may quote bytes of the script, hence the escaping.
    std::fprintf(stderr, "simrun: %s: %s\n", name.c_str(), simrun::Printable(error).c_str());
    return false;
  }
  return true;
}

// Level preparation, in the game's order, up to the running match after its placement tick;
// false when the level's record cannot be read.
bool PrepareLevel(ArcContainer* container, const PlainMatch& m) {
  const int chapter = m.chapter, level = m.level;
  // The simulation state, the action pool and the collision grid are globals, so all three are
  // reset before anything is loaded into them.
  g_Sim = SimState{};
  g_Sim.chapter = static_cast<int8_t>(chapter);
  g_Sim.level = static_cast<int8_t>(level);
  Action_ResetPool();
  Collision_Reset();
  int e = Level_ReadRecordFile(container, chapter, level, 1, &g_LevelRecords[0]);
  if (e != kLevelOk) {
    simrun::TellLevelError(m.pos[0], chapter, level, e);
    return false;
  }
  Level_ConvertPersonalities(0);
  // Record 1 starts as a copy of record 0, because a level may have no second part. Any result but
  // kLevelOk for part 2 is passed over without a message, and the preparation goes on.
  g_LevelRecords[1] = g_LevelRecords[0];
  if (Level_ReadRecordFile(container, chapter, level, 2, &g_LevelRecords[1]) == kLevelOk) {
    Level_ConvertPersonalities(1);
  }
  for (int p = 0; p < kPlayers; ++p) {
    const uint8_t n = g_LevelRecords[0].platform[p];
    // 255 marks a position without a castle. The end mark in the first entry makes its platform
    // list empty, and PrintResult skips the same positions.
    if (n == 255) {
      g_Platforms[p][0] = kPlatformEnd;
      continue;
    }
    e = Platform_ReadFile(container, n, g_Platforms[p]);
    if (e != kLevelOk) {
      std::fprintf(stderr, "simrun: platform %u: %s: %s\n", n, Platform_FileName(n).c_str(),
                   Level_ErrorText(e));
    }
  }
  Level_BackupRecord();
  // Seeding comes right before the level starts, so that any random numbers drawn from here on
  // follow from --seed alone and a run can be repeated to the same hash.
  Rng_Seed(m.seed);
  // Static storage starts out zeroed, so the level gets a height map of zeros without a memset.
  // That holds for the first call only, and main makes just one.
  static int16_t flat[kHeightMapCells];
  Level_Start(flat);
  Players_FillFromLevel();
  Match_PlaceCastles(Level_Current().map);
  RunTick();  // the placement tick
  // Set only after the placement tick, so that the starting castles are built while the match does
  // not yet count as running.
  g_Sim.matchRunning = 1;
  return true;
}

// The ticks, each order given at its tick (in the script's order within a tick).
void PlayOrders(const std::vector<simrun::Order>& orders, long ticks) {
  size_t next = 0;
  // The pointers lead into the caller's vector, which must not change while the ticks run.
  std::vector<const simrun::Order*> sorted;
  for (const simrun::Order& o : orders) sorted.push_back(&o);
  // A plain sort could swap two orders of the same tick, such as a build and an upgrade, and so
  // change the outcome and the hash.
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const simrun::Order* a, const simrun::Order* b) { return a->tick < b->tick; });
  for (long t = 0; t < ticks; ++t) {
    // The placement tick has already moved the clock before this loop starts, so orders are
    // compared with g_Sim.tick and not with t. The <= also issues orders whose tick has passed, in
    // the first turn. Orders later than the last tick are never issued, and with 0 ticks none are.
    while (next < sorted.size() && sorted[next]->tick <= g_Sim.tick) {
      // The index moves on before the order is issued, so a refused order is reported once and not
      // tried again. Refusals do not affect the exit code.
      const simrun::Order& o = *sorted[next++];
      if (simrun::IssueOrder(o) != 0) {
        std::printf("tick %u player %d: %s refused (line %d)\n", g_Sim.tick, o.player,
                    o.command.c_str(), o.line);
      }
    }
    // Running the tick after its orders lets them take part in that same tick.
    RunTick();
  }
}

// The castles and the state hash at the end.
uint64_t PrintResult(const PlainMatch& m) {
  std::printf("level %d-%d, map %d, tick %u, seed %u\n", m.chapter, m.level, Level_Current().map,
              g_Sim.tick, m.seed);
  std::printf("%s", simrun::CastleLegend().c_str());
  for (int p = 0; p < kPlayers; ++p) {
    if (Level_Current().platform[p] == 255) continue;
    std::printf("%s", simrun::CastleText(p).c_str());
  }
  const uint64_t hash = Sim_StateHash();
  // Sixteen digits with leading zeros, a form that --expect takes back unchanged.
  std::printf("hash %016" PRIx64 "\n", hash);
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument can name a command. Each command gets the arguments shifted by one, so
  // its own name stands at index 0 and its options start at 1. A data folder called "match" has to
  // be written as "./match" to be taken as a folder.
  if (argc > 1 && std::strcmp(argv[1], "match") == 0)
    return simrun::RunMatchCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "shot") == 0) return simrun::ShotCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "replay") == 0)
    return simrun::ReplayCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "setup") == 0)
    return simrun::SetupCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "calibrate") == 0)
    return simrun::CalibrateCommand(argc - 1, argv + 1);
  PlainMatch m;
  const int refused = ParsePlainMatch(argc, argv, &m);
  if (refused >= 0) return refused;
  std::vector<simrun::Order> orders;
  // The script is read and parsed before the data is opened, so a malformed one ends with code 2
  // even when the data is missing too.
  if (!ReadOrderScript(m, &orders)) return 2;

  ArcContainer* container = simrun::OpenDataArchive(m.pos[0]);
  if (container == nullptr) return 1;
  // The container is open from here on, so every return has to release it first.
  if (!simrun::LoadSineTable(container)) {
    std::fprintf(stderr, "simrun: Data/sinelist.dat missing or damaged\n");
    arc_ReleaseContainer(container);
    return 1;
  }
  if (!PrepareLevel(container, m)) {
    arc_ReleaseContainer(container);
    return 1;
  }
  PlayOrders(orders, m.ticks);
  const uint64_t hash = PrintResult(m);
  arc_ReleaseContainer(container);
  // Compared only after the castles and the hash are printed, so a differing run still shows its
  // full result on standard output.
  if (m.expect && hash != m.expected) {
    std::fprintf(stderr, "simrun: hash %016" PRIx64 " differs from the expected %016" PRIx64 "\n",
                 hash, m.expected);
    return 1;
  }
  return 0;
}
