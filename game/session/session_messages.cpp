/*
 * Turns the session's messages into bytes and back. Each writer clears the header, sets the type,
 * puts its fields at fixed offsets and returns the total length, which Finish also stores in the
 * header. Each reader checks the length, and any counts or terminators, before it reports success.
 * Readers do not look at the type, so the caller must pick the right one. The caller supplies the
 * buffer, which must be large enough for the message.
 */
#include "game/session/session_messages.h"

#include <cstring>

#include "game/sim/level_record_bytes.h"

namespace session {

// These tie the offsets to the sizes of the parts, so a changed record stops the build instead of
// silently shifting the fields after it.
static_assert(kSetupRecordAt + kLevelRecordBytes == kSetupPlatformsAt);
static_assert(kSetupPlatformsAt + 4 * kSetupPlatformBytes == kSetupInUseAt);
static_assert(kSetupSeedAt + 4 == kGameSetupSize);
static_assert(kResultHalvesAt + 8 == kResultRecordBytes);

namespace {

// Closes a message: its length in the header, which the transport writes again on sending.
int Finish(uint8_t* m, int length) {
  Net_Write32(m + kLengthAt, static_cast<uint32_t>(length));
  return length;
}

// Messages of fixed size must match exactly; a shorter or longer one is refused, as is null.
bool Is(const uint8_t* m, int length, int size) { return m != nullptr && length == size; }

void WriteRecord(uint8_t* at, const ResultRecord& r) {
  // Clearing the whole record first leaves the last name byte zero and keeps old buffer contents
  // out of the message.
  std::memset(at, 0, kResultRecordBytes);
  std::memcpy(at + kResultNameAt, r.name, 23);
  // This order is the order in the message, so ReadRecord must list the same fields in the same
  // places.
  const int32_t words[9] = {r.damageDealt,   r.goldOnShots, r.researchSpending,
                            r.spellSpending, r.unused40,    r.timeSurvived,
                            r.gold,          r.castleWorth, r.unused56};
  for (int i = 0; i < 9; ++i)
    Net_Write32(at + kResultWordsAt + 4 * i, static_cast<uint32_t>(words[i]));
  // A negative population survives the trip: -1 is written as 0xFFFF, and the cast in ReadRecord
  // makes it -1 again.
  const uint16_t halves[4] = {r.shots, r.hits, static_cast<uint16_t>(r.population),
                              r.populationLost};
  for (int i = 0; i < 4; ++i) Net_Write16(at + kResultHalvesAt + 2 * i, halves[i]);
}

void ReadRecord(const uint8_t* at, ResultRecord* r) {
  std::memcpy(r->name, at + kResultNameAt, 24);
  // Ends the name whatever the sender put in the last byte.
  r->name[23] = '\0';
  int32_t* words[9] = {&r->damageDealt,   &r->goldOnShots, &r->researchSpending,
                       &r->spellSpending, &r->unused40,    &r->timeSurvived,
                       &r->gold,          &r->castleWorth, &r->unused56};
  for (int i = 0; i < 9; ++i)
    *words[i] = static_cast<int32_t>(Net_Read32(at + kResultWordsAt + 4 * i));
  r->shots = Net_Read16(at + kResultHalvesAt);
  r->hits = Net_Read16(at + kResultHalvesAt + 2);
  r->population = static_cast<int16_t>(Net_Read16(at + kResultHalvesAt + 4));
  r->populationLost = Net_Read16(at + kResultHalvesAt + 6);
}

void WritePairs(uint8_t* at, const TargetPair* pairs, int count) {
  for (int i = 0; i < count; ++i) {
    Net_Write16(at + kTargetPairBytes * i, pairs[i].placement);
    Net_Write16(at + kTargetPairBytes * i + 2, pairs[i].orientation);
  }
}

}  // namespace

void Msg_WriteHeader(uint8_t* m, int type) {
  // Only the header is cleared. The buffer is reused, so each writer must fill every byte of its
  // own payload.
  std::memset(m, 0, kMessageHeader);
  m[kTypeAt] = static_cast<uint8_t>(type);
}

int Msg_WriteHeaderOnly(uint8_t* m, int type) {
  Msg_WriteHeader(m, type);
  return Finish(m, kHeaderOnlySize);
}

int Msg_WriteWord(uint8_t* m, int type, uint32_t value) {
  Msg_WriteHeader(m, type);
  Net_Write32(m + kWordAt, value);
  return Finish(m, kWordSize);
}

bool Msg_ReadWord(const uint8_t* m, int length, uint32_t* value) {
  if (!Is(m, length, kWordSize)) return false;
  *value = Net_Read32(m + kWordAt);
  return true;
}

int Msg_WriteChat(uint8_t* m, const char* text) {
  Msg_WriteHeader(m, kMsgChat);
  // Null text is sent as an empty line. The stored length counts the final zero: "hello" gives n =
  // 5, a length field of 6 and a message of kChatTextAt + 6 bytes.
  size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n > kChatMaxText) n = kChatMaxText;
  std::memset(m + kChatTextAt, 0, n + 1);
  if (n > 0) std::memcpy(m + kChatTextAt, text, n);
  Net_Write32(m + kChatLengthAt, static_cast<uint32_t>(n + 1));
  return Finish(m, static_cast<int>(kChatTextAt + n + 1));
}

