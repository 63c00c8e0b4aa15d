// The bytes of every message the session sends, as a host and as a client, pinned: a change to
// how a message is written must not move a byte on the wire. Small messages are pinned byte for
// byte, the game set-up by its length and a hash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "game/session/tests/fake_transport.h"
#include "game/sim/setup_options.h"
#include "game/sim/slot_table.h"

using namespace session;

namespace {

// The first frame of each type the session handed to the transport.
std::map<int, fake::Frame> g_FirstOfType;

// Passes the frame to the fake transport first and logs it when that send returns 1, so a refused
// send leaves nothing in g_FirstOfType.
int LoggingSend(void* com, char* frame, int length, Network_Connect* c, int* sent) {
  const int r = fake::Send(com, frame, length, c, sent);
  if (r == 1 && length > 8) {
    const uint8_t* f = reinterpret_cast<const uint8_t*>(frame);
    // The key is the single byte at offset 8. Bytes 9 to 11 may hold other data: the client's
    // message 9 has 03 in byte 11, so reading four bytes would give a different key. emplace
    // leaves an existing entry alone, which keeps the first frame of a type when more follow.
    g_FirstOfType.emplace(f[8], fake::Frame(f, f + length));
  }
  return r;
}

SessionTransport LoggingTransport() {
  SessionTransport t = fake::kTransport;
  t.sendMessage = LoggingSend;
  return t;
}
const SessionTransport kLogging = LoggingTransport();

std::string Hex(const fake::Frame& f) {
  std::string s;
  char b[3];
  for (uint8_t v : f) {
    std::snprintf(b, sizeof b, "%02x", v);
    s += b;
  }
  return s;
}

// Mixes each byte in by xor and then multiplies, wrapping at 64 bits. The pinned hashes depend on
// this start value, multiplier and order, so changing one of them invalidates the hash of message
// 1.
uint64_t Fnv1a(const fake::Frame& f) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t v : f) {
    h ^= v;
    h *= 1099511628211ull;
  }
  return h;
}

// A row with a non-empty hex is compared by hex alone, and its size and hash are then not read. An
// empty string, not a null pointer, selects the size and hash check, because the first character
// is read unconditionally.
struct Pinned {
  int type;
  const char* hex;  // the whole frame, or empty when pinned by size and hash
  size_t size;
  uint64_t hash;
};

// Compares the log with the table in both directions: the rows name distinct types, so equal
// counts plus a successful lookup per row leave no room for an unpinned type.
void ExpectPinned(const Pinned* table, size_t n) {
  EXPECT_EQ(g_FirstOfType.size(), n) << "every type sent is pinned";
  for (size_t i = 0; i < n; ++i) {
    const Pinned& p = table[i];
    SCOPED_TRACE("message type " + std::to_string(p.type));
    const auto found = g_FirstOfType.find(p.type);
    // A missing type ends this function here, before the end iterator is dereferenced, so the rows
    // after it go unchecked in that run.
    ASSERT_NE(found, g_FirstOfType.end()) << "never sent";
    const fake::Frame& f = found->second;
    if (p.hex[0] != '\0') {
      EXPECT_EQ(Hex(f), p.hex);
    } else {
      EXPECT_EQ(f.size(), p.size);
      EXPECT_EQ(Fnv1a(f), p.hash);
    }
  }
}

class SessionWireBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    Net_SetTransport(&kLogging);
    // The log is shared by the tests, and a frame left from an earlier one would keep its place as
    // first of its type.
    g_FirstOfType.clear();
  }
  void TearDown() override { fake::TearDown(); }
};

// A set-up of two humans and a computer, every slot's fields set apart.
MatchSetup ThreeSlotSetup() {
  MatchSetup setup;
  const char* names[3] = {"Quendel", "Talvar", "Computer"};
  for (int s = 0; s < 3; ++s) {
    SetupSlot& slot = setup.slots[s];
    slot.slotKind = s < 2 ? kSetupHuman : 4;
    slot.team = static_cast<uint8_t>(s == 2 ? 1 : s);
    slot.factionChoice = static_cast<uint8_t>(s + 1);
    slot.computerNameChoice = static_cast<int8_t>(s == 2 ? 1 : 0);
    slot.startMultiplier = static_cast<uint8_t>(s);
    std::strcpy(slot.name, names[s]);
    slot.nameSource = static_cast<int8_t>(s < 2 ? 0 : -3);
  }
  setup.map = 3;
  setup.counters[kCounterStartGold] = 2500;
  return setup;
}

