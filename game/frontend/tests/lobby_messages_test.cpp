/*
 * Checks the two messages that keep lobbies in step: the host's lobby info with the slots and
 * rules, and a client's lobby data with its own slot. The fixture plays both ends in one process:
 * it packs from the globals into the buffer m, resets the globals, switches g_Sim.sessionRole and
 * applies m again. The role, the connection record and g_Slots.ownSlot must therefore be set
 * before each apply, since they decide whether a message is accepted and which fields are taken.
 * Further tests spoil single bytes to show that a refused message changes nothing, and the last
 * one pins the exact bytes.
 */
#include "game/frontend/lobby_messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/frontend/setup_record.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"

namespace fe {
namespace {

// Compares the slots field by field and leaves ownSlot out. The names are compared over their full
// 24 bytes, so a changed byte behind the terminator counts as a difference too.
bool SameSlots(const SlotTable& a, const SlotTable& b) {
  for (int i = 0; i < kPlayerSlots; ++i) {
    const SetupSlot& x = a.slots[i];
    const SetupSlot& y = b.slots[i];
    if (std::memcmp(x.name, y.name, 24) != 0 || x.occupied != y.occupied || x.ready != y.ready ||
        x.factionChoice != y.factionChoice || x.computerNameChoice != y.computerNameChoice ||
        x.slotKind != y.slotKind || x.team != y.team || x.spareByte != y.spareByte ||
        x.startMultiplier != y.startMultiplier || x.nameSource != y.nameSource) {
      return false;
    }
  }
  return true;
}

class LobbyMessagesTest : public ::testing::Test {
 protected:
  fetest::SessionRecord sessionRecord;
  fetest::Fixture fixture;
  // Larger than either message and zeroed, so bytes that a packer leaves alone read as 0.
  std::vector<uint8_t> m = std::vector<uint8_t>(256, 0);

  LobbyMessagesTest() {
    // The record and the slot table are globals, so they are cleared before and after each test. A
    // cleared record means that nobody is connected.
    sessionRecord.record = {};
    g_Slots = SlotTable{};
  }
  ~LobbyMessagesTest() override {
    sessionRecord.record = {};
    g_Slots = SlotTable{};
  }

  static void Name(int s, const char* n) {
    // Clearing the whole field removes the tail of a longer earlier name, and copying at most 23
    // characters keeps the last byte as terminator.
    std::memset(g_Slots.slots[s].name, 0, 24);
    std::strncpy(g_Slots.slots[s].name, n, 23);
  }

  // A host's lobby: slot 0 the host, slot 1 a joined player, slot 2 a computer, slot 3 closed.
  void HostLobby() {
    // Role 1 is the host and role 2 a client; the apply functions check it.
    g_Sim.sessionRole = 1;
    g_Slots.ownSlot = 0;
    SetupSlot* s = g_Slots.slots;
    Name(0, "Hostname");
    // In slotKind -2 is a human, -1 a slot without a player, and 0 to 9 a computer's level.
    s[0].slotKind = -2, s[0].team = 0, s[0].factionChoice = 1, s[0].startMultiplier = 2;
    s[0].nameSource = 3, s[0].ready = 1, s[0].occupied = 1;
    // Despite its name, inUse 0 marks a connection that is taken; the value a cleared record holds
    // means that nobody joined.
    sessionRecord.record.slots[0].inUse = 0;
    Name(1, "Gast");
    s[1].slotKind = -2, s[1].team = 1, s[1].factionChoice = 4, s[1].startMultiplier = 4;
    s[1].nameSource = -2, s[1].occupied = 1, s[1].spareByte = 7;
    sessionRecord.record.slots[1].inUse = 0;
    Name(2, "Computer");
    s[2].slotKind = 6, s[2].team = 3, s[2].computerNameChoice = 2, s[2].factionChoice = 2;
    s[2].nameSource = -3;
    Name(3, "geschlossen");
    s[3].slotKind = -1, s[3].computerNameChoice = -1, s[3].team = 2;
    // Apart from the last two, which the message places elsewhere, the counters are read by index:
    // 5 is the start gold and 8 the time limit. Most values differ, so swapped fields would show
    // up.
    const int32_t counters[9] = {4, 3, 12, 1, 8, 19500, 5, 5, 45};
    std::memcpy(g_Setup.counters, counters, sizeof counters);
    g_Setup.mapChoice = 27;
    g_Setup.gameType = kTypeCustom;
    g_Setup.rulesBase = 1;
    g_Setup.reserved = 9;
    // The values run 0, 1, 2, so some switches hold 2 and show that any nonzero value arrives as
    // 1.
    for (int i = 0; i < kSetupSwitches; ++i) g_Setup.switches[i] = static_cast<uint8_t>(i % 3);
  }