bool Msg_ReadChat(const uint8_t* m, int length, const char** text) {
  if (m == nullptr || length < kChatMinSize || length > kChatMaxSize) return false;
  const uint32_t n = Net_Read32(m + kChatLengthAt);
  // The length field must agree with the size received. Its range is checked before the sum, so a
  // huge value cannot wrap round to a match.
  if (n < 1 || n > kChatMaxBytes || static_cast<int>(kChatTextAt + n) != length) return false;
  // With a zero as the last byte, the text can be read as a string without leaving the message.
  // The returned pointer lies inside m and lasts only as long as that buffer's contents.
  if (m[kChatTextAt + n - 1] != 0) return false;
  *text = reinterpret_cast<const char*>(m + kChatTextAt);
  return true;
}

int Msg_WriteInfoText(uint8_t* m, uint32_t slot, const char* text) {
  Msg_WriteHeader(m, kMsgInfoText);
  Net_Write32(m + kInfoSlotAt, slot);
  std::memset(m + kInfoTextAt, 0, kInfoTextBytes);
  if (text != nullptr) std::strncpy(reinterpret_cast<char*>(m + kInfoTextAt), text, 63);
  return Finish(m, kInfoTextSize);
}

bool Msg_ReadInfoText(const uint8_t* m, int length, uint32_t* slot, const char** text) {
  if (!Is(m, length, kInfoTextSize)) return false;
  // Without a zero inside the field, reading the text would run past its end.
  if (std::memchr(m + kInfoTextAt, 0, kInfoTextBytes) == nullptr) return false;
  *slot = Net_Read32(m + kInfoSlotAt);
  *text = reinterpret_cast<const char*>(m + kInfoTextAt);
  return true;
}

int Msg_WriteStatSamples(uint8_t* m, const StatSamples& s) {
  Msg_WriteHeader(m, kMsgStatSamples);
  for (int p = 0; p < 4; ++p) {
    Net_Write16(m + kSamplesScoreAt + 2 * p, s.score[p]);
    m[kSamplesTaxAt + p] = s.taxRate[p];
  }
  return Finish(m, kSamplesSize);
}

bool Msg_ReadStatSamples(const uint8_t* m, int length, StatSamples* s) {
  if (!Is(m, length, kSamplesSize)) return false;
  for (int p = 0; p < 4; ++p) {
    s->score[p] = Net_Read16(m + kSamplesScoreAt + 2 * p);
    s->taxRate[p] = m[kSamplesTaxAt + p];
  }
  return true;
}

int Msg_WriteOwnSample(uint8_t* m, int player, uint16_t score, uint8_t taxRate) {
  Msg_WriteHeader(m, kMsgOwnStatSample);
  m[kSenderPlayerAt] = static_cast<uint8_t>(player);
  // The whole word is cleared before the 16-bit score goes in, so the other two bytes do not carry
  // old data.
  Net_Write32(m + kOwnSampleScoreAt, 0);
  Net_Write16(m + kOwnSampleScoreAt, score);
  m[kOwnSampleTaxAt] = taxRate;
  return Finish(m, kOwnSampleSize);
}

bool Msg_ReadOwnSample(const uint8_t* m, int length, uint16_t* score, uint8_t* taxRate) {
  if (!Is(m, length, kOwnSampleSize)) return false;
  *score = Net_Read16(m + kOwnSampleScoreAt);
  *taxRate = m[kOwnSampleTaxAt];
  return true;
}

int Msg_WriteOwnTargets(uint8_t* m, int player, const TargetPair* pairs, int count) {
  Msg_WriteHeader(m, kMsgOwnTargets);
  if (count < 0) count = 0;
  // Pairs beyond kWeaponSlots are left out, and the count and length sent describe only those
  // written.
  if (count > kWeaponSlots) count = kWeaponSlots;
  Net_Write32(m + kTargetsCountAt, 0);
  m[kTargetsCountAt] = static_cast<uint8_t>(count);
  m[kTargetsPlayerAt] = static_cast<uint8_t>(player);
  WritePairs(m + kTargetsPairsAt, pairs, count);
  return Finish(m, kTargetsPairsAt + kTargetPairBytes * count);
}

// Gives back the count and player only; the pairs stay in the message at kTargetsPairsAt for the
// caller to read.
bool Msg_ReadOwnTargets(const uint8_t* m, int length, int* count, int* player) {
  if (m == nullptr || length < kTargetsPairsAt || length > kOwnTargetsMaxSize) return false;
  const int n = m[kTargetsCountAt];
  // The count has to explain the length exactly: 3 pairs need kTargetsPairsAt + 3 *
  // kTargetPairBytes.
  if (n > kWeaponSlots || length != kTargetsPairsAt + kTargetPairBytes * n) return false;
  *count = n;
  *player = m[kTargetsPlayerAt];
  return true;
}

