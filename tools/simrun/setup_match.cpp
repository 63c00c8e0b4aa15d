/*
 * Builds a match from a parsed set-up file in the simulation's globals and plays it to a result or
 * a tick limit. The steps depend on each other and run in this order: SetupMatch_ReadLevel,
 * SetupMatch_Build, SetupMatch_FitCastles, SetupMatch_Start, then SetupMatch_RunTick for each
 * tick. Level records pass from one step to the next through g_LevelRecords, and the link from
 * slots to players through g_MatchSlots. Role 0 is a local match; any other role takes teams,
 * names and the own player from the slots. SetupCommand runs the whole chain from the command line
 * and compares the final hash if asked.
 */
#include "tools/simrun/setup_match.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/spells.h"
#include "game/sim/state_hash.h"
#include "game/sim/world_rules.h"
#include "tools/simrun/arguments.h"
#include "tools/simrun/data_files.h"

#ifndef SIMRUN_DATA_DIR
#define SIMRUN_DATA_DIR "data"
#endif

namespace simrun {

namespace {

// Cleared before each Level_Start, so that a start does not depend on what an earlier one left in
// it.
int16_t g_LevelWork[kHeightMapCells];
// The session's side of the slots the match takes its players from, and the own slot: simrun's
// own, or a network session's. The slots themselves are the slot table's.
PlayerSlot g_OwnSlots[kPlayerSlots];
const int32_t kFirstSlot = 0;
// Both pointers refer to simrun's own slots until SetupMatch_UseSessionSlots redirects them.
// Nothing here is owned through them.
PlayerSlot* g_MatchSlots = g_OwnSlots;
const int32_t* g_OwnSlot = &kFirstSlot;

// Guards array indexes: a slot's playerIndex is checked with it before it selects a player.
bool ValidPlayer(int p) { return p >= 0 && p < kPlayers; }

// The lobby's teams over the records' (every peer starts from the lobby's).
void CopySlotTeams() {
  // A slot without a valid player is skipped, so a player no slot refers to keeps the team already
  // set.
  for (int s = 0; s < kPlayerSlots; ++s) {
    const int player = g_MatchSlots[s].playerIndex;
    if (ValidPlayer(player)) g_Players[player].team = g_Slots.slots[s].team;
  }
}

void SetupUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: simrun setup <set-up file> [--data DIR] [--hash-log FILE] [--expect HASH]\n"
      "Plays a scenario, hotseat or lobby match from a set-up file as the game sets it up (the\n"
      "humans give no orders; computers play their slots) to its result or its tick limit, and\n"
      "prints the result line, the last tick and the state hash. The result line, \"result s0\n"
      "s1 s2 s3\", gives the outcome of each slot of the file: 1 won, -1 lost or empty, 0 still\n"
      "in play; when the slot 0 player (in a hotseat match the one whose turn it is) has lost\n"
      "and nobody has won, the slots still in play outside its team show 1, its allies -1.\n"
      "A lobby match is played as its host plays it.\n"
      "--hash-log writes \"tick <n> <hash>\" after every tick and at the end the players'\n"
      "outcomes in player order, as the game's hash log does; --expect makes a different\n"
      "final hash an error.\n"
      "\n"
      "The set-up file holds one setting a line; '#' starts a comment:\n"
      "  mode scenario|hotseat|lobby      the screen the match is set up on (required)\n"
      "  type 0-3                         0 arcade, 1 quick game, 2 tactics, 3 strategy [2]\n"
      "  map 0-27 | map random M...       the map, or 1-28 maps 0-27 to draw one from [0]\n"
      "  switch 0-15 0|1                  a rule switch of the custom set-up\n"
      "  counter 0-8 VALUE                a rule counter: 0-1 catapults and cannons 0-5,\n"
      "                                   2 farmhouses 0-12, 3 farmhouse bonus 0-10, 4 wind\n"
      "                                   0-8, 5 start gold 0-20000, 6 cease-fire 0-5, 7 wind\n"
      "                                   changes 0-5, 8 minutes 0-240\n"
      "  slot 0-3 none\n"
      "  slot 0-3 human TEAM FACTION MULTIPLIER NAME\n"
      "  slot 0-3 computer SKILL OPPONENT TEAM FACTION MULTIPLIER\n"
      "                                   team 0-3, faction 0-3, start multiplier 0-4 (x1.0 to\n"
      "                                   x3.0 in halves), skill 1-10, opponent 0-2, a name of\n"
      "                                   1-23 printable characters\n"
      "  seed 0-65535                     the game seed [1]\n"
      "  ticks 1-10000000                 the tick limit [past the level's time limit]\n"
      "Slot 0 is a human; a scenario has no other human, a hotseat match at least one more,\n"
      "every match two players or more. Each setting is given once. A malformed file is\n"
      "refused with \"line N: reason\" before anything runs.\n"
      "Exit codes: 0 done, 1 data missing or damaged or the hash differs, 2 a bad command line\n"
      "or set-up file.\n");
}

}  // namespace

