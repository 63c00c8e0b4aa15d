// The game's order log as "simrun replay" reads it: a log the reader takes is set up again on
// the sample data and its short matches are played to their end, every order at its tick.
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/level_record.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/order_log.h"
#include "tools/simrun/replay.h"
#include "tools/testkit/hex_text.h"

namespace {

// Matches longer than this are only read and set up: a whole match per input would starve
// the search.
constexpr uint32_t kMaxPlayedTicks = 64;

using testkit::Hex;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool sine = simrun::LoadSineTable(zwfuzz::SampleArchive());
  if (!sine) __builtin_trap();
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  if (!simrun::ParseOrderLog(std::string(reinterpret_cast<const char*>(data), size), &matches,
                             &error)) {
    return 0;
  }
  for (size_t i = 0; i < matches.size() && i < 2; ++i) {
    const simrun::LoggedMatch& m = matches[i];
    simrun::Replay_Prepare(m, zwfuzz::SampleArchive(), nullptr);
    if (m.endTick <= m.readyTick + kMaxPlayedTicks) (void)simrun::Replay_Play(m, nullptr);
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  // The record as the game logs it: after the level preparation's personality remap.
  if (Level_ReadRecordFile(zwfuzz::SampleArchive(), 8, 1, 1, &g_LevelRecords[0]) != kLevelOk)
    return;
  Level_ConvertPersonalities(0);
  const LevelRecord record = g_LevelRecords[0];
  int32_t platform[kPlatformWords];
  std::string log = "match 8-1 seed 4660\nsetup part 0 type 1 role 0 serial 7 note 0\n";
  const std::string recordHex = Hex(&record, sizeof record);
  log += "record 0 " + recordHex + "\nrecord 1 " + recordHex + "\nbackup " + recordHex + "\n";
  for (int p = 0; p < kPlayers; ++p) {
    Platform_ReadFile(zwfuzz::SampleArchive(), record.platform[p], platform);
    log += "platform " + std::to_string(p) + " " + Hex(platform, sizeof platform) + "\n";
  }
  log += "weaponfloor 0 0 0 0\nteams 0 1 2 3\n";
  for (int p = 0; p < kPlayers; ++p) {
    char name[24] = {};
    std::strncpy(name, p == 0 ? "tester" : "Hugo", sizeof name - 1);
    log += "player " + std::to_string(p) + " team " + std::to_string(p) + " coat " +
           std::to_string(p) + " name " + Hex(name, sizeof name) + "\n";
  }
  log += "ready 1 local 0 hash 0123456789abcdef\n";
  seeds.AddText("short_match.txt", log +
                                       "5 0 tax 35\n5 0 learnspell\n9 0 maintlevels 1 2 3 0 1\n"
                                       "12 0 build 34 10 12 0\n30 0 aim 0 200 90\nend 40\n");
  seeds.AddText("long_match.txt", log + "5 0 tax 40\nend 2000\n");
}
