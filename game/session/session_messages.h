// The session's messages: their types, where each field lies, and one writer and one reader
// per message. A writer fills the message from byte 8 on (the transport writes bytes 0-7) and
// returns its length; a reader checks the length before it reads a byte and returns false when
// the message cannot be the one it reads. The lobby's two messages are the front end's
// (game/frontend/lobby_messages.h); the event batch is the event stream's.
#pragma once

#include <cstdint>

#include "game/session/net_session.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"

namespace session {

enum MessageType : uint8_t {
  kMsgGameSetup = 1,
  kMsgSlotState = 2,
  kMsgStart = 3,
  kMsgEventBatch = 4,
  kMsgClientEvent = 5,
  kMsgQuit = 6,
  kMsgPause = 7,
  kMsgStatSamples = 8,
  kMsgOwnStatSample = 9,
  kMsgLobbyData = 10,
  kMsgLobbyInfo = 11,
  kMsgPing = 12,
  kMsgPong = 13,
  kMsgLeave = 14,
  kMsgJoinAccepted = 15,
  kMsgJoinRefused = 16,
  kMsgLobbyQuery = 17,
  kMsgLobbyAnswer = 18,
  kMsgLobbyClosed = 19,
  kMsgChat = 20,
  kMsgOwnTargets = 21,
  kMsgAllTargets = 22,
  kMsgGameOver = 23,
  kMsgInfoText = 24,
  kMsgBackToMenu = 25,
  kMsgModeQuery = 26,
  kMsgModeAnswer = 27,
  kMsgResultRecord = 28,
  kMsgAllResults = 29,
};
constexpr int kMessageTypes = 30;

// The header: the transport's signature and length, then the type and the sender's player.
constexpr int kLengthAt = 4;
constexpr int kTypeAt = 8;
constexpr int kSenderPlayerAt = 11;  // client event and own statistics sample only
constexpr int kPayloadAt = kMessageHeader;

// The type of a message of at least a header's length.
inline int Msg_Type(const uint8_t* m) { return m[kTypeAt]; }
// Zeroes the header and writes the type.
void Msg_WriteHeader(uint8_t* m, int type);

// Header only: start, quit, leave, join refused, lobby query, lobby closed, game over, back to
// menu, mode query.
constexpr int kHeaderOnlySize = kMessageHeader;
int Msg_WriteHeaderOnly(uint8_t* m, int type);

// One 32-bit word after the header: slot state, pause, ping, pong, join accepted, lobby answer,
// mode answer.
constexpr int kWordAt = 12;
constexpr int kWordSize = 16;
int Msg_WriteWord(uint8_t* m, int type, uint32_t value);
bool Msg_ReadWord(const uint8_t* m, int length, uint32_t* value);

// A client's game event (type 5): its player in the header, the event from byte 12 (the event
// stream reads it).
constexpr int kClientEventAt = kPayloadAt;
constexpr int kClientEventMinSize = kClientEventAt + 8;
constexpr int kClientEventMaxSize = kClientEventAt + 36;

// Chat (type 20): the text's length with its terminator, then the text (at most 255 bytes).
constexpr int kChatLengthAt = 12;
constexpr int kChatTextAt = 16;
constexpr int kChatMaxText = 254;   // characters a sender writes
constexpr int kChatMaxBytes = 255;  // a text and its terminator a reader takes
constexpr int kChatMinSize = kChatTextAt + 1;
constexpr int kChatMaxSize = kChatTextAt + kChatMaxBytes;
int Msg_WriteChat(uint8_t* m, const char* text);
// The text, terminated inside the message.
bool Msg_ReadChat(const uint8_t* m, int length, const char** text);

// Info text (type 24): the slot that wrote it, then 64 bytes of text.
constexpr int kInfoSlotAt = 12;
constexpr int kInfoTextAt = 16;
constexpr int kInfoTextBytes = 64;
constexpr int kInfoTextSize = kInfoTextAt + kInfoTextBytes;
int Msg_WriteInfoText(uint8_t* m, uint32_t slot, const char* text);
// The slot and the text (not yet terminated: the reader's caller cuts it at byte 63).
bool Msg_ReadInfoText(const uint8_t* m, int length, uint32_t* slot, const char** text);

// Statistics samples (type 8): the four players' scores, then their tax rates.
constexpr int kSamplesScoreAt = 12;
constexpr int kSamplesTaxAt = 20;
constexpr int kSamplesSize = 24;
struct StatSamples {
  uint16_t score[4] = {};
  uint8_t taxRate[4] = {};
};
int Msg_WriteStatSamples(uint8_t* m, const StatSamples& samples);
bool Msg_ReadStatSamples(const uint8_t* m, int length, StatSamples* samples);

// A client's own statistics sample (type 9): its player in the header, its score and tax rate.
constexpr int kOwnSampleScoreAt = 12;
constexpr int kOwnSampleTaxAt = 14;
constexpr int kOwnSampleSize = 16;
int Msg_WriteOwnSample(uint8_t* m, int player, uint16_t score, uint8_t taxRate);
bool Msg_ReadOwnSample(const uint8_t* m, int length, uint16_t* score, uint8_t* taxRate);

// Weapon targets: pairs of {placement, target orientation} from byte 16. A client's own (type
// 21) has its pair count at 12 and its player at 13; the host's (type 22) the four players'
// counts at 12-15.
constexpr int kTargetsCountAt = 12;
constexpr int kTargetsPlayerAt = 13;
constexpr int kTargetsPairsAt = 16;
constexpr int kTargetPairBytes = 4;
constexpr int kOwnTargetsMaxSize = kTargetsPairsAt + kTargetPairBytes * kWeaponSlots;
constexpr int kAllTargetsMaxSize = kTargetsPairsAt + 4 * kTargetPairBytes * kWeaponSlots;
struct TargetPair {
  uint16_t placement;
  uint16_t orientation;
};
int Msg_WriteOwnTargets(uint8_t* m, int player, const TargetPair* pairs, int count);
// The count and player, checked against the length; pairs are not taken over by anyone.
bool Msg_ReadOwnTargets(const uint8_t* m, int length, int* count, int* player);
int Msg_WriteAllTargets(uint8_t* m, const TargetPair* const* pairs, const int* counts);
bool Msg_ReadAllTargets(const uint8_t* m, int length, int* counts);

// Result records (68 bytes): a 24-byte name, nine words, four half-words.
constexpr int kResultNameAt = 0;
constexpr int kResultWordsAt = 24;
constexpr int kResultHalvesAt = 60;
// One player's result (type 28) and all four (type 29).
constexpr int kResultAt = 12;
constexpr int kResultSize = kResultAt + kResultRecordBytes;
constexpr int kAllResultsSize = kResultAt + 4 * kResultRecordBytes;
int Msg_WriteResult(uint8_t* m, const ResultRecord& record);
bool Msg_ReadResult(const uint8_t* m, int length, ResultRecord* record);
int Msg_WriteAllResults(uint8_t* m, const ResultRecord* records);
bool Msg_ReadAllResults(const uint8_t* m, int length, ResultRecord* records);

// The lobby's messages, whose fields the front end writes and reads (a client's own slot, the
// host's slots and options): the session checks their sizes only.
constexpr int kLobbyDataSize = 48;
constexpr int kLobbyInfoSize = 196;

// The game set-up (type 1): the level record (its local player the receiver's), the four
// castle platforms, and per slot its in-use byte, team and player (0xFF none), then the seed.
constexpr int kSetupRecordAt = 12;
constexpr int kSetupPlatformsAt = 336;
constexpr int kSetupPlatformBytes = 4 * kPlatformWords;
constexpr int kSetupInUseAt = 4432;
constexpr int kSetupTeamsAt = 4436;
constexpr int kSetupPlayersAt = 4440;
constexpr int kSetupSeedAt = 4444;
constexpr int kGameSetupSize = 4448;
constexpr uint8_t kSetupNoPlayer = 0xFF;
struct GameSetupSlots {
  uint8_t inUse[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t team[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t player[4] = {0xFF, 0xFF, 0xFF, 0xFF};
};
struct GameSetupMessage {
  LevelRecord record{};
  const int32_t (*platforms)[kPlatformWords] = nullptr;  // the four platforms' words
  GameSetupSlots slots;
  uint32_t seed = 0;
};
int Msg_WriteGameSetup(uint8_t* m, const GameSetupMessage& setup);
// The record (unchecked), the platforms (parsed and checked into platforms), the slot bytes and
// the seed; false when the length or a platform is wrong.
bool Msg_ReadGameSetup(const uint8_t* m, int length, GameSetupMessage* setup,
                       int32_t (*platforms)[kPlatformWords]);

}  // namespace session
