// Each message's writer and reader: the field written is the field read, the length written is
// the one the reader asks for, and a message of any other length is refused.
#include "game/session/session_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/level_record_bytes.h"

using namespace session;

namespace {

// Puts messages through their writer and reader on plain byte buffers, with no session or
// transport. A test writes a message, passes the buffer and the returned length to the reader,
// compares the fields, and then reads again with a length or content that must be refused. The
// buffers start as 0xCD instead of zero, so a byte that a writer leaves unset, or a terminator it
// forgets, is not hidden by a zero that was there already.
std::vector<uint8_t> Buffer() { return std::vector<uint8_t>(kMessageBufferSize, 0xCD); }

TEST(SessionMessages, HeaderOnlyMessagesCarryTheirTypeAlone) {
  for (int type : {kMsgStart, kMsgQuit, kMsgLeave, kMsgJoinRefused, kMsgLobbyQuery, kMsgLobbyClosed,
                   kMsgGameOver, kMsgBackToMenu, kMsgModeQuery}) {
    std::vector<uint8_t> m = Buffer();
    EXPECT_EQ(Msg_WriteHeaderOnly(m.data(), type), kHeaderOnlySize);
    EXPECT_EQ(Msg_Type(m.data()), type);
    EXPECT_EQ(Net_Read32(m.data() + kLengthAt), static_cast<uint32_t>(kHeaderOnlySize));
    // The bytes outside the length word (4 to 7) and the type (8). The writer has to clear them
    // itself, or the 0xCD filling would still be there.
    for (int i : {0, 1, 2, 3, 9, 10, 11}) EXPECT_EQ(m[i], 0) << type << " byte " << i;
  }
}

TEST(SessionMessages, WordMessagesCarryTheirWord) {
  for (int type : {kMsgSlotState, kMsgPause, kMsgPing, kMsgPong, kMsgJoinAccepted, kMsgLobbyAnswer,
                   kMsgModeAnswer}) {
    std::vector<uint8_t> m = Buffer();
    // Gives four different bytes for each type, such as 0x02040608 for type 2, so swapped or lost
    // bytes show.
    const uint32_t value = 0x01020304u * static_cast<uint32_t>(type);
    const int length = Msg_WriteWord(m.data(), type, value);
    // Fatal on failure, because the reads below reuse this length.
    ASSERT_EQ(length, kWordSize);
    uint32_t read = 0;
    ASSERT_TRUE(Msg_ReadWord(m.data(), length, &read));
    EXPECT_EQ(read, value);
    EXPECT_EQ(Msg_Type(m.data()), type);
    // One byte less and one byte more both fail: the reader wants the exact size, though the
    // buffer is large enough for either.
    EXPECT_FALSE(Msg_ReadWord(m.data(), length - 1, &read));
    EXPECT_FALSE(Msg_ReadWord(m.data(), length + 1, &read));
  }
}

TEST(SessionMessages, ChatCarriesItsTextCutToTheLongestLine) {
  std::vector<uint8_t> m = Buffer();
  const char* text = nullptr;
  int length = Msg_WriteChat(m.data(), "hallo");
  // Five letters and the terminator, which travels with the text.
  EXPECT_EQ(length, kChatTextAt + 6);
  ASSERT_TRUE(Msg_ReadChat(m.data(), length, &text));
  EXPECT_STREQ(text, "hallo");
  const std::string longText(400, 'b');
  length = Msg_WriteChat(m.data(), longText.c_str());
  EXPECT_EQ(length, kChatTextAt + kChatMaxText + 1);
  ASSERT_TRUE(Msg_ReadChat(m.data(), length, &text));
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(kChatMaxText));
  // A length word that disagrees with the message, or a text without its end, is refused.
  length = Msg_WriteChat(m.data(), "hallo");
  // The buffer still holds a good message; its count word says 6, but the length passed in now
  // leaves room for 7.
  EXPECT_FALSE(Msg_ReadChat(m.data(), length + 1, &text));
  // Byte 5 of the text is the terminator of "hallo". Count and length still agree, so the missing
  // end is the fault.
  m[kChatTextAt + 5] = 'x';
  EXPECT_FALSE(Msg_ReadChat(m.data(), length, &text));
  EXPECT_FALSE(Msg_ReadChat(m.data(), kChatMaxSize + 1, &text));
}

