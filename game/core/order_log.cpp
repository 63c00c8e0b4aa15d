/*
 * Records a match as lines of text that can be played again. OrderLog_Open opens the file and
 * registers WriteOrder and WriteEvent as listeners, but both stay silent until g_Running is set.
 * OrderLog_MatchStart gathers the set-up in g_Start, OrderLog_MatchReady adds the players and the
 * state hash, writes it all out and sets g_Running, and OrderLog_MatchEnd clears it. In between,
 * OrderLog_TickDue and OrderLog_TickDone compare the lesson's view values around each tick. While
 * g_Log is null, the match and tick calls do nothing.
 */
#include "game/core/order_log.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/order_listener.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"

namespace {

std::FILE* g_Log = nullptr;
std::string g_Start;  // the start's lines, written once the match runs
bool g_Running = false;

// The chapter whose levels are the tutorial lessons: the rules run the lesson's script there.
constexpr int kTutorialChapter = 6;

// The values of the view a tutorial lesson reads inside its ticks, in the order of simrun's
// "interface" order; -1 until the match's first tick.
constexpr int kInterfaceValues = kLessonViewValues;
int g_LastInterface[kInterfaceValues];

void ReadInterface(int* v) { View_LessonValues(g_LocalView, v); }

// Two lower-case digits a byte, high half first: the byte 0x4F becomes "4f", so n bytes give 2 * n
// characters.
std::string Hex(const void* data, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const uint8_t*>(data);
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

void Line(std::string* to, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends one formatted piece to the string. The buffer holds at most 255 characters and longer
// text is cut, so the long hexadecimal dumps are appended as strings instead.
void Line(std::string* to, const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *to += buffer;
}

void WriteOrder(int player, const char* command, const int* args, int count) {
  // Orders given before the set-up is written or after the match loop has ended are dropped.
  if (!g_Log || !g_Running) return;
  std::fprintf(g_Log, "%u %d %s", static_cast<unsigned>(g_Sim.tick), player, command);
  for (int i = 0; i < count; ++i) std::fprintf(g_Log, " %d", args[i]);
  std::fputc('\n', g_Log);
  // Flushed at each order, so the lines written so far reach the file even if the program ends
  // abruptly.
  std::fflush(g_Log);
}

// A network match's orders as every peer applies them: "<tick> <player> event <bytes>", the
// player being the event's owner.
void WriteEvent(const uint8_t* event, int size) {
  if (!g_Log || !g_Running) return;
  // The owner is in the low three bits of byte 6, so an event must be at least seven bytes long.
  std::fprintf(g_Log, "%u %d event %s\n", static_cast<unsigned>(g_Sim.tick), event[6] & 7,
               Hex(event, static_cast<size_t>(size)).c_str());
  std::fflush(g_Log);
}

}  // namespace

bool OrderLog_Open(const char* path) {
  g_Log = std::fopen(path, "w");
  if (!g_Log) {
    std::fprintf(stderr, "talvar: the order log %s cannot be written: %s\n", path,
                 std::strerror(errno));
    return false;
  }
  std::fprintf(g_Log, "# talvar order log: play it with \"simrun replay\"\n");
  std::fflush(g_Log);
  Orders_SetListener(WriteOrder);
  Orders_SetEventListener(WriteEvent);
  return true;
}

void OrderLog_MatchStart() {
  if (!g_Log) return;
  // Nothing is logged during the level start; OrderLog_MatchReady sets the flag again once the
  // set-up is in the file.
  g_Running = false;
  std::string& s = g_Start;
  s.clear();
  Line(&s, "match %d-%d seed %u\n", g_Sim.chapter, g_Sim.level,
       static_cast<unsigned>(g_Sim.matchSeed));
  Line(&s, "setup part %d type %u role %u serial %d note %u\n", g_Sim.levelPart, g_Sim.gameType,
       g_Sim.sessionRole, g_Sim.actionSerial, g_Sim.tutorialWeaponNote);
  for (int part = 0; part < 2; ++part) {
    // The record's bytes as they lie in memory, so a reader needs the same struct layout and byte
    // order.
    s += "record " + std::to_string(part) + " " +
         Hex(&g_LevelRecords[part], sizeof g_LevelRecords[part]) + "\n";
  }
  s += "backup " + Hex(&g_LevelBackup, sizeof g_LevelBackup) + "\n";
  for (int p = 0; p < kPlayers; ++p) {
    // Whole platforms, little-endian words: the thinning leaves words past the end word too.
    uint8_t bytes[kPlatformWords * 4];
    for (int i = 0; i < kPlatformWords; ++i) {
      const auto w = static_cast<uint32_t>(g_Platforms[p][i]);
      // The shifts fix the byte order whatever the host's: the word 0x11223344 is stored as 44 33
      // 22 11.
      for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(w >> (8 * b));
    }
    s += "platform " + std::to_string(p) + " " + Hex(bytes, sizeof bytes) + "\n";
  }
  Line(&s, "weaponfloor %u %u %u %u\n", g_WeaponLimitFloor[0], g_WeaponLimitFloor[1],
       g_WeaponLimitFloor[2], g_WeaponLimitFloor[3]);
  Line(&s, "teams %u %u %u %u\n", g_Players[0].team, g_Players[1].team, g_Players[2].team,
       g_Players[3].team);
}

void OrderLog_MatchReady() {
  // g_Start is emptied below, so a second call without a new OrderLog_MatchStart writes nothing.
  if (!g_Log || g_Start.empty()) return;
  std::string s = g_Start;
  g_Start.clear();
  for (int p = 0; p < kPlayers; ++p) {
    s += "player " + std::to_string(p) + " team " + std::to_string(g_Players[p].team) + " coat " +
         std::to_string(g_Players[p].coatOfArms) + " name " +
         Hex(g_PlayerNames[p], sizeof g_PlayerNames[p]) + "\n";
  }
  Line(&s, "ready %u local %u hash %016" PRIx64 "\n", static_cast<unsigned>(g_Sim.tick),
       g_Sim.localPlayer, Sim_StateHash());
  std::fputs(s.c_str(), g_Log);
  std::fflush(g_Log);
  // Set only after the "ready" line is out, so no order can come before it in the file.
  g_Running = true;
  for (int& v : g_LastInterface) v = -1;
}

void OrderLog_TickDue() {
  if (!g_Log || !g_Running || g_Sim.chapter != kTutorialChapter) return;
  int now[kInterfaceValues];
  ReadInterface(now);
  bool same = true;
  for (int i = 0; i < kInterfaceValues; ++i) same = same && now[i] == g_LastInterface[i];
  if (same) return;
  // Passed through WriteOrder, so the values have the form of any other order, given by the local
  // player at the current tick.
  WriteOrder(g_Sim.localPlayer & 3, "interface", now, kInterfaceValues);
}

void OrderLog_TickDone() {
  // Read after the tick, so a change the tick itself made is not logged. If a tick takes a value
  // from 2 to 3 and nothing else touches it, the next OrderLog_TickDue finds 3 on both sides and
  // writes nothing.
  if (g_Log && g_Running) ReadInterface(g_LastInterface);
}

void OrderLog_MatchEnd() {
  if (!g_Log || !g_Running) return;
  std::fprintf(g_Log, "end %u\n", static_cast<unsigned>(g_Sim.tick));
  std::fflush(g_Log);
  g_Running = false;
}

void OrderLog_Close() {
  if (!g_Log) return;
  // Comes first because it still needs the open file. If the match has ended already, it returns
  // without a second "end" line.
  OrderLog_MatchEnd();
  Orders_SetListener(nullptr);
  Orders_SetEventListener(nullptr);
  std::fclose(g_Log);
  g_Log = nullptr;
  g_Start.clear();
}