// The tool name only prefixes the messages, so that several commands can share the function. Every
// failure has been printed when it returns false, and the caller need not report it again.
bool SetupMatch_ReadFile(const std::string& path, const char* tool, SetupFile* file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the set-up file %s: %s\n", tool, path.c_str(),
                 std::strerror(errno));
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseSetupFile(text.str(), file, &error)) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, path.c_str(), Printable(error).c_str());
    return false;
  }
  return true;
}

// First step of the chain. It resets the whole simulation state, so anything written to g_Sim
// before it is lost. The slots are not touched, which lets a caller fill them beforehand.
bool SetupMatch_ReadLevel(ArcContainer* container, const SetupFile& file, int role,
                          const char* tool) {
  int chapter = 0, level = 0;
  // The level the match is played as can differ from the record file read below. A hotseat match
  // of type 2 is level 5-9 in g_Sim but starts from record 8-3; a lobby of type 2 uses 7-3 for
  // both.
  SetupLevel(file, &chapter, &level);
  g_Sim = SimState{};
  g_Sim.chapter = static_cast<int8_t>(chapter);
  g_Sim.level = static_cast<int8_t>(level);
  g_Sim.sessionRole = static_cast<uint8_t>(role);
  g_Sim.gameType = static_cast<uint8_t>(file.setup.gameType & 3);
  Action_ResetPool();
  Collision_Reset();
  Spell_ResetState();
  if (!LoadSineTable(container)) {
    std::fprintf(stderr, "%s: Data/sinelist.dat missing or damaged\n", tool);
    return false;
  }
  // A scenario or hotseat match starts from the skirmish record of its type, a lobby from the
  // network level of its type.
  const int fileChapter = file.mode == SetupMode::kLobby ? 7 : 8;
  const int fileLevel = (file.setup.gameType & 3) + 1;
  const int e = Level_ReadRecordFile(container, fileChapter, fileLevel, 1, &g_LevelRecords[0]);
  if (e != kLevelOk) {
    std::fprintf(stderr, "%s: level %d-%d: %s: %s\n", tool, fileChapter, fileLevel,
                 Level_RecordFileName(fileChapter, fileLevel, 1).c_str(), Level_ErrorText(e));
    return false;
  }
  // Converted before the copy, so that both records hold the converted values.
  Level_ConvertPersonalities(0);
  g_LevelRecords[1] = g_LevelRecords[0];
  // The match's build draws its map and gravity from the generator: seeded from the file, so
  // that every run and every tool builds the same record.
  Rng_Seed(file.seed);
  return true;
}

// If either pointer is null both fall back to simrun's own, so slots and own slot cannot come from
// different sources. The caller's memory must stay valid while a match uses it.
void SetupMatch_UseSessionSlots(PlayerSlot* slots, const int32_t* ownSlot) {
  const bool own = slots == nullptr || ownSlot == nullptr;
  g_MatchSlots = own ? g_OwnSlots : slots;
  g_OwnSlot = own ? &kFirstSlot : ownSlot;
}

void SetupMatch_TakeLobbySlots(const MatchSetup& setup) {
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& from = setup.slots[s];
    // Begins with the slot as the table holds it, so that fields not set below keep their values.
    SetupSlot slot = g_Slots.slots[s];
    slot.slotKind = from.slotKind;
    slot.team = from.team;
    slot.factionChoice = from.factionChoice;
    slot.computerNameChoice = from.computerNameChoice;
    slot.startMultiplier = from.startMultiplier;
    Text_CopyName24(slot.name, from.name);
    // A human gives -2, a computer -3 and an empty slot -1. Computers are recognised by a kind of
    // 0 or more, which is how the parser stores their skill.
    slot.nameSource = static_cast<int8_t>(from.slotKind == kSetupHuman ? -2
                                          : from.slotKind >= 0         ? -3
                                                                       : -1);
    Slots_Set(s, slot);
    g_MatchSlots[s].playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, s));
  }
}