// The players' pairs follow one another without gaps. With counts 2, 0, 1, 0, player 2's pair
// comes right after the two of player 0, so a reader finds it by adding up the counts before it.
int Msg_WriteAllTargets(uint8_t* m, const TargetPair* const* pairs, const int* counts) {
  Msg_WriteHeader(m, kMsgAllTargets);
  int at = kTargetsPairsAt;
  for (int p = 0; p < 4; ++p) {
    const int n = counts[p] < 0 ? 0 : (counts[p] > kWeaponSlots ? kWeaponSlots : counts[p]);
    m[kTargetsCountAt + p] = static_cast<uint8_t>(n);
    WritePairs(m + at, pairs[p], n);
    at += kTargetPairBytes * n;
  }
  return Finish(m, at);
}

bool Msg_ReadAllTargets(const uint8_t* m, int length, int* counts) {
  if (m == nullptr || length < kTargetsPairsAt || length > kAllTargetsMaxSize) return false;
  int total = 0;
  for (int p = 0; p < 4; ++p) {
    // Read as a signed byte, so 0xFF is -1 and is refused.
    const int n = static_cast<int8_t>(m[kTargetsCountAt + p]);
    if (n < 0 || n > kWeaponSlots) return false;
    counts[p] = n;
    total += n;
  }
  // The counts are stored before this last check, so they may be used only when the result is
  // true.
  return length == kTargetsPairsAt + kTargetPairBytes * total;
}

int Msg_WriteResult(uint8_t* m, const ResultRecord& record) {
  Msg_WriteHeader(m, kMsgResultRecord);
  WriteRecord(m + kResultAt, record);
  return Finish(m, kResultSize);
}

bool Msg_ReadResult(const uint8_t* m, int length, ResultRecord* record) {
  if (!Is(m, length, kResultSize)) return false;
  ReadRecord(m + kResultAt, record);
  return true;
}

int Msg_WriteAllResults(uint8_t* m, const ResultRecord* records) {
  Msg_WriteHeader(m, kMsgAllResults);
  for (int s = 0; s < 4; ++s) WriteRecord(m + kResultAt + kResultRecordBytes * s, records[s]);
  return Finish(m, kAllResultsSize);
}

bool Msg_ReadAllResults(const uint8_t* m, int length, ResultRecord* records) {
  if (!Is(m, length, kAllResultsSize)) return false;
  for (int s = 0; s < 4; ++s) ReadRecord(m + kResultAt + kResultRecordBytes * s, &records[s]);
  return true;
}

int Msg_WriteGameSetup(uint8_t* m, const GameSetupMessage& setup) {
  Msg_WriteHeader(m, kMsgGameSetup);
  LevelRecord_Write(setup.record, m + kSetupRecordAt);
  for (int p = 0; p < 4; ++p) {
    uint8_t* at = m + kSetupPlatformsAt + kSetupPlatformBytes * p;
    for (int w = 0; w < kPlatformWords; ++w) {
      // Without platforms every word becomes the end marker, so the message keeps its fixed size.
      const int32_t word = setup.platforms != nullptr ? setup.platforms[p][w] : kPlatformEnd;
      Net_Write32(at + 4 * w, static_cast<uint32_t>(word));
    }
  }
  std::memcpy(m + kSetupInUseAt, setup.slots.inUse, 4);
  std::memcpy(m + kSetupTeamsAt, setup.slots.team, 4);
  std::memcpy(m + kSetupPlayersAt, setup.slots.player, 4);
  Net_Write32(m + kSetupSeedAt, setup.seed);
  return Finish(m, kGameSetupSize);
}

// The caller's platforms array receives the parsed words, and setup points into it, so it must
// outlive setup. On false, either may already be partly filled and must not be used.
bool Msg_ReadGameSetup(const uint8_t* m, int length, GameSetupMessage* setup,
                       int32_t (*platforms)[kPlatformWords]) {
  if (!Is(m, length, kGameSetupSize) || setup == nullptr || platforms == nullptr) return false;
  if (!LevelRecord_Read(m + kSetupRecordAt, kLevelRecordBytes, &setup->record)) return false;
  for (int p = 0; p < 4; ++p) {
    if (Platform_Parse(m + kSetupPlatformsAt + kSetupPlatformBytes * p, kSetupPlatformBytes,
                       platforms[p]) != kLevelOk)
      return false;
  }
  setup->platforms = platforms;
  std::memcpy(setup->slots.inUse, m + kSetupInUseAt, 4);
  std::memcpy(setup->slots.team, m + kSetupTeamsAt, 4);
  std::memcpy(setup->slots.player, m + kSetupPlayersAt, 4);
  setup->seed = Net_Read32(m + kSetupSeedAt);
  return true;
}

}  // namespace session
