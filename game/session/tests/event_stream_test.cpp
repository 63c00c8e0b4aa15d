// The lockstep event stream: writers, turn release, batch application, the cancel filter.
#include <gtest/gtest.h>

#include <cstring>

#include "game/session/tests/fake_transport.h"
#include "game/sim/action_pool.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_settings.h"
#include "game/sim/slot_table.h"
#include "game/sim/spell_learning.h"
#include "game/sim/target_choice.h"

using namespace session;

namespace {

// Each test starts from a reset fake transport, then picks its role with HostWithClients or
// AcceptedClient, and calls StartMatch after that, because StartMatch reads the slots which the
// role set up. Time moves by hand: a test sets g_Sim.tick and then polls.
class EventStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::Reset(); }
  void TearDown() override { fake::TearDown(); }
};

// A free cell block for the kind in the player's castle grid.
bool FreeCell(int p, int kind, int* x, int* z) {
  // The footprint is the side of a square block, in cells.
  const int f = kinds::Footprint(kind);
  // Adding the footprint to the bound keeps the whole block inside the grid, so no index is taken
  // past its edge.
  for (int cx = 0; cx + f <= kGridW; ++cx) {
    for (int cz = 0; cz + f <= kGridH; ++cz) {
      bool free = true;
      for (int i = 0; i < f && free; ++i) {
        for (int j = 0; j < f && free; ++j) {
          const int idx = Castle_GridIndex(cx + i, cz + j);
          // A cell counts as free when neither a piece nor a ruined weapon holds it.
          free = g_Players[p].pieceGrid[idx] == kNone && g_Players[p].ruinWeaponGrid[idx] == kNone;
        }
      }
      if (free) {
        *x = cx;
        *z = cz;
        return true;
      }
    }
  }
  // Here x and z are left unwritten, so callers assert the result before they use them.
  return false;
}

// Walks the linked list of active actions and returns record indices, not copies; the caller looks
// the fields up in g_Actions.records. The start tick tells which turn an action came from.
std::vector<int16_t> ActionsStartingAt(int32_t start) {
  std::vector<int16_t> found;
  for (int16_t i = g_Actions.activeHead; i != kNoAction; i = g_Actions.records[i].next) {
    if (g_Actions.records[i].startTick == start) found.push_back(i);
  }
  return found;
}

// Puts the match just before its first release: ticks up to 8 are already granted, so a host that
// polls at tick 8 sends the turn stamped 16.
void StartMatch() {
  g_Sim.matchRunning = 1;
  g_Session.releasedTick = 8;
  // Events name players, not slots, so the slot-to-player mapping has to stand before the local
  // player is looked up through it.
  for (int s = 0; s < kPlayerSlots; ++s)
    g_Session.slots[s].playerIndex = static_cast<int8_t>(Net_SlotPlayer(s));
  // A negative own slot means none was given; slot 0, the host's, is used then.
  g_Sim.localPlayer =
      static_cast<uint8_t>(g_Session.slots[g_Slots.ownSlot < 0 ? 0 : g_Slots.ownSlot].playerIndex);
}

// A release happens when the tick reaches releasedTick, and its stamp lies 8 further on. Over
// ticks 0 to 40 that gives five: tick 8 sends 16, tick 16 sends 24, and so on until tick 40 sends
// 48.
TEST_F(EventStreamTest, HostReleasesATurnEveryEightTicks) {
  fake::HostWithClients(2);
  StartMatch();
  for (uint32_t t = 0; t <= 40; ++t) {
    g_Sim.tick = t;
    Net_PollAndRelease();
  }
  for (int s = 1; s <= 2; ++s) {
    std::vector<uint32_t> stamps;
    for (const fake::Frame& f : fake::PeerOf(s).sent) {
      // The fake also records messages of other types, such as those of the join, so only type 4,
      // the event batch, is looked at.
      if (f[8] != 4) continue;
      EXPECT_EQ(f.size(), 16u);  // empty batches go out all the same
      stamps.push_back(Net_Read32(f.data() + 12));
    }
    // Every client must get the same unbroken row of stamps, as a peer may not run past the last
    // tick released to it.
    EXPECT_EQ(stamps, (std::vector<uint32_t>{16, 24, 32, 40, 48}));
  }
  EXPECT_EQ(g_Session.releasedTick, 48u);
}