// Needs the records and the seeded generator from SetupMatch_ReadLevel, since the build draws from
// that generator. An extra draw in between would change the match.
void SetupMatch_Build(const SetupFile& file, int role) {
  const MatchSetup& setup = file.setup;
  Match_BuildConfigured(setup);
  // Assigned again after the build for every mode; SetupMatch_TakeLobbySlots does the same for
  // lobby slots only.
  for (int s = 0; s < kPlayerSlots; ++s)
    g_MatchSlots[s].playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, s));
  // Slot 0 is the local or host player, which the set-up file guarantees to be a human. Its player
  // number need not be 0.
  const int local = g_MatchSlots[0].playerIndex;
  if (role == 1) {
    SetupMatch_HostRecord(local);
  } else if (ValidPlayer(local)) {
    g_Sim.localPlayer = static_cast<uint8_t>(local);
    // Both records get the local player, so that it does not depend on which of them is read.
    for (LevelRecord& r : g_LevelRecords) r.localPlayer = static_cast<uint8_t>(local);
  }
}

// The colours run from 13 in player order, so player 2 gets 15, and they go into both records. The
// host's own player is set in the first record only.
void SetupMatch_HostRecord(int hostPlayer) {
  for (LevelRecord& r : g_LevelRecords) {
    for (int p = 0; p < kPlayers; ++p) r.colour[p] = static_cast<uint8_t>(13 + p);
  }
  if (ValidPlayer(hostPlayer)) g_LevelRecords[0].localPlayer = static_cast<uint8_t>(hostPlayer);
}

bool SetupMatch_FitCastles(ArcContainer* container, const SetupFile& file, const char* tool) {
  for (int p = 0; p < kPlayers; ++p) {
    // The numbers come from the first record, so SetupMatch_Build must have finished it.
    const int n = g_LevelRecords[0].platform[p];
    const int e = Platform_ReadFile(container, n, g_Platforms[p]);
    // Platform 255 may fail to load without stopping the set-up. For any other number a failed
    // read ends it.
    if (e != kLevelOk && n != 255) {
      std::fprintf(stderr, "%s: platform %d: %s: %s\n", tool, n, Platform_FileName(n).c_str(),
                   Level_ErrorText(e));
      return false;
    }
  }
  // Runs only after every player's platform has been read, and the weapon limits are set after the
  // fitting.
  Match_FitPlatforms(file.setup);
  Match_SetWeaponLimits();
  return true;
}

// Expects the finished records and fitted platforms, and leaves the match running after its
// warm-up tick. Returns how many orders Level_LoadRules refused, which callers treat as a failed
// castle placement.
int SetupMatch_Start(ArcContainer* container, uint32_t seed, int role) {
  // Saved first, before the teams, the level start and the second record are touched.
  Level_BackupRecord();
  // Only the low 16 bits count, so 65537 would play as seed 1. Seeds from a set-up file are
  // already within that range.
  Sim_SeedMatch(seed & 0xFFFFu);
  if (role != 0) {
    // The slots' teams are set twice: here for Level_Start to find, and again after
    // Players_FillFromLevel has filled the players from the level.
    CopySlotTeams();
    g_LevelRecords[1] = LevelRecord{};
  }
  std::memset(g_LevelWork, 0, sizeof g_LevelWork);
  Level_Start(g_LevelWork);
  Players_FillFromLevel();
  if (role != 0) {
    // Comes after the fill from the level, so that the names of the slots are the ones that stay.
    Players_FillNames(g_Slots.slots, g_MatchSlots);
    CopySlotTeams();
  }
  // Missing ground plays flat, as in the game.
  Level_ReadGround(container, Level_Current().map);
  // The ground is read before the rules, the same order as in a replay.
  const int refused = Level_LoadRules(Level_Current().map);
  g_Sim.gameEnd = kGameRunning;
  Action_RunTick();  // the warm-up tick, which places the castles
  World_Tick();
  ++g_Sim.tick;
  // Set only once the warm-up tick is over, so the castles are placed before the match counts as
  // running. The warm-up tick does not move the day counter either.
  g_Sim.matchRunning = 1;
  if (role != 0) {
    // An own slot outside the table falls back to slot 0. If that slot has no valid player, the
    // local player stays as it was.
    const int own = *g_OwnSlot >= 0 && *g_OwnSlot < kPlayerSlots ? *g_OwnSlot : 0;
    if (ValidPlayer(g_MatchSlots[own].playerIndex))
      g_Sim.localPlayer = static_cast<uint8_t>(g_MatchSlots[own].playerIndex);
  }
  return refused;
}