  // Becomes client 1 of the lobby: its own slot and the rules as they stood before.
  void BecomeClient() {
    // Everything the host had set is wiped here, so whatever the client holds after applying came
    // from the message or from the few values set below.
    g_Sim.sessionRole = 2;
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    g_Slots.ownSlot = 1;
    Name(1, "Gast");
    g_Slots.slots[1].slotKind = -2;
    g_Slots.slots[1].factionChoice = 3;
    Name(2, "Zuvor");
    g_Setup = SetupRecord{};
  }
};

TEST_F(LobbyMessagesTest, LobbyInfoCarriesTheHostsSlotsAndRules) {
  HostLobby();
  Setup_PackMessage(m.data());
  // Slot entries start at byte 12 and are 36 bytes long, with the team at offset 28 of an entry.
  EXPECT_EQ(m[12 + 36 + 28], 1);   // slot 1's team
  EXPECT_EQ(m[12 + 2 * 36], 0);    // a computer's name is not written
  EXPECT_EQ(m[12 + 3 * 36], 'g');  // a closed slot's is
  EXPECT_EQ(m[182], 9);
  BecomeClient();
  ASSERT_TRUE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 0));
  const SetupSlot* s = g_Slots.slots;
  EXPECT_STREQ(s[0].name, "Hostname");
  EXPECT_EQ(s[0].slotKind, -2);
  EXPECT_EQ(s[0].factionChoice, 1);
  EXPECT_EQ(s[0].ready, 1);
  EXPECT_EQ(s[0].occupied, 1);
  // The host sent 3, an index into its own profiles; a human slot from the wire gets -2 instead.
  EXPECT_EQ(s[0].nameSource, -2);  // a host's profile index means nothing here
  // The own slot takes only the team and the start multiplier.
  EXPECT_EQ(s[1].team, 1);
  EXPECT_EQ(s[1].startMultiplier, 4);
  EXPECT_EQ(s[1].factionChoice, 3);
  // The message carried 7 for this slot. The client keeps its own value because it is the one who
  // decides it.
  EXPECT_EQ(s[1].spareByte, 0xFF);
  // A computer slot keeps the name it had.
  EXPECT_STREQ(s[2].name, "Zuvor");
  EXPECT_EQ(s[2].slotKind, 6);
  EXPECT_EQ(s[2].computerNameChoice, 2);
  EXPECT_EQ(s[2].nameSource, -3);
  // The slot's occupied flag follows its kind on arrival: the human in slot 0 is occupied, the
  // computer is not.
  EXPECT_EQ(s[2].occupied, 0);
  EXPECT_STREQ(s[3].name, "geschlossen");
  EXPECT_EQ(s[3].computerNameChoice, -1);
  const int32_t counters[9] = {4, 3, 12, 1, 8, 19500, 5, 5, 45};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g_Setup.counters[i], counters[i]) << i;
  EXPECT_EQ(g_Setup.mapChoice, 27u);
  EXPECT_EQ(g_Setup.gameType, kTypeCustom);
  EXPECT_EQ(g_Setup.rulesBase, 1u);
  // The host's 9 crossed the wire unchanged at byte 182 but is stored as 1, since the receiver
  // keeps just zero or nonzero.
  EXPECT_EQ(g_Setup.reserved, 1);
  for (int i = 0; i < kSetupSwitches; ++i) {
    const int expected = i == 7 ? 0 : (i % 3 != 0 ? 1 : 0);  // switch 7 is not carried
    EXPECT_EQ(g_Setup.switches[i], expected) << "switch " << i;
  }
}