TEST_F(EventStreamTest, HeavyWeaponBuildsItsPlatformOnEveryPeer) {
  fake::HostWithClients(1);
  StartMatch();
  const int p = g_Sim.localPlayer;
  g_Players[p].weaponLimit = 13;
  int x, z;
  ASSERT_TRUE(FreeCell(p, 36, &x, &z));
  const int32_t reserved = g_Players[p].reserved;
  const uint8_t producing = g_Players[p].producing;
  ASSERT_EQ(Cmd_Build(p, kinds::kLangerFritz, x, z, 0), 0);
  // Nothing is booked before the batch is applied.
  EXPECT_EQ(g_Players[p].producing, producing);
  EXPECT_EQ(g_Players[p].reserved, reserved);
  // The order is queued as 24 bytes of events, although its weapon and platform become two actions
  // later.
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 24);
  // Tick 8 equals releasedTick, so this poll closes the batch, sends it and applies it on the host
  // too. Its actions start at the stamp, 16, not at the current tick.
  g_Sim.tick = 8;
  Net_PollAndRelease();
  const std::vector<int16_t> started = ActionsStartingAt(16);
  ASSERT_EQ(started.size(), 2u);
  int weapon = 0, platform = 0;
  // Build times count in units of 16 ticks. The platform (31) ends together with its weapon (36)
  // and not after its own build time.
  const int32_t end = 16 + kinds::BuildTime(36) * 16;
  for (int16_t a : started) {
    const TimedAction& t = g_Actions.records[a];
    EXPECT_EQ(t.endTick, end);
    if (t.type == kActProduce && t.p.build.kind == 36) ++weapon;
    if (t.type == kActBuild && t.p.build.kind == 31) ++platform;
  }
  EXPECT_EQ(weapon, 1);
  EXPECT_EQ(platform, 1);
  // Two actions start but the counter rises by one, while the reserve below pays both prices.
  EXPECT_EQ(g_Players[p].producing, producing + 1);
  EXPECT_EQ(g_Players[p].reserved, reserved - kinds::Price(36) - kinds::Price(31));
  // The client received the same bytes.
  const fake::Frame& batch = fake::PeerOf(1).sent.back();
  ASSERT_EQ(batch.size(), 16u + 24u);
  EXPECT_EQ(batch[16 + 4], kActProduce);
}

TEST_F(EventStreamTest, ClientEventsEnterTheBatchWithinTheirBound) {
  fake::HostWithClients(1);
  StartMatch();
  const int p = g_Session.slots[1].playerIndex;
  // A 12-byte header and a 12-byte research event. Within the event, byte 4 is the kind, byte 6
  // the class bits 0x30 with the player, bytes 7 and 8 both the item, and byte 9 the player again.
  fake::Frame m = fake::Message(5, 12 + 12);
  m[11] = static_cast<uint8_t>(p);
  m[12 + 4] = kActResearch;
  m[12 + 6] = static_cast<uint8_t>(0x30 | p);
  m[12 + 7] = 95;
  m[12 + 8] = 95;
  m[12 + 9] = static_cast<uint8_t>(p);
  // Identical events are not merged: each copy counts toward the turn's bound, and the five past
  // it are refused.
  for (int i = 0; i < kClientEventsPerTurn + 5; ++i) fake::Deliver(1, m);
  // Net_Poll takes the messages in without releasing the turn, so the batch can still be measured.
  Net_Poll();
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 12 * kClientEventsPerTurn);
  EXPECT_EQ(g_Net.refusedMessages, 5);
}

TEST_F(EventStreamTest, BatchNeverOutgrowsTheReceiversBuffer) {
  fake::HostWithClients(1);
  StartMatch();
  // A heading event takes 12 bytes, so 5000 of them ask for 60000 bytes of batch.
  for (int i = 0; i < 5000; ++i) Cmd_SetHeading(g_Sim.localPlayer, 0, 100);
  EXPECT_LE(Net_BatchFill(), kBatchLimit);
  // Less than one event's room is left: the batch was filled as far as it goes, and the surplus
  // events were left out.
  EXPECT_GT(Net_BatchFill(), kBatchLimit - 12);
  g_Sim.tick = 8;
  Net_PollAndRelease();
  EXPECT_LE(fake::PeerOf(1).sent.back().size(), static_cast<size_t>(kMessageBufferSize));
}