// Drives one host session through lobby, set-up, play and results. The order of calls matters
// because the first frame of a type is the one compared: an extra send placed earlier can change
// what a row sees.
TEST_F(SessionWireBytesTest, TheHostsMessagesKeepTodaysBytes) {
  g_Net.fixedSeed = 0x2A;
  fake::HostWithClients(2);  // 26 mode query, 15 join accepted
  fake::S().joiners.push_back(0x0400007Fu);
  Net_AcceptClient();
  fake::Deliver(3, fake::Message32(27, 1));  // the wrong mode: 16 join refused
  Net_Poll();
  Net_SendPing(1);
  // The answer repeats the number: 4242 is 0x1092, seen as 92100000 at the end of the pinned
  // message 13.
  fake::Deliver(1, fake::Message32(12, 4242));  // answered by 13
  fake::Deliver(1, fake::Message(17, 12));      // answered by 18
  Net_Poll();
  Net_SendLobbyInfo();
  Net_SendChat("hallo");
  Net_SendPause(1);
  std::strcpy(g_Slots.slots[0].name, "Quendel");
  Net_SendInfoText("Achtung");
  Net_SendLobbyClosed();
  g_Slots.slots[1].slotKind = kKindHuman;
  g_Slots.slots[1].team = 1;
  std::strcpy(g_Slots.slots[1].name, "Talvar");
  Net_BuildGameSetup(ThreeSlotSetup());
  for (int p = 0; p < 4; ++p) {
    g_Platforms[p][0] = (p << 16) | 0x0503;
    g_Platforms[p][1] = kPlatformEnd;
  }
  Net_SendSetupToClients();
  fake::Deliver(1, fake::Message32(2, 4));
  fake::Deliver(2, fake::Message32(2, 4));
  Net_AwaitAllReady();  // 3 start
  // With statIndex 2 the sample sent is number 1, the one before it: scores 300, 307, 314 and 321
  // appear in message 8 as 2c01, 3301, 3a01 and 4101, followed by the four tax rates.
  g_Sim.statIndex = 2;
  for (int p = 0; p < 4; ++p) {
    g_Players[p].statScore[1] = static_cast<uint16_t>(300 + 7 * p);
    g_Players[p].taxRate = static_cast<uint8_t>(10 + p);
  }
  Net_SendStatSamplesNow();
  Net_SendAllWeaponTargetsNow();
  NetEvent_PlayerLeft(2);
  Net_PollAndRelease();  // 4 event batch
  Net_SendGameOverNow();
  // A client's result record: a name at 12, nine 32-bit values from 36 and four 16-bit values from
  // 72, which end exactly at byte 80.
  fake::Frame result = fake::Message(28, 80);
  std::strcpy(reinterpret_cast<char*>(result.data() + 12), "Talvar");
  for (int i = 0; i < 9; ++i) Net_Write32(result.data() + 36 + 4 * i, 1000u + i);
  for (int i = 0; i < 4; ++i) Net_Write16(result.data() + 72 + 2 * i, static_cast<uint16_t>(5 + i));
  fake::Deliver(1, result);
  // The host's own figures for player 1 conflict with the record delivered above. Message 29
  // carries the record's 1000 (e8030000) onward, so the client's figures are the ones passed on;
  // the sixth value, 1005, is pinned as zero.
  g_Players[1].damageDone = 77;
  g_Players[1].gold = 1234;
  g_Players[1].hits = 9;
  Net_KickClient(2);        // 14 leave
  Net_CollectAllResults();  // 29 all results
  Net_SendBackToMenu();
  Net_SessionSendQuit();

  // Offsets 4 to 7 of a frame hold its own length, low byte first: 1c010000 is 284 in message 29,
  // made of 12 header bytes and four records of 68.
  static const Pinned kPinned[] = {
      {1, "", 4448, 0x68436143892f69fdull},
      {3, "0a0300ff0c00000003000000", 12, 0xacbc532325b3446aull},
      {4, "0a0300ff1c0000000400000008000000000000000706200002000000", 28, 0xe11e87cd43dec202ull},
      {6, "0a0300ff0c00000006000000", 12, 0xcca1af4cd4bff33full},
      {7, "0a0300ff100000000700000001000000", 16, 0x6888905dd915be43ull},
      {8, "0a0300ff18000000080000002c0133013a0141010a0b0c0d", 24, 0x83ab72d79ec1768dull},
      {11,
       "0a0300ffc40000000b0000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000",
       196, 0xab3813403ec79c6aull},
      {12, "0a0300ff100000000c000000e8030000", 16, 0x88420347484d95f0ull},
      {13, "0a0300ff100000000d00000092100000", 16, 0x3acb71eba42d3b5aull},
      {14, "0a0300ff0c0000000e000000", 12, 0xcccc4f0a23120eb7ull},
      {15, "0a0300ff100000000f00000001000000", 16, 0x605ec8a630900f4bull},
      {16, "0a0300ff0c00000010000000", 12, 0x0c6c67a032d950e9ull},
      {18, "0a0300ff100000001200000001000000", 16, 0xd3ccaae9b46215b6ull},
      {19, "0a0300ff0c00000013000000", 12, 0xac6713a8890f0d7aull},
      {20, "0a0300ff16000000140000000600000068616c6c6f00", 22, 0xb3f167da40afc589ull},
      {22, "0a0300ff100000001600000000000000", 16, 0xf7dc3acddedaa9c3ull},
      {23, "0a0300ff0c00000017000000", 12, 0x2c51c3c9e1e5ffbeull},
      {24,
       "0a0300ff50000000180000000000000041636874756e67000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000",
       80, 0x818ce29c18b58121ull},
      {25, "0a0300ff0c00000019000000", 12, 0x6c9c5b552af5afd0ull},
      {26, "0a0300ff0c0000001a000000", 12, 0x4c8c5f6e2d96e583ull},
      {29,
       "0a0300ff1c0100001d0000005175656e64656c00000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000102700000000000000000000000000000000000054616c7661720000000000"
       "00000000000000000000000000e8030000e9030000ea030000eb030000ec03000000000000ee030000ef030000f"
       "0030000050006000700080000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000",
       284, 0x193f7e0ebf92b7d3ull},
  };
  ExpectPinned(kPinned, sizeof kPinned / sizeof kPinned[0]);
}