TEST_F(LobbyMessagesTest, SwitchBitsFollowTheControlOrder) {
  // Indexed by bit, giving the switch behind it: bit 0 carries switch 5 and bit 14 switch 4. The
  // table names the switches 0 to 15 except 7, which has no bit.
  const int expected[15] = {5, 8, 10, 12, 14, 1, 3, 6, 9, 11, 13, 15, 0, 2, 4};
  for (int bit = 0; bit < 15; ++bit) {
    g_Setup = SetupRecord{};
    g_Setup.counters[8] = 20;
    g_Setup.switches[expected[bit]] = 1;
    std::fill(m.begin(), m.end(), 0);
    Setup_PackMessage(m.data());
    // The switch bits are a little-endian 32-bit value at byte 192, put together by hand so the
    // test does not depend on the machine's byte order.
    const uint32_t bits = m[192] | m[193] << 8 | m[194] << 16 | m[195] << 24;
    EXPECT_EQ(bits, 1u << bit) << "switch " << expected[bit];
    EXPECT_EQ(Lobby_SwitchOfBit(bit), expected[bit]);
  }
  g_Setup = SetupRecord{};
  g_Setup.switches[7] = 1;
  std::fill(m.begin(), m.end(), 0);
  Setup_PackMessage(m.data());
  EXPECT_EQ(m[192] | m[193] | m[194] | m[195], 0);
}

// One byte to overwrite in an otherwise valid message, with the name to print on failure.
struct BadInfo {
  const char* what;
  int offset;
  uint8_t value;
};

TEST_F(LobbyMessagesTest, LobbyInfoOutsideTheRangesIsDropped) {
  HostLobby();
  Setup_PackMessage(m.data());
  const std::vector<uint8_t> good = m;
  // Mostly the first value past a limit. Signed fields are written as bytes: 0xFD is -3, just
  // below the human kind -2, and 0xFE is -2, just below the closed slot's choice -1.
  const BadInfo cases[] = {
      {"team 4", 12 + 28, 4},
      {"multiplier 5", 12 + 36 + 33, 5},
      {"kind -3", 12 + 2 * 36 + 31, 0xFD},
      {"kind 10", 12 + 2 * 36 + 31, 10},
      {"computer choice 3", 12 + 3 * 36 + 32, 3},
      {"computer choice -2", 12 + 3 * 36 + 32, 0xFE},
      {"counter 0 at 6", 172, 6},
      {"counter 1 at 6", 173, 6},
      {"counter 2 at 13", 174, 13},
      {"counter 3 at 11", 175, 11},
      {"counter 4 at 9", 176, 9},
      {"counter 7 at 6", 177, 6},
      {"map 29", 178, 29},
      {"counter 6 at 6", 179, 6},
      {"game type 5", 180, 5},
      {"rules base 2", 181, 2},
      {"time limit 7", 184, 7},
      {"start gold 20500", 188, 0x14},  // low byte of 19500 + 1000
  };
  BecomeClient();
  for (const BadInfo& c : cases) {
    m = good;
    if (c.offset == 188) {
      // The start gold takes four bytes, low byte first, so one byte is not enough here: 0x5014 is
      // 20500.
      m[188] = 0x14, m[189] = 0x50;  // 20500
    } else {
      m[c.offset] = c.value;
    }
    g_Setup = SetupRecord{};
    const SlotTable before = g_Slots;
    EXPECT_FALSE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 0)) << c.what;
    // Slots and rules must both be untouched: a message is checked to its end before anything is
    // stored. Copying slots while checking would leave half a lobby behind when a later byte, such
    // as the start gold, fails.
    EXPECT_TRUE(SameSlots(before, g_Slots)) << c.what;
    EXPECT_EQ(g_Setup.counters[5], 0) << c.what;
  }
  // The same valid message is refused for its length, its connection and the receiver's role in
  // turn. The accepted call at the end shows that nothing else was wrong with it.
  m = good;
  EXPECT_FALSE(Setup_ApplyMessage(m.data(), kLobbyInfoSize - 1, 0));
  EXPECT_FALSE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 1));  // not the host's connection
  g_Sim.sessionRole = 1;
  EXPECT_FALSE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 0));  // a host takes no lobby info
  g_Sim.sessionRole = 2;
  EXPECT_TRUE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 0));
}