long SetupMatch_TickLimit(const SetupFile& file) {
  // The limit is in minutes and a second has 16 ticks. Ten minutes give (600 + 1) * 16 + 64 = 9680
  // ticks: one second past the limit plus two rounds of the 32-tick check, so the rules can end
  // the match before this limit does.
  if (file.ticks > 0) return file.ticks;
  // The victory check runs every 32 ticks and ends the match once the seconds pass the limit.
  return (static_cast<long>(Level_Current().timeLimit) * 60 + 1) * 16 + 64;
}

// Keeps the order of the replay's tick: actions, world, tick counter, day counter. Both have to
// change together, or the same match would hash differently in the two tools.
void SetupMatch_RunTick() {
  Action_RunTick();
  World_Tick();
  ++g_Sim.tick;
  const uint8_t timeOfDay = Level_Current().timeOfDay;
  if (timeOfDay == 0 || timeOfDay == 4) ++g_Sim.dayCounter;
}

// Works on a copy of the outcomes, so printing the line leaves the simulation and its hash
// unchanged.
std::string SetupMatch_ResultLine(const MatchSetup& setup) {
  int outcome[kPlayers];
  bool someoneWon = false;
  for (int p = 0; p < kPlayers; ++p) {
    outcome[p] = g_Players[p].outcome;
    someoneWon = someoneWon || outcome[p] == 1;
  }
  // A local match ends as soon as its player loses, and the rules leave the others as they
  // stand: the players still in play outside the loser's team are the ones who beat it.
  const int local = Level_Current().localPlayer & 3;
  // Applies only to a local match in which nobody holds a win and the local player has lost.
  // Suppose player 0 has lost on team 0, with player 1 on team 0 and player 2 on team 1 still in
  // play: the outcomes -1 0 0 become -1 -1 1.
  if (g_Sim.sessionRole == kRoleLocal && !someoneWon && outcome[local] == -1) {
    const int team = g_Players[local].team & 3;
    for (int p = 0; p < kPlayers; ++p) {
      // Outcomes that are already decided stay; only players still at 0 are changed.
      if (outcome[p] == 0) outcome[p] = (g_Players[p].team & 3) == team ? -1 : 1;
    }
  }
  std::string line = "result";
  for (int s = 0; s < kSetupSlotCount; ++s) {
    // The line follows the slots of the file, not the player numbers. A slot without a player
    // prints -1.
    const int p = MatchSetup_SlotPlayer(setup, s);
    line += ' ';
    line += std::to_string(ValidPlayer(p) ? outcome[p] : -1);
  }
  return line;
}

// Gives the outcomes as the rules left them, in player order, without the adjustment
// SetupMatch_ResultLine makes. The two lines can therefore differ for the same match.
std::string SetupMatch_PlayerOutcomes() {
  char line[64];
  std::snprintf(line, sizeof line, "result %d %d %d %d", g_Players[0].outcome, g_Players[1].outcome,
                g_Players[2].outcome, g_Players[3].outcome);
  return line;
}

