// The reader of the game's order log (outside input for "simrun replay"): a good log is read
// whole, every damaged line is refused with its line number and the reason, and a logged match
// set up again gives the same state and carries out the logged orders.
#include "tools/simrun/order_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/game_events.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"
#include "game/sim/tests/sim_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/replay.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/hex_text.h"

namespace {

using testkit::Hex;

std::string RecordHex(const LevelRecord& r) { return Hex(&r, sizeof r); }

// A platform of one keep (kind 29) at cell 10, 10, then the end word.
std::string PlatformHex() {
  int32_t words[kPlatformWords];
  for (int32_t& w : words) w = kPlatformEnd;
  words[0] = (29 << 16) | (10 << 10) | (10 << 4);
  return Hex(words, sizeof words);
}

std::string NameHex(const char* name) {
  char bytes[24] = {};
  std::strncpy(bytes, name, sizeof bytes - 1);
  return Hex(bytes, sizeof bytes);
}

// The lines of one match as the game writes them: set-up, players, ready, orders, end.
std::vector<std::string> MatchLines(const LevelRecord& record) {
  std::vector<std::string> l = {
      "match 8-1 seed 4660",           "setup part 0 type 1 role 0 serial 7 note 0",
      "record 0 " + RecordHex(record), "record 1 " + RecordHex(record),
      "backup " + RecordHex(record),
  };
  for (int p = 0; p < 4; ++p) l.push_back("platform " + std::to_string(p) + " " + PlatformHex());
  l.push_back("weaponfloor 0 1 2 3");
  l.push_back("teams 0 1 1 1");
  for (int p = 0; p < 4; ++p) {
    l.push_back("player " + std::to_string(p) + " team " + std::to_string(p == 0 ? 0 : 1) +
                " coat " + std::to_string(p) + " name " + NameHex(p == 0 ? "tester" : "Hugo"));
  }
  l.push_back("ready 1 local 0 hash 0123456789abcdef");
  l.push_back("5 0 tax 35");
  l.push_back("5 0 learnspell");
  l.push_back("9 0 maintlevels 1 2 3 0 1");
  l.push_back("end 20");
  return l;
}

// Game events as a peer applies them: the issue tick, kind, subtype, owner and slot, then the
// parameters.
std::vector<uint8_t> Event(uint32_t issued, int kind, int subtype, int owner, int slot,
                           std::vector<uint8_t> params, int size) {
  std::vector<uint8_t> e(static_cast<size_t>(size), 0);
  for (int i = 0; i < 4; ++i) e[static_cast<size_t>(i)] = static_cast<uint8_t>(issued >> (8 * i));
  e[4] = static_cast<uint8_t>(kind);
  e[5] = static_cast<uint8_t>(subtype);
  e[6] = static_cast<uint8_t>(owner);
  e[7] = static_cast<uint8_t>(slot);
  for (size_t i = 0; i < params.size() && 8 + i < e.size(); ++i) e[8 + i] = params[i];
  return e;
}
std::vector<uint8_t> TaxEvent(int player, int rate) {
  return Event(3, kEventPlayerSetting, 0, player | kOwnerKeep, kNone,
               {kSettingTax, static_cast<uint8_t>(player), 0, 0, static_cast<uint8_t>(rate)}, 20);
}
std::vector<uint8_t> ResearchEvent(int player, int item) {
  return Event(4, kActResearch, 0, player | kOwnerResearch, item,
               {static_cast<uint8_t>(item), static_cast<uint8_t>(player)}, 12);
}
std::vector<uint8_t> LearnSpellEvent(int player) {
  return Event(2, kEventLearnSpell, 0, player | kOwnerResearch, kNone,
               {0, static_cast<uint8_t>(player)}, 12);
}
// The host (its own slot 0) tells that player 3 left.
std::vector<uint8_t> PlayerLeftEvent() { return Event(6, kActImpact, 6, 0x20, 0, {3}, 12); }
std::string EventLine(int tick, int player, const std::vector<uint8_t>& e) {
  return std::to_string(tick) + " " + std::to_string(player) + " event " + Hex(e.data(), e.size());
}

// The same match as a network match's host logs it: its orders are the events it applied.
std::vector<std::string> NetworkMatchLines(const LevelRecord& record) {
  std::vector<std::string> l = MatchLines(record);
  l[1] = "setup part 0 type 1 role 1 serial 7 note 0";
  l[16] = EventLine(5, 0, TaxEvent(0, 35));
  l[17] = EventLine(5, 0, ResearchEvent(0, 95));
  l[18] = EventLine(9, 0, PlayerLeftEvent());
  return l;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s = "# talvar order log\n";
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The log is refused at its (0-based) line index, counted from the log's first line, a
// comment, with the reason; nothing is read.
void ExpectRefusedAt(const std::vector<std::string>& lines, size_t index, const std::string& text,
                     const std::string& reason) {
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  EXPECT_FALSE(simrun::ParseOrderLog(Join(lines), &matches, &error)) << text;
  const std::string want = "line " + std::to_string(index + 2) + ": ";
  EXPECT_EQ(error.rfind(want, 0), 0u) << text << ": " << error;
  EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  EXPECT_TRUE(matches.empty());
}

TEST(OrderLog, AGoodLogIsReadWhole) {
  LevelRecord record = PlainLevelRecord();
  record.personality[2] = 2;
  std::vector<std::string> lines = MatchLines(record);
  const std::vector<std::string> second = MatchLines(PlainLevelRecord());
  lines.insert(lines.end(), second.begin(), second.end());
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  ASSERT_TRUE(simrun::ParseOrderLog(Join(lines), &matches, &error)) << error;
  ASSERT_EQ(matches.size(), 2u);
  const simrun::LoggedMatch& m = matches[0];
  EXPECT_EQ(m.line, 2);
  EXPECT_EQ(m.chapter, 8);
  EXPECT_EQ(m.level, 1);
  EXPECT_EQ(m.seed, 4660u);
  EXPECT_EQ(m.gameType, 1);
  EXPECT_EQ(m.actionSerial, 7);
  EXPECT_EQ(std::memcmp(&m.records[0], &record, sizeof record), 0);
  EXPECT_EQ(m.platforms[3][0], (29 << 16) | (10 << 10) | (10 << 4));
  EXPECT_EQ(m.platforms[3][1], kPlatformEnd);
  EXPECT_EQ(m.weaponFloor[3], 3);
  EXPECT_EQ(m.teamsBefore[1], 1);
  EXPECT_STREQ(m.players[0].name, "tester");
  EXPECT_EQ(m.players[2].coat, 2);
  EXPECT_EQ(m.readyTick, 1u);
  EXPECT_EQ(m.readyHash, 0x0123456789abcdefull);
  ASSERT_EQ(m.orders.size(), 3u);
  EXPECT_EQ(m.orders[0].command, "tax");
  EXPECT_EQ(m.orders[0].args, std::vector<int>{35});
  EXPECT_EQ(m.orders[1].command, "learnspell");
  EXPECT_EQ(m.orders[2].args, (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(m.orders[2].line, 20);
  EXPECT_EQ(m.endTick, 20u);
  EXPECT_EQ(matches[1].line, 22);
}

TEST(OrderLog, BadLinesAreRefusedWithTheirLineAndReason) {
  const std::vector<std::string> good = MatchLines(PlainLevelRecord());
  LevelRecord badMap = PlainLevelRecord();
  badMap.map = 40;
  int32_t badKind[kPlatformWords];
  for (int32_t& w : badKind) w = kPlatformEnd;
  badKind[0] = 60 << 16;
  struct Case {
    size_t index;  // the line of good (0-based) replaced, or inserted before when insert
    bool insert;
    std::string text;
    std::string reason;
  } const cases[] = {
      {0, false, "match 8 seed 1", "expected: match <chapter 1-8>-<level 0-99> seed"},
      {0, false, "match 9-1 seed 1", "expected: match <chapter 1-8>"},
      {0, false, "match 8-1 seed 99999999999", "expected: match"},
      {1, false, "setup part 2 type 1 role 0 serial 7 note 0", "'part' takes 0-1, not '2'"},
      {1, false, "setup part 0 kind 1 role 0 serial 7 note 0", "expected 'type', not 'kind'"},
      {1, false, "setup part 0", "'setup' takes 5 key and value pairs"},
      {2, false, "record 0 00ff", "a level record is 648 hexadecimal digits"},
      {2, false, "record 0 " + RecordHex(badMap), "level record refused: map number out of range"},
      {2, false, "record 2 " + RecordHex(PlainLevelRecord()), "the record's part is 0 or 1"},
      {3, false, "record 0 " + RecordHex(PlainLevelRecord()), "'record' given twice"},
      {5, false, "platform 0 " + Hex(badKind, sizeof badKind),
       "platform refused: platform kind out of range"},
      {5, false, "platform 4 " + PlatformHex(), "expected: platform <player 0-3> <words>"},
      {5, false, "platform 0 zz", "a platform is 2048 hexadecimal digits"},
      {9, false, "weaponfloor 0 1 2", "'weaponfloor' takes four values"},
      {10, false, "teams 0 1 5 1", "a team is 0-3"},
      {11, false, "player 0 team 0 coat 300 name " + NameHex("x"), "'coat' takes 0-255"},
      {11, false, "player 0 team 0 coat 1 name abc", "'name' and 48 hexadecimal digits"},
      {11, false, "player 7 team 0 coat 1 name " + NameHex("x"), "expected: player <0-3>"},
      {11, false, "colour 1 2 3 4", "unknown set-up line 'colour'"},
      {12, false, "12 0 tax 35", "an order before 'ready'"},
      {14, false, "ready 1 local 0 hash 0123456789abcdef", "'ready' before the whole set-up"},
      {16, true, "ready 1 local 0 hash 0", "'ready' given twice"},
      {15, false, "ready 1 local 4 hash 0", "expected: ready <tick> local <player 0-3>"},
      {16, false, "0 0 tax 35", "an order's tick is 1-10000000"},
      {16, false, "5 0 launch 3", "unknown command 'launch'"},
      {16, false, "5 0 tax", "'tax' takes 1 arguments"},
      {16, false, "5 5 tax 3", "player must be 0-3"},
      {16, false, "5 0 interface 2 255 0 90 1 0 0 0 0", "'interface' takes 10 arguments"},
      {16, false, "5 0 interface 2 255 0 360 1 0 0 0 0 255", "'interface' value 4 takes 0-359"},
      {16, false, "5 0 interface 2 256 0 90 1 0 0 0 0 255", "'interface' value 2 takes 0-255"},
      {16, false, "5 0 interface 2 200 0 90 1 0 0 0 0 255", "'interface' value 2 is a weapon slot"},
      {16, false, "5 0 interface 2 255 0 90 -1 0 0 0 0 255", "'interface' value 5 takes 0-255"},
      {17, false, "3 0 tax 30", "an order's tick is 5-10000000"},
      {17, false, "teams 0 0 0 0", "'teams' after 'ready'"},
      {19, false, "end 8", "expected: end <tick 9-10000000>"},
      {18, false, "match 8-1 seed 1", "a match before the last one ended"},
      {0, true, "5 0 tax 35", "'5' outside a match"},
      {15, true, "end 20", "'end' before 'ready'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    if (c.insert) {
      lines.insert(lines.begin() + static_cast<long>(c.index), c.text);
    } else {
      lines[c.index] = c.text;
    }
    ExpectRefusedAt(lines, c.index, c.text, c.reason);
  }
  // A log that stops inside its match (the game ended before the match did).
  std::vector<std::string> cut(good.begin(), good.end() - 1);
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  EXPECT_FALSE(simrun::ParseOrderLog(Join(cut), &matches, &error));
  EXPECT_NE(error.find("the log ends inside the match of line 2"), std::string::npos) << error;
}

TEST(OrderLog, DamagedLogsAreReadOrRefusedWithALine) {
  const std::string valid = Join(MatchLines(PlainLevelRecord()));
  testkit::ByteMutator mutator(2601);
  const testkit::MutationBytes bytes(valid.begin(), valid.end());
  int accepted = 0;
  for (int i = 0; i < 1500; ++i) {
    const testkit::MutationBytes b = mutator.Next(bytes);
    std::vector<simrun::LoggedMatch> matches;
    std::string error;
    if (simrun::ParseOrderLog(std::string(b.begin(), b.end()), &matches, &error)) {
      ++accepted;
      for (const simrun::LoggedMatch& m : matches) {
        ASSERT_EQ(Level_ValidateRecord(m.records[0], false), kLevelOk) << i;
        ASSERT_LE(m.localPlayer, 3) << i;
      }
    } else {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << i << ": " << error;
    }
  }
  EXPECT_GT(accepted, 0);
}

// The sample data's archive for one test, with the sine table loaded.
class SampleArchive {
 public:
  SampleArchive() : container_(simrun::OpenDataArchive(ZW_DATA_DIR)) {
    loaded_ = container_ != nullptr && simrun::LoadSineTable(container_);
  }
  ~SampleArchive() {
    if (container_) arc_ReleaseContainer(container_);
  }
  SampleArchive(const SampleArchive&) = delete;
  SampleArchive& operator=(const SampleArchive&) = delete;
  ArcContainer* get() const { return container_; }

  // A level's first record with its personalities remapped, as the game logs it.
  bool Record(int chapter, int level, LevelRecord* out) const {
    if (!loaded_ || Level_ReadRecordFile(container_, chapter, level, 1, out) != kLevelOk) {
      return false;
    }
    g_LevelRecords[0] = *out;
    Level_ConvertPersonalities(0);
    *out = g_LevelRecords[0];
    return true;
  }

 private:
  ArcContainer* container_;
  bool loaded_ = false;
};

// A logged skirmish of the sample data set up twice gives the same state, and its orders are
// carried out at their ticks.
TEST(OrderLog, ALoggedMatchIsSetUpAlikeAndItsOrdersCarriedOut) {
  SampleArchive archive;
  ArcContainer* container = archive.get();
  LevelRecord record;
  ASSERT_TRUE(archive.Record(8, 1, &record));
  record.skill[0] = 0;  // player 0 human, the others computers
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  ASSERT_TRUE(simrun::ParseOrderLog(Join(MatchLines(record)), &matches, &error)) << error;
  const simrun::LoggedMatch& m = matches[0];

  simrun::Replay_Prepare(m, container);
  const uint64_t first = Sim_StateHash();
  EXPECT_EQ(g_Sim.tick, 1u);
  EXPECT_EQ(g_Sim.matchRunning, 1);
  EXPECT_STREQ(g_PlayerNames[0], "tester");
  EXPECT_EQ(g_Players[2].coatOfArms, 2);
  EXPECT_EQ(g_Players[0].taxRate, 30);
  simrun::Replay_Prepare(m, container);
  EXPECT_EQ(Sim_StateHash(), first);

  EXPECT_EQ(simrun::Replay_Play(m, nullptr), 0);
  EXPECT_EQ(g_Sim.tick, 20u);
  EXPECT_EQ(g_Players[0].taxRate, 35);
}

// The events of a network match: each line holds the event whole, as the peer applied it.
TEST(OrderLog, ANetworkMatchsEventsAreReadWhole) {
  const struct Case {
    std::string line;
    uint32_t tick;
    int player;
    std::vector<uint8_t> event;
  } cases[] = {
      {EventLine(5, 0, TaxEvent(0, 35)), 5, 0, TaxEvent(0, 35)},
      {EventLine(6, 2, TaxEvent(2, 0)), 6, 2, TaxEvent(2, 0)},
      {EventLine(7, 1, ResearchEvent(1, 109)), 7, 1, ResearchEvent(1, 109)},
      {EventLine(8, 3, LearnSpellEvent(3)), 8, 3, LearnSpellEvent(3)},
      {EventLine(9, 0, PlayerLeftEvent()), 9, 0, PlayerLeftEvent()},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = NetworkMatchLines(PlainLevelRecord());
    lines.erase(lines.begin() + 16, lines.begin() + 19);
    lines.insert(lines.begin() + 16, c.line);
    std::vector<simrun::LoggedMatch> matches;
    std::string error;
    ASSERT_TRUE(simrun::ParseOrderLog(Join(lines), &matches, &error)) << c.line << ": " << error;
    ASSERT_EQ(matches.size(), 1u);
    ASSERT_EQ(matches[0].orders.size(), 1u) << c.line;
    const simrun::Order& o = matches[0].orders[0];
    EXPECT_EQ(o.command, "event") << c.line;
    EXPECT_EQ(o.tick, c.tick) << c.line;
    EXPECT_EQ(o.player, c.player) << c.line;
    EXPECT_EQ(o.event, c.event) << c.line;
    EXPECT_EQ(o.line, 18) << c.line;
  }
}

TEST(OrderLog, BadEventLinesAreRefusedWithTheirLineAndReason) {
  const std::vector<std::string> network = NetworkMatchLines(PlainLevelRecord());
  const std::vector<std::string> local = MatchLines(PlainLevelRecord());
  std::vector<uint8_t> shortTax = TaxEvent(0, 35);
  shortTax.resize(12);
  std::vector<uint8_t> unknownKind = TaxEvent(0, 35);
  unknownKind[4] = 30;
  std::vector<uint8_t> tooLong(40, 0);
  const struct Case {
    bool inNetworkMatch;
    size_t index;  // the line replaced (0-based)
    std::string text;
    std::string reason;
  } cases[] = {
      {true, 16, "5 0 event 00ff", "an event is 16-72 hexadecimal digits"},
      {true, 16, "5 0 event " + Hex(tooLong.data(), tooLong.size()), "an event is 16-72"},
      {true, 16, "5 0 event 0500000016004" + std::string(26, '0'), "an event is 16-72"},
      {true, 16, "5 0 event " + std::string(38, '0') + "zz", "an event is 16-72"},
      {true, 16, "5 0 event", "expected: <tick> <player 0-3> event <bytes>"},
      {true, 16, "5 4 event " + Hex(TaxEvent(0, 35).data(), 20), "expected: <tick> <player 0-3>"},
      {true, 16, "5 0 event " + Hex(TaxEvent(0, 35).data(), 20) + " 7", "expected: <tick>"},
      {true, 16, "5 0 event " + Hex(unknownKind.data(), 20), "kind 30 subtype 0 is never sent"},
      {true, 16, EventLine(5, 0, shortTax), "kind 22 subtype 0 is 20 bytes"},
      {true, 16, EventLine(5, 1, TaxEvent(0, 35)), "event refused"},
      {true, 16, EventLine(5, 0, TaxEvent(0, 200)), "event refused"},
      {true, 16, EventLine(5, 0, ResearchEvent(0, 89)), "event refused"},
      {true, 18, EventLine(9, 1, PlayerLeftEvent()), "event refused"},
      {true, 17, EventLine(3, 0, TaxEvent(0, 35)), "an order's tick is 5-10000000"},
      {true, 16, "5 0 tax 35", "an order in a network match, not an event"},
      {true, 13, EventLine(5, 0, TaxEvent(0, 35)), "an order before 'ready'"},
      {false, 16, EventLine(5, 0, TaxEvent(0, 35)), "a game event in a local match"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.inNetworkMatch ? network : local;
    lines[c.index] = c.text;
    ExpectRefusedAt(lines, c.index, c.text, c.reason);
  }
}

// A logged network match of the sample data: set up as the host had it, its events applied at
// their ticks as every peer applies a batch, the timed actions they create starting a turn later.
TEST(OrderLog, ALoggedNetworkMatchsEventsAreAppliedAtTheirTicks) {
  SampleArchive archive;
  ArcContainer* container = archive.get();
  LevelRecord record;
  ASSERT_TRUE(archive.Record(8, 1, &record));
  record.skill[0] = 0;
  std::vector<std::string> lines = NetworkMatchLines(record);
  lines[19] = "end 6";
  lines.erase(lines.begin() + 18);  // not the player left
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  ASSERT_TRUE(simrun::ParseOrderLog(Join(lines), &matches, &error)) << error;
  const simrun::LoggedMatch& m = matches[0];
  simrun::Replay_Prepare(m, container);
  EXPECT_EQ(g_Sim.sessionRole, 1);
  EXPECT_EQ(g_Players[0].taxRate, 30);
  EXPECT_EQ(simrun::Replay_Play(m, nullptr), 0);
  EXPECT_EQ(g_Sim.tick, 6u);
  // The setting at once, at tick 5; the research an action that starts at tick 13.
  EXPECT_EQ(g_Players[0].taxRate, 35);
  int research = 0;
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    const TimedAction& a = g_Actions.records[i];
    if (a.type == kActResearch && a.slot == 95) {
      ++research;
      EXPECT_EQ(a.startTick, 13);
      EXPECT_EQ(a.owner, kOwnerResearch);
    }
  }
  EXPECT_EQ(research, 1);
}

// The first tutorial lesson's first step passes on its page's continue, an interface value the
// lesson reads inside its tick (every 16th): logged as an "interface" order before the tick, it
// moves the lesson on at the same tick as in the game; without it, or given after that tick, the
// lesson stays at its first step.
TEST(OrderLog, ATutorialLessonMovesOnByTheLoggedInterfaceValues) {
  SampleArchive archive;
  ArcContainer* container = archive.get();
  LevelRecord record;
  ASSERT_TRUE(archive.Record(6, 1, &record));
  std::vector<std::string> lines = MatchLines(record);
  lines[0] = "match 6-1 seed 4660";
  const auto orders = std::find(lines.begin(), lines.end(), "5 0 tax 35");
  ASSERT_NE(orders, lines.end());
  lines.erase(orders, lines.end() - 1);
  lines.back() = "end 40";
  struct Case {
    const char* name;
    std::vector<std::string> orders;
    int step;
  } const cases[] = {
      {"no input", {}, 0},
      // The page open, then its continue pressed before the tutorial's tick 32.
      {"continue before tick 32",
       {"3 0 interface 11 255 0 0 0 0 0 0 0 255", "32 0 interface 11 255 0 0 1 0 0 0 0 255"},
       1},
      {"continue after it", {"33 0 interface 11 255 0 0 1 0 0 0 0 255"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log = lines;
    log.insert(log.end() - 1, c.orders.begin(), c.orders.end());
    std::vector<simrun::LoggedMatch> matches;
    std::string error;
    ASSERT_TRUE(simrun::ParseOrderLog(Join(log), &matches, &error)) << error;
    const simrun::LoggedMatch& m = matches[0];
    ASSERT_EQ(m.orders.size(), c.orders.size());
    simrun::Replay_Prepare(m, container);
    EXPECT_EQ(g_World.tutorialStep, 0);
    EXPECT_EQ(simrun::Replay_Play(m, nullptr), 0);
    EXPECT_EQ(g_Sim.tick, 40u);
    EXPECT_EQ(g_World.tutorialStep, c.step);
    if (c.step == 1) {
      // The lesson's script took the signal and switched to the castle view.
      EXPECT_EQ(g_LocalView.continueSignal, 0);
      EXPECT_EQ(g_LocalView.screen, kScreenCastleView);
      EXPECT_EQ(g_LocalView.lastGameView, kScreenCastleView);
    }
  }
}

}  // namespace