TEST_F(LobbyMessagesTest, UnterminatedNamesInLobbyInfoAreCut) {
  HostLobby();
  Setup_PackMessage(m.data());
  // Slot 3 is closed, and a closed slot's name is taken from the message, so this field without a
  // terminator really reaches the copy. It is cut to 23 characters.
  std::memset(m.data() + 12 + 3 * 36, 'x', 24);
  BecomeClient();
  ASSERT_TRUE(Setup_ApplyMessage(m.data(), kLobbyInfoSize, 0));
  EXPECT_EQ(std::strlen(g_Slots.slots[3].name), 23u);
}

TEST_F(LobbyMessagesTest, LobbyDataReachesTheHostAndMarksTheLobbyChanged) {
  g_Sim.sessionRole = 2;
  g_Slots.ownSlot = 2;
  Name(2, "Gast");
  SetupSlot& own = g_Slots.slots[2];
  own.factionChoice = 3, own.spareByte = 5, own.slotKind = -2, own.computerNameChoice = 1;
  own.team = 3;
  Setup_PackLocalSlot(m.data());
  // Lobby data has a single slot entry at byte 12 with the same layout as in lobby info: 12 + 29
  // is the faction and 12 + 31 the kind, where 0xFE is -2.
  EXPECT_EQ(m[41], 3);
  EXPECT_EQ(m[43], 0xFE);
  sessionRecord.record = {};
  g_Slots = SlotTable{};
  g_Sim.sessionRole = 1;
  // The host accepts a slot's data just when somebody has joined through that slot.
  sessionRecord.record.slots[2].inUse = 0;
  g_Slots.slots[2].computerNameChoice = 0;
  ASSERT_TRUE(Setup_ApplySlotMessage(m.data(), kLobbyDataSize, 2));
  const SetupSlot& s = g_Slots.slots[2];
  EXPECT_STREQ(s.name, "Gast");
  EXPECT_EQ(s.factionChoice, 3);
  EXPECT_EQ(s.spareByte, 5);
  EXPECT_EQ(s.slotKind, -2);
  EXPECT_EQ(s.occupied, 1);
  EXPECT_EQ(s.computerNameChoice, 0);  // ignored for a human
  EXPECT_EQ(s.team, 0);                // the host decides the team
  // The flag makes the host's lobby send the new state on to the clients.
  EXPECT_EQ(g_Setup.changed, 1);
}

// Here the length and the sending slot can be wrong as well; offset 0 leaves the bytes of the
// message as they are.
struct BadData {
  const char* what;
  int length;
  int slot;
  int offset;
  uint8_t value;
};

TEST_F(LobbyMessagesTest, LobbyDataIsRefusedUnlessItFits) {
  std::memcpy(m.data() + 12, "Gast", 5);
  m[43] = 0xFE;
  // Faction 4 is the highest one accepted, so the case with 5 tests the limit itself.
  m[41] = 4;
  const std::vector<uint8_t> good = m;
  const BadData cases[] = {
      {"47 bytes", 47, 1, 0, 0},       {"from slot 0", 48, 0, 0, 0},   {"from slot 4", 48, 4, 0, 0},
      {"kind computer", 48, 1, 43, 0}, {"kind none", 48, 1, 43, 0xFF}, {"faction 5", 48, 1, 41, 5},
  };
  for (const BadData& c : cases) {
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    g_Sim.sessionRole = 1;
    // All connections count as joined, so no case is refused merely because its slot is empty.
    for (PlayerSlot& s : sessionRecord.record.slots) s.inUse = 0;
    m = good;
    if (c.offset) m[c.offset] = c.value;
    const SlotTable before = g_Slots;
    EXPECT_FALSE(Setup_ApplySlotMessage(m.data(), c.length, c.slot)) << c.what;
    EXPECT_TRUE(SameSlots(before, g_Slots)) << c.what;
  }
  sessionRecord.record = {};
  g_Slots = SlotTable{};
  g_Sim.sessionRole = 1;
  m = good;
  // The record was just cleared, so the good message fails for want of a connection alone; the
  // next lines change one condition at a time until it passes.
  EXPECT_FALSE(Setup_ApplySlotMessage(m.data(), 48, 1)) << "nobody joined through slot 1";
  sessionRecord.record.slots[1].inUse = 0;
  g_Sim.sessionRole = 2;
  EXPECT_FALSE(Setup_ApplySlotMessage(m.data(), 48, 1)) << "a client takes no lobby data";
  g_Sim.sessionRole = 1;
  EXPECT_TRUE(Setup_ApplySlotMessage(m.data(), 48, 1));
}