TEST_F(EventStreamTest, ClientSendsEventsAndAppliesBatchesAtTheirTick) {
  fake::AcceptedClient(2);
  StartMatch();
  g_Sim.tick = 3;
  // The command returns with two messages sent to the host; nothing starts on the client until a
  // batch brings the events back.
  Cmd_Upgrade(g_Sim.localPlayer, 0, 6);  // walls, then the gates as a second event
  std::vector<fake::Frame> events;
  for (const fake::Frame& f : fake::PeerOf(0).sent) {
    if (f[8] == 5) events.push_back(f);
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0][11], g_Sim.localPlayer);
  // Byte 8 of an upgrade event is the kind upgraded from: 0 for the walls, 12 for the gates.
  EXPECT_EQ(events[0][12 + 8], 0);
  EXPECT_EQ(events[1][12 + 8], 12);
  EXPECT_EQ(Net_Read32(events[0].data() + 12), 3u);  // issue tick

  // The host's batch for tick 16 carries the first event back; it arrives early.
  fake::Frame batch = fake::Message(4, 16 + 16);
  Net_Write32(batch.data() + 12, 16);
  // The host passes an event on byte for byte, issue tick included, so the copy runs from byte 12
  // of the client's message to byte 16 of the batch.
  std::memcpy(batch.data() + 16, events[0].data() + 12, 16);
  fake::Deliver(0, batch);
  Net_PollAndRelease();
  // Arrival alone moves releasedTick on to 16, while the batch waits: at tick 3 its turn is not
  // due yet.
  EXPECT_EQ(g_Session.releasedTick, 16u);
  EXPECT_EQ(Net_PendingBatches(), 1);
  EXPECT_TRUE(ActionsStartingAt(16).empty());
  // A batch stamped 16 is due 8 ticks earlier, at tick 8, the same tick at which the host applies
  // its own copy.
  g_Sim.tick = 8;
  Net_ApplyDueBatches();
  EXPECT_EQ(Net_PendingBatches(), 0);
  ASSERT_EQ(ActionsStartingAt(16).size(), 1u);
  EXPECT_EQ(g_Actions.records[ActionsStartingAt(16)[0]].type, kActUpgrade);
}

TEST_F(EventStreamTest, UnknownKindEndsTheBatch) {
  fake::HostWithClients(0);
  StartMatch();
  // The header and stamp take 16 bytes, then three events of 12 begin at bytes 16, 28 and 40.
  uint8_t batch[16 + 12 + 12 + 12] = {};
  batch[8] = 4;
  Net_Write32(batch + 4, sizeof batch);
  Net_Write32(batch + 12, 16);
  const uint8_t heading[12] = {0, 0, 0, 0, kActSetHeading, 0, 0x41, 0, 100, 0, 0, 0};
  std::memcpy(batch + 16, heading, 12);
  // Kind 13 is not a known event. Events differ in length by kind, so behind an unknown one the
  // start of the next cannot be found.
  batch[28 + 4] = 13;
  std::memcpy(batch + 40, heading, 12);
  Net_ApplyEventBatch(batch);
  // The heading at byte 16 is applied; the equally valid one at byte 40 is never reached.
  EXPECT_EQ(ActionsStartingAt(16).size(), 1u);
}

TEST_F(EventStreamTest, CancelFilterDropsEarlierOrders) {
  CancelFilter_ResetAll();
  g_Sim.tick = 100;
  // The entry takes the current tick, 100, as its time. An order is dropped when owner and slot
  // match under their masks and it was issued at or before that tick.
  CancelFilter_Remember(0x09, 0xFF, 7, 0xFF);
  EXPECT_TRUE(CancelFilter_Drops(100, 0x09, 7));  // issued at the cancellation's tick
  EXPECT_TRUE(CancelFilter_Drops(90, 0x09, 7));
  EXPECT_FALSE(CancelFilter_Drops(101, 0x09, 7));  // issued after it
  EXPECT_FALSE(CancelFilter_Drops(90, 0x0A, 7));
  EXPECT_FALSE(CancelFilter_Drops(90, 0x49, 7));  // bit 0x40: never dropped
  // At an age of 64 ticks the entry still holds; at 65 it expires.
  g_Sim.tick = 164;
  CancelFilter_ExpireOld();
  EXPECT_EQ(CancelFilter_ActiveCount(), 1);
  g_Sim.tick = 165;
  CancelFilter_ExpireOld();
  EXPECT_EQ(CancelFilter_ActiveCount(), 0);
  EXPECT_FALSE(CancelFilter_Drops(90, 0x09, 7));
  // Equal entries are not merged, so this fills the table and goes five past its end; the count
  // has to stop at the table's size.
  for (int i = 0; i < kCancelFilterSize + 5; ++i) CancelFilter_Remember(1, 1, 1, 1);
  EXPECT_EQ(CancelFilter_ActiveCount(), kCancelFilterSize);
}