TEST(SessionMessages, InfoTextCarriesItsSlotAndText) {
  std::vector<uint8_t> m = Buffer();
  const int length = Msg_WriteInfoText(m.data(), 3, std::string(100, 'a').c_str());
  // The size is fixed, whatever the length of the text.
  ASSERT_EQ(length, kInfoTextSize);
  uint32_t slot = 0;
  const char* text = nullptr;
  ASSERT_TRUE(Msg_ReadInfoText(m.data(), length, &slot, &text));
  EXPECT_EQ(slot, 3u);
  // The field is 64 bytes, so 100 characters are cut to 63 and the terminator.
  EXPECT_EQ(std::strlen(text), 63u);
  EXPECT_FALSE(Msg_ReadInfoText(m.data(), length - 1, &slot, &text));
  // Fills the whole field, so no zero is left anywhere in it.
  std::memset(m.data() + kInfoTextAt, 'z', kInfoTextBytes);
  EXPECT_FALSE(Msg_ReadInfoText(m.data(), length, &slot, &text)) << "no end in the text";
}

TEST(SessionMessages, StatisticsSamplesCarryEveryPlayer) {
  std::vector<uint8_t> m = Buffer();
  StatSamples out;
  for (int p = 0; p < 4; ++p) {
    // 60000 and 200 need the top bit of their fields, so a reader that took them as signed or
    // narrower would not give them back.
    out.score[p] = static_cast<uint16_t>(60000 + p);
    out.taxRate[p] = static_cast<uint8_t>(200 + p);
  }
  int length = Msg_WriteStatSamples(m.data(), out);
  StatSamples in;
  ASSERT_TRUE(Msg_ReadStatSamples(m.data(), length, &in));
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(in.score[p], out.score[p]);
    EXPECT_EQ(in.taxRate[p], out.taxRate[p]);
  }
  EXPECT_FALSE(Msg_ReadStatSamples(m.data(), length + 1, &in));
  length = Msg_WriteOwnSample(m.data(), 2, 4321, 17);
  // The reader returns score and tax rate alone, so the player's number is checked in the raw
  // bytes.
  EXPECT_EQ(m[kSenderPlayerAt], 2);
  uint16_t score = 0;
  uint8_t tax = 0;
  ASSERT_TRUE(Msg_ReadOwnSample(m.data(), length, &score, &tax));
  EXPECT_EQ(score, 4321);
  EXPECT_EQ(tax, 17);
  EXPECT_FALSE(Msg_ReadOwnSample(m.data(), length - 1, &score, &tax));
}

TEST(SessionMessages, WeaponTargetsCarryTheirCountsAndPlayer) {
  std::vector<uint8_t> m = Buffer();
  // The first pair has four different bytes, so a swap of its two values or of their bytes shows.
  const TargetPair pairs[3] = {{0x0102, 0x0304}, {5, 6}, {7, 8}};
  int length = Msg_WriteOwnTargets(m.data(), 3, pairs, 3);
  EXPECT_EQ(length, kTargetsPairsAt + 3 * kTargetPairBytes);
  int count = 0;
  int player = 0;
  ASSERT_TRUE(Msg_ReadOwnTargets(m.data(), length, &count, &player));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(player, 3);
  EXPECT_EQ(Net_Read16(m.data() + kTargetsPairsAt + 2), 0x0304);
  // The count still says 3 while the length has room for 4 pairs. The two must match.
  EXPECT_FALSE(Msg_ReadOwnTargets(m.data(), length + kTargetPairBytes, &count, &player));
  // A player without targets may have a null list, as long as its count is 0. The fourth list is
  // replaced below.
  const TargetPair* lists[4] = {pairs, nullptr, pairs + 1, pairs};
  const int counts[4] = {1, 0, 2, kWeaponSlots + 5};  // more than a player has are cut
  // Holds exactly kWeaponSlots pairs while the count asks for five more, so a writer that did not
  // cut would read past the end of this vector.
  std::vector<TargetPair> many(kWeaponSlots, TargetPair{9, 9});
  lists[3] = many.data();
  length = Msg_WriteAllTargets(m.data(), lists, counts);
  // 1 + 0 + 2 pairs, and kWeaponSlots for the player whose count was cut.
  EXPECT_EQ(length, kTargetsPairsAt + kTargetPairBytes * (3 + kWeaponSlots));
  int read[4] = {};
  ASSERT_TRUE(Msg_ReadAllTargets(m.data(), length, read));
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], 0);
  EXPECT_EQ(read[2], 2);
  // The count on the wire is the cut one. Were the original written, it would not match the length
  // and the reader would refuse the message.
  EXPECT_EQ(read[3], kWeaponSlots);
  EXPECT_FALSE(Msg_ReadAllTargets(m.data(), length - kTargetPairBytes, read));
}