TEST_F(LobbyMessagesTest, BadNamesInLobbyDataAreReplaced) {
  // A leading space, a trailing space and no name at all. Each is replaced by a name built from
  // the slot number plus one, so slot 1 becomes "Spieler 2".
  const char* const names[] = {" Gast", "Gast ", ""};
  for (const char* n : names) {
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    g_Sim.sessionRole = 1;
    sessionRecord.record.slots[1].inUse = 0;
    std::fill(m.begin(), m.end(), 0);
    std::memcpy(m.data() + 12, n, std::strlen(n));
    m[43] = 0xFE;
    ASSERT_TRUE(Setup_ApplySlotMessage(m.data(), 48, 1)) << n;
    EXPECT_STREQ(g_Slots.slots[1].name, "Spieler 2") << "'" << n << "'";
  }
  sessionRecord.record.slots[1].inUse = 0;
  std::fill(m.begin(), m.end(), 0);
  // A name that fills its 24 bytes is replaced here, whereas the same fault in lobby info is cut
  // to 23 characters.
  std::memset(m.data() + 12, 'A', 24);  // no terminator within the field
  m[43] = 0xFE;
  ASSERT_TRUE(Setup_ApplySlotMessage(m.data(), 48, 1));
  EXPECT_STREQ(g_Slots.slots[1].name, "Spieler 2");
}

std::string Hex(const uint8_t* bytes, int n) {
  std::string s;
  // Two digits and the terminator for each byte.
  char b[3];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", bytes[i]);
    s += b;
  }
  return s;
}

// The two lobby messages' bytes as the host's and a client's lobby write them today, pinned: a
// change to how they are written must not move a byte on the wire.
TEST_F(LobbyMessagesTest, LobbyMessagesKeepTodaysBytes) {
  HostLobby();
  // The packers leave byte 8 as they find it, so it is set before packing and expected to come
  // through.
  m[8] = 11;
  Setup_PackMessage(m.data());
  const std::string info = Hex(m.data(), kLobbyInfoSize);
  // Reading one entry from offset 24 helps when this fails: ready, then at 28 team, faction, spare
  // byte, kind, computer choice, multiplier and name source. The rules start at byte 172. The last
  // four bytes 37 66 00 00 are 0x6637, the switches whose index does not divide by 3, in bit
  // order.
  EXPECT_EQ(info,
            "00000000000000000b000000486f73746e616d6500000000000000000000000000000000010000000001ff"
            "fe0002030047617374000000000000000000000000000000000000000000000000010407fe0004fe000000"
            "00000000000000000000000000000000000000000000000000000302ff060200fd0067657363686c6f7373"
            "656e00000000000000000000000000000000000200ffffff00ff0000000000000000000000000000000000"
            "04030c0108051b05040109002d0000002c4c000037660000");
  BecomeClient();
  g_Slots.slots[1].spareByte = 0x5A;
  g_Slots.slots[1].computerNameChoice = 1;
  // Clears the long lobby info out of the buffer first; its leftovers would otherwise show in
  // bytes the shorter message does not write.
  std::fill(m.begin(), m.end(), 0);
  m[8] = 10;
  Setup_PackLocalSlot(m.data());
  const std::string data = Hex(m.data(), kLobbyDataSize);
  EXPECT_EQ(data,
            "00000000000000000a0000004761737400000000000000000000000000000000000000000000000000035a"
            "fe01000000");
}

}  // namespace
}  // namespace fe