// The name in message 28 is taken from slot 2 and its figures from player 3, so the two indexes
// cannot be exchanged without a mismatch.
TEST_F(SessionWireBytesTest, TheClientsMessagesKeepTodaysBytes) {
  fake::AcceptedClient(2);  // 27 mode answer
  Net_SendSlotState(kSlotReady);
  Net_SendLobbyData();
  fake::Deliver(0, fake::Message32(18, 1));
  EXPECT_EQ(Net_QueryHostState(), 1);  // 17 lobby query
  g_Sim.localPlayer = 3;
  // Index 1 selects score 0; 4321 is 0x10e1, pinned as e110 in message 9 with the tax rate 17 as
  // 11 after it.
  g_Sim.statIndex = 1;
  g_Players[3].statScore[0] = 4321;
  g_Players[3].taxRate = 17;
  Net_SendOwnStatSampleNow();
  Net_SendOwnWeaponTargetsNow();
  // The first four bytes count the eight that follow. Message 5 carries these twelve bytes
  // unchanged behind its 12-byte header, 24 in total.
  const uint8_t event[12] = {8, 0, 0, 0, 12, 6, 0x22, 0, 1, 0, 0, 0};
  NetEvent_Emit(event, sizeof event);  // 5 client event
  std::strcpy(g_Slots.slots[2].name, "Talvar");
  g_Players[3].damageDone = 55;
  g_Players[3].shotsFired = 21;
  g_Players[3].population = 40;
  fake::Deliver(0, fake::Message(29, 284));
  Net_ExchangeOwnResult();  // 28 result record

  static const Pinned kPinned[] = {
      {2, "0a0300ff100000000200000003000000", 16, 0x8383c369b6eb3ea4ull},
      {5, "0a0300ff1800000005000003080000000c06220001000000", 24, 0x65ce6713f8c7dc00ull},
      {9, "0a0300ff1000000009000003e1101100", 16, 0xf80e414717c94afdull},
      {10,
       "0a0300ff300000000a0000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000",
       48, 0x8278fe1d87710ebfull},
      {17, "0a0300ff0c00000011000000", 12, 0x6c71bb97dca39458ull},
      {21, "0a0300ff100000001500000000030000", 16, 0xb4e856b2ccc4c761ull},
      {27, "0a0300ff100000001b00000003000000", 16, 0xaca81c2900ed1c9dull},
      {28,
       "0a0300ff500000001c00000054616c7661720000000000000000000000000000000000003700000000000000000"
       "000000000000000000000000000001027000000000000000000001500000028000000",
       80, 0x0cf0c2999b2e6798ull},
  };
  ExpectPinned(kPinned, sizeof kPinned / sizeof kPinned[0]);
}

}  // namespace