TEST_F(EventStreamTest, CancelledOrderIsDroppedFromItsBatch) {
  fake::HostWithClients(0);
  StartMatch();
  const int p = g_Sim.localPlayer;
  g_Sim.tick = 4;
  Cmd_SetHeading(p, 3, 200);
  g_Sim.tick = 6;
  // The rules cancel all of the player's orders for slot 3 and for item 95 after tick 6's
  // research order was given.
  Cmd_Research(p, 95);
  // Mask 0x07 compares the player bits alone, so orders of any class match, while 0xFF compares
  // the whole slot byte. The research of item 95 was given at this same tick and still counts as
  // earlier.
  Action_Cancel(static_cast<uint8_t>(p), 0x07, 3, 0xFF);
  Action_Cancel(static_cast<uint8_t>(p), 0x07, 95, 0xFF);
  g_Sim.tick = 7;
  Cmd_Research(p, 96);
  g_Sim.tick = 8;
  // The cancelled orders are still queued until here; the filter sorts them out when the batch is
  // applied.
  Net_PollAndRelease();
  int research = 0, heading = 0;
  for (int16_t a : ActionsStartingAt(16)) {
    if (g_Actions.records[a].type == kActResearch) ++research;
    if (g_Actions.records[a].type == kActSetHeading) ++heading;
  }
  EXPECT_EQ(research, 1);  // 95 dropped, 96 kept
  EXPECT_EQ(heading, 1);   // bit 0x40 keeps the heading
}

TEST_F(EventStreamTest, SpellLearningTravelsAsAnEventAndStartsWhenApplied) {
  fake::HostWithClients(1);
  StartMatch();
  const int p = g_Sim.localPlayer;
  g_Players[p].spellCountdown = 0;
  g_Sim.tick = 5;
  Cmd_LearnSpell(p);
  EXPECT_EQ(g_Players[p].spellCountdown, 0);  // nothing happens on the issuing peer alone
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 12);
  g_Sim.tick = 8;
  Net_PollAndRelease();
  EXPECT_EQ(g_Players[p].spellCountdown, 30);
  // The client receives the same order in the batch it is sent.
  bool sent = false;
  // A batch with one learning event is 28 bytes: 16 of header and stamp, then the 12-byte event
  // with its kind at byte 4.
  for (const fake::Frame& f : fake::PeerOf(1).sent) {
    if (f[8] == 4 && f.size() == 28u && f[16 + 4] == kEventLearnSpell) sent = true;
  }
  EXPECT_TRUE(sent);
  g_Sim.tick = 9;
  // Cancelling travels as an event as well. Given at tick 9, it goes out with the next release, at
  // tick 16.
  Cmd_CancelSpellLearning(p);
  g_Sim.tick = 16;
  Net_PollAndRelease();
  EXPECT_EQ(g_Players[p].spellCountdown, 0);
}

TEST_F(EventStreamTest, SettingsAndTargetTravelAsEventsAndApplyAtTheRelease) {
  fake::HostWithClients(1);
  StartMatch();
  const int p = g_Sim.localPlayer;
  PlayerRecord& r = g_Players[p];
  r.taxRate = 10;
  // The mask wraps player 3 round to 0, so the target is another valid player.
  const int other = (p + 1) & 3;
  r.byDirection[1] = static_cast<uint8_t>(other);
  // The player starts as its own target, so the change made by the event shows.
  r.targetPlayer = static_cast<uint8_t>(p);
  g_Sim.tick = 3;
  Cmd_SetTaxRate(p, 40);
  Cmd_SetTarget(p, other, 1);
  Cmd_SetTaxRate(p, 200);  // no peer would carry it out, so it is not sent
  EXPECT_EQ(r.taxRate, 10);
  // The tax setting takes 20 bytes and the target 12; the rate of 200 adds nothing.
  EXPECT_EQ(Net_BatchFill(), kBatchHeader + 20 + 12);
  // A cancellation of all the player's orders keeps settings.
  Action_Cancel(static_cast<uint8_t>(p), 0x07, 0, 0);
  g_Sim.tick = 8;
  Net_PollAndRelease();
  EXPECT_EQ(r.taxRate, 40);
  EXPECT_EQ(r.targetPlayer, other);
  EXPECT_EQ(r.targetCycle, 1);
}