int SetupCommand(int argc, char** argv) {
  std::string path, dataDir = SIMRUN_DATA_DIR, hashName;
  bool expect = false;
  uint64_t expected = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (IsHelp(argv[i])) {
      SetupUsage(stdout);
      return 0;
    }
    if (a == "--data" || a == "--hash-log" || a == "--expect") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "simrun setup: %s needs a value\n", a.c_str());
        return 2;
      }
      const char* value = argv[++i];
      if (a == "--expect") {
        // OptionHash failing ends the command with 2, before any file is opened.
        if (!OptionHash("--expect", value, &expected)) return 2;
        expect = true;
      } else {
        (a == "--data" ? dataDir : hashName) = value;
      }
    } else if ((a.size() > 1 && a[0] == '-') || !path.empty()) {
      std::fprintf(stderr, "simrun setup: unknown %s %s\n",
                   a.size() > 1 && a[0] == '-' ? "option" : "argument", a.c_str());
      SetupUsage(stderr);
      return 2;
    } else {
      path = a;
    }
  }
  if (path.empty()) {
    SetupUsage(stderr);
    return 2;
  }
  SetupFile file;
  // Parsed before the hash log is opened, because opening it for writing empties an existing file.
  // A bad set-up file leaves an older log as it was.
  if (!SetupMatch_ReadFile(path, "simrun setup", &file)) return 2;
  std::FILE* hashLog = nullptr;
  if (!hashName.empty()) {
    hashLog = std::fopen(hashName.c_str(), "w");
    if (!hashLog) {
      std::fprintf(stderr, "simrun setup: the hash log %s cannot be written: %s\n",
                   hashName.c_str(), std::strerror(errno));
      return 2;
    }
  }
  ArcContainer* container = OpenDataArchive(dataDir);
  if (container == nullptr) {
    if (hashLog) std::fclose(hashLog);
    return 1;
  }
  // A lobby match plays as its host: the session role the rules of a network match read.
  const int role = file.mode == SetupMode::kLobby ? 1 : 0;
  // Slots are emptied for every mode, and only a lobby fills them again. This has to come before
  // SetupMatch_TakeLobbySlots, which builds on the slots it finds.
  for (int s = 0; s < kPlayerSlots; ++s) {
    g_MatchSlots[s] = PlayerSlot{};
    Slots_Set(s, SetupSlot{});
  }
  if (role == 1) SetupMatch_TakeLobbySlots(file.setup);
  bool ok = SetupMatch_ReadLevel(container, file, role, "simrun");
  // Each step runs only if the one before it succeeded. A failed step has printed its own reason.
  if (ok) {
    SetupMatch_Build(file, role);
    ok = SetupMatch_FitCastles(container, file, "simrun");
  }
  int refused = 0;
  if (ok) refused = SetupMatch_Start(container, file.seed, role);
  // Released on success and failure alike. The ticks that follow need nothing more from the
  // archive.
  arc_ReleaseContainer(container);
  if (!ok) {
    if (hashLog) std::fclose(hashLog);
    return 1;
  }
  int chapter = 0, level = 0;
  SetupLevel(file, &chapter, &level);
  std::printf("setup %s: level %d-%d on map %d, type %d, seed %u\n", SetupModeName(file.mode),
              chapter, level, Level_Current().map, g_Sim.gameType, file.seed);
  if (refused > 0) std::printf("castle placement: %d orders refused\n", refused);
  if (hashLog) {
    std::fprintf(hashLog, "match %d-%d seed %u\n", chapter, level, file.seed);
    // Covers the warm-up tick, which has run inside SetupMatch_Start, so the log begins with the
    // state the match starts from.
    std::fprintf(hashLog, "tick %u %016" PRIx64 "\n", g_Sim.tick, Sim_StateHash());
  }
  const long limit = SetupMatch_TickLimit(file);
  // Stops at the first tick that ends the game, or when the counter reaches the limit. With "ticks
  // 100" the last tick logged is 100, the warm-up included.
  while (g_Sim.gameEnd == kGameRunning && static_cast<long>(g_Sim.tick) < limit) {
    SetupMatch_RunTick();
    if (hashLog) std::fprintf(hashLog, "tick %u %016" PRIx64 "\n", g_Sim.tick, Sim_StateHash());
  }
  if (g_Sim.gameEnd != kGameRunning) {
    std::printf("%s at tick %u\n", SetupMatch_ResultLine(file.setup).c_str(), g_Sim.tick);
    // The hash log receives the player order and standard output the slot order. A match stopped
    // by the limit writes no result line to the log.
    if (hashLog) std::fprintf(hashLog, "%s\n", SetupMatch_PlayerOutcomes().c_str());
  } else {
    std::printf("no result by tick %u\n", g_Sim.tick);
  }
  const uint64_t hash = Sim_StateHash();
  std::printf("ticks %u hash %016" PRIx64 "\n", g_Sim.tick, hash);
  if (hashLog) std::fclose(hashLog);
  // Tested after all output is written, so a differing run still leaves its full log and result to
  // compare.
  if (expect && hash != expected) {
    std::fprintf(stderr, "simrun: hash %016" PRIx64 " differs from the expected %016" PRIx64 "\n",
                 hash, expected);
    return 1;
  }
  // Refused castle orders make the run fail even when the hash is the expected one.
  if (refused > 0) {
    std::fprintf(stderr, "simrun: %d castle placement orders were refused\n", refused);
    return 1;
  }
  return 0;
}

}  // namespace simrun