TEST(SessionMessages, ResultRecordsCarryEveryFigure) {
  // Every figure has its own value, so two fields exchanged between writer and reader cannot pass.
  // Two are negative, to show that the sign survives.
  ResultRecord r{};
  std::strcpy(r.name, "Talvar");
  r.damageDealt = -1;
  r.goldOnShots = 2;
  r.researchSpending = 3;
  r.spellSpending = 4;
  r.unused40 = 5;
  r.timeSurvived = 6;
  r.gold = 7;
  r.castleWorth = 8;
  r.unused56 = 9;
  r.shots = 10;
  r.hits = 11;
  r.population = -12;
  r.populationLost = 13;
  std::vector<uint8_t> m = Buffer();
  int length = Msg_WriteResult(m.data(), r);
  ASSERT_EQ(length, kResultSize);
  ResultRecord back{};
  ASSERT_TRUE(Msg_ReadResult(m.data(), length, &back));
  // Compares the whole record, including the name's bytes after its end, which are zero on both
  // sides.
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
  EXPECT_FALSE(Msg_ReadResult(m.data(), length - 1, &back));
  // Records 0 and 2 differ in their hits alone (11 and 99) and 1 and 3 are empty, so a record read
  // into the wrong place shows.
  ResultRecord four[4] = {r, {}, r, {}};
  four[2].hits = 99;
  length = Msg_WriteAllResults(m.data(), four);
  ASSERT_EQ(length, kAllResultsSize);
  ResultRecord all[4];
  ASSERT_TRUE(Msg_ReadAllResults(m.data(), length, all));
  EXPECT_STREQ(all[0].name, "Talvar");
  EXPECT_EQ(all[2].hits, 99);
  EXPECT_EQ(all[3].gold, 0);
  EXPECT_FALSE(Msg_ReadAllResults(m.data(), length + 1, all));
  // A name without its end is cut at 23 characters.
  std::memset(m.data() + kResultAt, 'n', 24);
  ASSERT_TRUE(Msg_ReadAllResults(m.data(), length, all));
  EXPECT_EQ(std::strlen(all[0].name), 23u);
}

TEST(SessionMessages, TheGameSetupCarriesRecordPlatformsSlotsAndSeed) {
  int32_t platforms[4][kPlatformWords];
  // Gives each player a different first word, 0x00020503 for player 2, so mixed-up lists show.
  // Just the words up to the end mark are filled in and compared.
  for (int p = 0; p < 4; ++p) {
    platforms[p][0] = (p << 16) | 0x0503;
    platforms[p][1] = kPlatformEnd;
  }
  GameSetupMessage out;
  out.record.map = 12;
  out.record.localPlayer = 2;
  out.record.startGold[3] = 2500;
  out.platforms = platforms;
  // Slot 2 is empty in all three arrays, and slot 3 plays player 0, so slot and player numbers
  // cannot be confused unnoticed.
  const uint8_t teams[4] = {0, 1, kSetupNoPlayer, 1};
  const uint8_t players[4] = {1, 2, kSetupNoPlayer, 0};
  for (int s = 0; s < 4; ++s) {
    out.slots.inUse[s] = s == 2 ? 0xFF : 0;
    out.slots.team[s] = teams[s];
    out.slots.player[s] = players[s];
  }
  out.seed = 0xBEEF;
  std::vector<uint8_t> m = Buffer();
  const int length = Msg_WriteGameSetup(m.data(), out);
  ASSERT_EQ(length, kGameSetupSize);
  EXPECT_EQ(m[kSetupRecordAt + 1], 2) << "the receiver's player is the record's local player";
  // The platform lists are read into an array the caller supplies, not into the message structure.
  GameSetupMessage in;
  int32_t read[4][kPlatformWords];
  ASSERT_TRUE(Msg_ReadGameSetup(m.data(), length, &in, read));
  // The records are compared in their written form, byte by byte, so padding inside the structure
  // plays no part.
  std::vector<uint8_t> recordOut(kLevelRecordBytes), recordIn(kLevelRecordBytes);
  LevelRecord_Write(out.record, recordOut.data());
  LevelRecord_Write(in.record, recordIn.data());
  EXPECT_EQ(recordIn, recordOut);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(read[p][0], platforms[p][0]);
    EXPECT_EQ(read[p][1], kPlatformEnd);
  }
  EXPECT_EQ(std::memcmp(&in.slots, &out.slots, sizeof in.slots), 0);
  EXPECT_EQ(in.seed, 0xBEEFu);
  EXPECT_FALSE(Msg_ReadGameSetup(m.data(), length - 1, &in, read));
  // The length is right, so the content has to be what is refused. The upper half is the kind: 0
  // to 3 above, 0x3F here.
  Net_Write32(m.data() + kSetupPlatformsAt, 0x003F0000u);  // a kind that does not exist
  EXPECT_FALSE(Msg_ReadGameSetup(m.data(), length, &in, read));
}

}  // namespace