// Bytes not listed in a row are zero. The length is kept apart because the array is 36 bytes long
// for every row, while a message may be shorter.
struct BadEvent {
  const char* what;
  uint8_t bytes[36];
  int length;
};

// In each row byte 4 is the kind, byte 5 the subtype, byte 6 the class bits with the player, and
// byte 7 the slot. Half-words have their low byte first: the heading row's 0xD0, 0x02 is 0x02D0,
// or 720, one past the highest heading of 719.
TEST_F(EventStreamTest, ValidatorRefusesBadEvents) {
  // player 1 sends; each row breaks one rule of an otherwise valid event.
  const BadEvent rows[] = {
      {"research item 89", {0, 0, 0, 0, 9, 0, 0x31, 89, 89, 1}, 12},
      {"research of player 2", {0, 0, 0, 0, 9, 0, 0x31, 95, 95, 2}, 12},
      {"research class bits", {0, 0, 0, 0, 9, 0, 0x09, 95, 95, 1}, 12},
      {"heading slot 13", {0, 0, 0, 0, 5, 0, 0x41, 13, 0, 0}, 12},
      {"heading past 719", {0, 0, 0, 0, 5, 0, 0x41, 2, 0xD0, 0x02}, 12},
      {"gold to itself", {0, 0, 0, 0, 12, 0, 0x21, 0xFF, 10, 0, 1, 1}, 12},
      {"gold amount 0", {0, 0, 0, 0, 12, 0, 0x21, 0xFF, 0, 0, 1, 2}, 12},
      {"demolish weapon 13", {0, 0, 0, 0, 4, 0, 0x49, 13, 40, 0, 1, 0, 13, 0}, 16},
      {"repair piece 200", {0, 0, 0, 0, 3, 0, 0x09, 200, 1, 0, 1, 0, 200, 0, 5, 0}, 20},
      {"fire slot 13", {0, 0, 0, 0, 10, 0, 0x01, 13}, 28},
      {"spell item 90", {0, 0, 0, 0, 10, 1, 0x01, 90, 0, 1}, 36},
      {"subtype 3", {0, 0, 0, 0, 10, 3, 0x01, 0}, 28},
      {"kind 6", {0, 0, 0, 0, 6, 0, 0x01, 0}, 12},
      {"upgrade off the list", {0, 0, 0, 0, 2, 0, 0x29, 30, 30, 30, 1, 0, 10}, 16},
      {"player 5", {0, 0, 0, 0, 9, 0, 0x35, 95, 95, 5}, 12},
      {"learning flag 2", {0, 0, 0, 0, 20, 0, 0x31, 0xFF, 2, 1}, 12},
      {"learning of player 2", {0, 0, 0, 0, 20, 0, 0x31, 0xFF, 0, 2}, 12},
      {"learning slot 0", {0, 0, 0, 0, 20, 0, 0x31, 0, 0, 1}, 12},
      {"target itself", {0, 0, 0, 0, 21, 0, 0x41, 0xFF, 1, 0, 1}, 12},
      {"target direction 3", {0, 0, 0, 0, 21, 0, 0x41, 0xFF, 2, 3, 1}, 12},
      {"target of player 2", {0, 0, 0, 0, 21, 0, 0x42, 0xFF, 0, 0, 2}, 12},
      {"setting 6", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 6, 1}, 20},
      {"upgrade rows past five", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 4, 1, 0, 0, 0, 4}, 20},
      {"maintenance reserve 100", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 5, 1, 0, 0, 100}, 20},
      {"tax 81", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 1, 1, 0, 0, 81}, 20},
      {"aim slot 13", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 0, 1, 0, 0, 13}, 20},
      {"repair piece 200", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 3, 1, 0, 0, 200, 0, 0, 0, 0xFF}, 20},
      {"setting class bits", {0, 0, 0, 0, 22, 0, 0x31, 0xFF, 1, 1, 0, 0, 5}, 20},
      {"setting short", {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 1, 1, 0, 0, 5}, 12},
  };
  for (const BadEvent& row : rows) {
    EXPECT_FALSE(Event_Validate(row.bytes, row.length, 1, true)) << row.what;
  }
  // The accepted events below stand right beside refused ones, so that a validator which refuses
  // everything fails too. Here a reserve of 99 passes where 100 did not.
  const uint8_t reserve[20] = {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 5, 1, 0, 0, 99};
  EXPECT_TRUE(Event_Validate(reserve, 20, 1, true));
  // Bytes 12 and 13 together give 0x03FF, the ten low bits set; the refused row had 0x0400, the
  // next bit up.
  const uint8_t upgrades[20] = {0, 0, 0, 0, 22, 0, 0x41, 0xFF, 4, 1, 0, 0, 0xFF, 3};
  EXPECT_TRUE(Event_Validate(upgrades, 20, 1, true));
  const uint8_t good[12] = {0, 0, 0, 0, 9, 0, 0x31, 95, 95, 1};
  EXPECT_TRUE(Event_Validate(good, 12, 1, true));
  // One byte short of the kind's length is refused, and so is an event that names player 1 when
  // player 2 is the sender.
  EXPECT_FALSE(Event_Validate(good, 11, 1, true));
  EXPECT_FALSE(Event_Validate(good, 12, 2, true));
}

// An order stamped later than the turn it travels in could never be dropped by a cancel: the
// host refuses it from a client, and a client refuses the batch that carries it.
TEST_F(EventStreamTest, AnOrderStampedBeyondItsTurnIsRefusedByHostAndClient) {
  struct Stamp {
    uint32_t tick;  // the stamp, against a release at tick 24
    bool taken;
  };
  // The border lies at the release itself: 24 is taken, 25 is not. 0x80000000 would be negative as
  // a signed number and pass for an early tick, so it checks that the comparison is unsigned.
  const Stamp stamps[] = {{0, true},   {17, true},      {24, true},          {25, false},
                          {32, false}, {100000, false}, {0x80000000u, false}};
  for (const Stamp& st : stamps) {
    // Host: the event of slot 1's player arrives while tick 24 is the last release.
    fake::Reset();
    fake::HostWithClients(1);
    StartMatch();
    // Set after StartMatch, which puts releasedTick at 8. With the tick at 20, below 24, polling
    // releases nothing and the event stays in the open batch.
    g_Session.releasedTick = 24;
    g_Sim.tick = 20;
    const int p = g_Session.slots[1].playerIndex;
    fake::Frame m = fake::Message(5, 12 + 12);
    m[11] = static_cast<uint8_t>(p);
    Net_Write32(m.data() + 12, st.tick);
    m[12 + 4] = kActResearch;
    m[12 + 6] = static_cast<uint8_t>(0x30 | p);
    m[12 + 7] = 95;
    m[12 + 8] = 95;
    m[12 + 9] = static_cast<uint8_t>(p);
    fake::Deliver(1, m);
    Net_Poll();
    EXPECT_EQ(Net_BatchFill(), st.taken ? kBatchHeader + 12 : kBatchHeader) << st.tick;
    EXPECT_EQ(g_Net.refusedMessages, st.taken ? 0 : 1) << st.tick;
    fake::TearDown();

    // Client: the batch for tick 32, filled at the release of tick 24, carries the event.
    fake::Reset();
    fake::AcceptedClient(2);
    StartMatch();
    g_Session.releasedTick = 24;
    g_Sim.tick = 20;
    fake::Frame batch = fake::Message(4, 16 + 12);
    // The stamp is 32, the last release plus 8, so the event's own stamp is what decides whether
    // the batch is taken.
    Net_Write32(batch.data() + 12, 32);
    std::memcpy(batch.data() + 16, m.data() + 12, 12);
    fake::Deliver(0, batch);
    Net_PollAndRelease();
    // A batch that is taken stays pending, since it is due at tick 24 and the tick is 20.
    EXPECT_EQ(Net_PendingBatches(), st.taken ? 1 : 0) << st.tick;
    // One bad event refuses the whole batch, and releasedTick stays at 24, so the client does not
    // run on into a turn it has not accepted.
    EXPECT_EQ(g_Session.releasedTick, st.taken ? 32u : 24u) << st.tick;
    EXPECT_EQ(g_Net.refusedMessages, st.taken ? 0 : 1) << st.tick;
    fake::TearDown();
  }
  // The loop has already torn the fake down; this sets it up once more for the fixture's own
  // TearDown.
  fake::Reset();
}

}  // namespace
