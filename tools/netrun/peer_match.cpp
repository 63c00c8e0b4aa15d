#include "tools/netrun/peer_match.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/session_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/spells.h"
#include "game/sim/state_hash.h"
#include "platform/archive/archive.h"
#include "platform/process/process.h"
#include "platform/window/clock.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/order_script.h"
#include "tools/simrun/setup_match.h"

using namespace session;

namespace netrun {

namespace {

int16_t g_Flat[kHeightMapCells];
constexpr uint32_t kLoopback = 0x0100007Fu;  // 127.0.0.1 in network byte order
constexpr uint32_t kConnectDeadlineMs = 60000;
// Orders are given at every 32nd tick, each player in a window of its own (ticks 32k with
// k % 4 equal to the player), so that every batch holds the orders of one peer at most. With
// --hold-turns 1 the host releases the turn after such a tick only once every client's
// statistics sample of that tick has arrived, which the client sends after its orders: the
// batches, and so the whole match, are the same in every run whatever the timing.
constexpr uint32_t kOrderPeriod = 32;

void Say(const char* role, const char* text) {
  std::fprintf(stderr, "netrun %s: %s\n", role, text);
}

// Host: waits until the clients are accepted through the mode query.
bool AcceptClients(int clients) {
  const uint32_t start = win_TimeGetTime();
  for (;;) {
    int accepted = 0;
    for (int s = 1; s <= clients; ++s) {
      if (g_Session.slots[s].inUse == 0 && !g_Net.modeQueryPending[s]) ++accepted;
    }
    if (accepted == clients) return true;
    if (win_TimeGetTime() - start > kConnectDeadlineMs) return false;
    Net_AcceptClient();
    Net_Poll();
    win_Sleep(5);
  }
}

// The host's level: the sample skirmish record with computer players in the positions no peer
// holds, each position a team of its own; then the fitted platforms and weapon limits.
bool PrepareLevel(const PeerOptions& o) {
  ArcContainer* container = simrun::OpenDataArchive(o.dataDir, "netrun");
  if (container == nullptr) return false;
  bool ok = simrun::LoadSineTable(container);
  if (ok && Level_ReadRecordFile(container, 8, o.level, 1, &g_LevelRecords[0]) != kLevelOk)
    ok = false;
  if (ok) {
    Level_ConvertPersonalities(0);
    LevelRecord& r = g_LevelRecords[0];
    r.teams = 0xE4;
    for (int s = 0; s < kPlayerSlots; ++s) {
      const SetupSlot& slot = g_Slots.slots[s];
      const int p = Net_SlotPlayer(s);
      r.skill[p] = static_cast<uint8_t>(slot.slotKind >= 0 ? slot.slotKind + 1 : 0);
      if (slot.slotKind >= 0) r.personality[p] = 2;
      r.vitalBuildings[p] = 1u << (29 - 18);
      if (slot.slotKind == kKindNone) r.platform[p] = 0xFF;
    }
    for (int p = 0; p < kPlayers && ok; ++p) {
      if (Platform_ReadFile(container, g_LevelRecords[0].platform[p], g_Platforms[p]) != kLevelOk)
        ok = false;
    }
  }
  arc_ReleaseContainer(container);
  if (!ok) return false;
  Match_FitPlatforms(MatchSetup{});
  Match_SetWeaponLimits();
  return true;
}

// Both sides from the agreed record, platforms and seed, as the level preparation does it.
void StartLevel() {
  g_LevelRecords[1] = g_LevelRecords[0];
  // Every position a team of its own, the slots' teams over it.
  for (int p = 0; p < kPlayers; ++p) g_Players[p].team = static_cast<uint8_t>(p);
  for (int s = 0; s < kPlayerSlots; ++s) {
    const int p = g_Session.slots[s].playerIndex;
    if (p >= 0 && p < 4) g_Players[p].team = g_Slots.slots[s].team;
  }
  Level_BackupRecord();
  Sim_SeedMatch(g_Session.gameSeed);
  std::memset(g_Flat, 0, sizeof g_Flat);
  Level_Start(g_Flat);
  Players_FillFromLevel();
  Match_PlaceCastles(Level_Current().map);
  const int own = g_Slots.ownSlot < 0 ? 0 : g_Slots.ownSlot;
  g_Sim.localPlayer = static_cast<uint8_t>(g_Session.slots[own].playerIndex & 3);
  for (LevelRecord& r : g_LevelRecords) r.localPlayer = g_Sim.localPlayer;
  Action_RunTick();  // the placement tick
  ++g_Sim.tick;
  g_Sim.matchRunning = 1;
}

// Orders of the local player: a peer's own generator (never the shared one), so its choices do
// not depend on timing; the commands refuse what the castle does not allow.
class OrderSource {
 public:
  OrderSource(const PeerOptions& o, int player)
      : count_(o.orders), player_(player), random_(o.seed * 7919u + static_cast<uint32_t>(player)) {
    if (!o.script.empty()) {
      std::ifstream in(o.script);
      std::stringstream text;
      text << in.rdbuf();
      std::string error;
      if (!simrun::ParseOrders(text.str(), &script_, &error))
        std::fprintf(stderr, "netrun: %s\n", error.c_str());
      count_ = 0;
    }
  }

  void Issue(uint32_t tick) {
    for (const simrun::Order& order : script_) {
      if (order.tick == tick && order.player == player_) simrun::IssueOrder(order);
    }
    if (tick % kOrderPeriod != 0 || (tick / kOrderPeriod) % 4 != static_cast<uint32_t>(player_))
      return;
    for (int i = 0; i < count_; ++i) One();
  }

 private:
  // A free block of cells for the kind, or false.
  bool FreeCells(int kind, int* x, int* z) {
    const int f = kinds::Footprint(kind);
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int cx = static_cast<int>(random_() % static_cast<uint32_t>(kGridW - f + 1));
      const int cz = static_cast<int>(random_() % static_cast<uint32_t>(kGridH - f + 1));
      bool free = true;
      for (int i = 0; i < f && free; ++i) {
        for (int j = 0; j < f && free; ++j) {
          const int idx = Castle_GridIndex(cx + i, cz + j);
          free = g_Players[player_].pieceGrid[idx] == kNone &&
                 g_Players[player_].ruinWeaponGrid[idx] == kNone;
        }
      }
      if (free) {
        *x = cx;
        *z = cz;
        return true;
      }
    }
    return false;
  }

  void One() {
    const int p = player_;
    const uint32_t pick = random_() % 100;
    if (pick < 30) {
      // clang-format off
      static const int kKinds[] = {0, 1, 2, 12, 13, 18, 19, 20, 21, 22, 23, 24, kinds::kCatapult,
                                   kinds::kFireCatapult, kinds::kLangerFritz, kinds::kHeisseGina,
                                   kinds::kTrebuchet};
      // clang-format on
      const int kind = kKinds[random_() % (sizeof kKinds / sizeof kKinds[0])];
      int x, z;
      if (FreeCells(kind, &x, &z)) Cmd_Build(p, kind, x, z, static_cast<int>(random_() % 4));
    } else if (pick < 50) {
      const int slot = static_cast<int>(random_() % kWeaponSlots);
      const int heading = static_cast<int>(random_() % 720);
      const int elevation = static_cast<int>(random_() % 12);
      if (Weapon_IsActive(p, slot)) Cmd_SetHeading(p, slot, heading | (elevation << 10));
    } else if (pick < 75) {
      const int slot = static_cast<int>(random_() % kWeaponSlots);
      if (Weapon_IsActive(p, slot)) Weapon_Fire(p, slot);
    } else if (pick < 82) {
      Cmd_Research(p, 90 + static_cast<int>(random_() % 20));
    } else if (pick < 85) {
      Cmd_Upgrade(p, kinds::kSmallWallCross, kinds::kLargeWallCross);
    } else if (pick < 89) {
      Cmd_SendGold(p, (p + 1 + static_cast<int>(random_() % 3)) & 3,
                   50 + static_cast<int>(random_() % 200));
    } else if (pick < 95) {
      const int piece = static_cast<int>(random_() % kPieceSlots);
      if (Piece_IsActive(p, piece)) Cmd_Repair(p, piece, 1 + static_cast<int>(random_() % 10));
    } else if (pick < 98) {
      Cmd_CastSpell(p, static_cast<int>(random_() % 4), 110 + static_cast<int>(random_() % 16), 1);
    } else {
      Cmd_CancelResearch(p, 0);
    }
  }

  int count_;
  int player_;
  std::mt19937 random_;
  std::vector<simrun::Order> script_;
};

// The host releases the turn after an order tick only when every client's sample of that tick
// has come (a dropped client no longer counts).
bool HostMayRelease(uint32_t tick) {
  if (tick != g_Session.releasedTick || tick % kOrderPeriod != 8 || tick < kOrderPeriod + 8)
    return true;
  const uint32_t needed = (tick - 8) / kOrderPeriod;
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Session.slots[s].inUse == 0 && g_Net.samples.reports[s] < needed) return false;
  }
  return true;
}

void MeasureRoundTrips(int samples) {
  for (int s = 1; s < kPlayerSlots; ++s) {
    if (g_Session.slots[s].inUse != 0) continue;
    std::vector<double> us;
    for (int i = 0; i < samples; ++i) {
      g_Session.slots[s].pingPending = 1;
      const auto begin = std::chrono::steady_clock::now();
      Net_SendPing(s);
      const uint32_t start = win_TimeGetTime();
      while (g_Session.slots[s].pingPending && g_Session.slots[s].inUse == 0 &&
             win_TimeGetTime() - start < 5000) {
        Net_Poll();
      }
      if (g_Session.slots[s].pingPending) break;
      us.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin)
              .count());
    }
    if (us.empty()) continue;
    std::sort(us.begin(), us.end());
    std::printf("rtt slot %d: %zu samples, min %.0f us, median %.0f us, max %.0f us\n", s,
                us.size(), us.front(), us[us.size() / 2], us.back());
  }
}

// The host of a set-up match: the lobby as the file fills it, closed; the match built through the
// session from the file's set-up record and sent. The open data (for the level start), or null
// with a message.
ArcContainer* HostSetupMatch(const PeerOptions& o, const simrun::SetupFile& setup) {
  simrun::SetupMatch_TakeLobbySlots(setup.setup);
  Net_SendLobbyClosed();
  ArcContainer* data = simrun::OpenDataArchive(o.dataDir, "netrun");
  if (data == nullptr) return nullptr;
  if (!simrun::SetupMatch_ReadLevel(data, setup, kRoleHost, "netrun")) {
    arc_ReleaseContainer(data);
    return nullptr;
  }
  Net_BuildGameSetup(setup.setup);
  simrun::SetupMatch_HostRecord(g_Session.slots[0].playerIndex);
  if (!simrun::SetupMatch_FitCastles(data, setup, "netrun")) {
    arc_ReleaseContainer(data);
    return nullptr;
  }
  g_Net.fixedSeed = setup.seed;
  Net_SendSetupToClients();
  return data;
}

}  // namespace

int RunPeer(const PeerOptions& o) {
  const char* role = o.host ? "host" : "client";
  const bool fromSetup = !o.setupFile.empty();
  simrun::SetupFile setup;
  if (fromSetup && !simrun::SetupMatch_ReadFile(o.setupFile, "netrun", &setup)) return 2;
  g_Sim = SimState{};
  g_Game = GameState{};
  g_Sim.chapter = 8;
  g_Sim.level = static_cast<int8_t>(o.level);
  g_Sim.gameType = 1;
  if (fromSetup) {
    int chapter = 0, level = 0;
    simrun::SetupLevel(setup, &chapter, &level);
    g_Sim.chapter = static_cast<int8_t>(chapter);
    g_Sim.level = static_cast<int8_t>(level);
    g_Sim.gameType = static_cast<uint8_t>(setup.setup.gameType & 3);
  }
  // The level's ground is read at the level start of a set-up match.
  ArcContainer* data = nullptr;
  Action_ResetPool();
  Collision_Reset();
  Spell_ResetState();
  Session_InstallSubsystem();
  simrun::SetupMatch_UseSessionSlots(g_Session.slots, &g_Slots.ownSlot);
  g_Session.gamePort = o.port;
  g_Session.lanSearchPort = static_cast<uint16_t>(o.port + 1);
  g_Net.distinctAddresses = 0;
  g_Net.netMode = 3;

  if (o.host) {
    if (Net_HostGame("Host", 0) != 0 || Net_StartListening() != 1) {
      Say(role, "cannot host on the port");
      return 1;
    }
    if (!AcceptClients(o.clients)) {
      Say(role, "the clients did not join in time");
      Net_SessionEnd();
      return 1;
    }
    Net_StopListening();
  }
  if (o.host && fromSetup) {
    data = HostSetupMatch(o, setup);
    if (data == nullptr) {
      Net_SessionEnd();
      return 1;
    }
  } else if (o.host) {
    for (int s = 0; s < kPlayerSlots; ++s) {
      SetupSlot slot = g_Slots.slots[s];
      if (s == 0) slot.slotKind = kKindHuman;
      if (s > o.clients)
        slot.slotKind =
            static_cast<int8_t>(s - o.clients <= o.computers ? o.computerSkill - 1 : kKindNone);
      slot.team = static_cast<uint8_t>(s);
      std::snprintf(slot.name, sizeof slot.name, "Spieler %d", s);
      Slots_Set(s, slot);
      g_Session.slots[s].playerIndex =
          static_cast<int8_t>(slot.slotKind != kKindNone ? Net_SlotPlayer(s) : -1);
    }
    Net_SendLobbyClosed();
    if (!PrepareLevel(o)) {
      Say(role, "cannot read the sample level");
      Net_SessionEnd();
      return 1;
    }
    GameSetupSlots bytes;
    for (int s = 0; s < kPlayerSlots; ++s) {
      const PlayerSlot& slot = g_Session.slots[s];
      const SetupSlot& setup = g_Slots.slots[s];
      const bool none = setup.slotKind == kKindNone;
      bytes.inUse[s] = slot.inUse;
      bytes.team[s] = none ? kSetupNoPlayer : setup.team;
      bytes.player[s] = none ? kSetupNoPlayer : static_cast<uint8_t>(slot.playerIndex);
    }
    Net_SetSetupSlots(bytes);
    g_Net.fixedSeed = o.seed;
    Net_SendSetupToClients();
  } else {
    if (Net_SessionStartClient() != 0) {
      Say(role, "cannot start the network library");
      return 1;
    }
    ArcContainer* container = simrun::OpenDataArchive(o.dataDir, "netrun");
    const bool sine = container != nullptr && simrun::LoadSineTable(container);
    if (container != nullptr && fromSetup && sine) {
      data = container;
    } else if (container != nullptr) {
      arc_ReleaseContainer(container);
    }
    if (!sine) {
      Say(role, "cannot read the sine table");
      return 1;
    }
    const uint32_t start = win_TimeGetTime();
    while (Net_JoinAddress(kLoopback, "Client", 1) != 0) {
      if (win_TimeGetTime() - start > kConnectDeadlineMs) {
        Say(role, "cannot join the host");
        Net_SessionEnd();
        return 1;
      }
      win_Sleep(50);
    }
    g_Session.timeoutMs = 60000;
    Net_AwaitSetup();
    if (g_Session.sessionLost || !g_Session.setupReceived) {
      Say(role, "no set-up from the host");
      if (data != nullptr) arc_ReleaseContainer(data);
      Net_SessionEnd();
      return 1;
    }
    // The lobby's slots as the host's lobby messages would have left them here.
    if (fromSetup) simrun::SetupMatch_TakeLobbySlots(setup.setup);
  }

  if (fromSetup) {
    simrun::SetupMatch_Start(data, g_Session.gameSeed, o.host ? kRoleHost : kRoleClient);
    arc_ReleaseContainer(data);
  } else {
    StartLevel();
  }
  CancelFilter_ResetAll();
  g_Session.releasedTick = 8;
  if (o.host) {
    Net_AwaitAllReady();
  } else {
    Net_ReportReadyAndAwait();
  }
  g_Session.timeoutMs = 20000;
  PeerOptions given = o;
  if (fromSetup) {
    // The humans of a set-up match give no orders: computers fight it out.
    given.orders = 0;
    given.script.clear();
  }
  OrderSource orders(given, g_Sim.localPlayer);
  std::printf("%s player %d\n", role, g_Sim.localPlayer);

  const long limit = fromSetup ? simrun::SetupMatch_TickLimit(setup) : o.ticks;
  while (static_cast<long>(g_Sim.tick) < limit) {
    const uint32_t t = g_Sim.tick;
    if (!o.host && static_cast<long>(t) == o.exitAt) {
      std::fflush(stdout);
      process_KillSelf();  // killed: no goodbye, the host finds the connection gone
    }
    if (o.host) {
      while (o.holdTurns != 0 && !HostMayRelease(t)) {
        Net_Poll();
        win_Sleep(1);
      }
      Net_PollAndReleaseTurn();
    } else {
      // A client never runs the released tick before the batch stamped after it is here.
      while (t >= g_Session.releasedTick && !g_Session.sessionLost) {
        Net_PollAndReleaseTurn();
        if (t >= g_Session.releasedTick) win_Sleep(1);
      }
      if (g_Session.sessionLost) {
        Say(role, "lost the host");
        std::printf("lost at tick %u\n", t);
        Net_SessionEnd();
        return 1;
      }
      Net_ApplyDueBatches();
    }
    if (t % 8 == 0) std::printf("turn %u %016" PRIx64 "\n", t, Sim_StateHash());
    orders.Issue(t);
    Game_RunTick();
    if (fromSetup && g_Sim.gameEnd != kGameRunning) break;
    g_Sim.gameEnd = kGameRunning;  // the runner plays on to its tick count
  }
  if (fromSetup) {
    if (g_Sim.gameEnd != kGameRunning) {
      std::printf("%s at tick %u\n", simrun::SetupMatch_ResultLine(setup.setup).c_str(),
                  g_Sim.tick);
    } else {
      std::printf("no result by tick %u\n", g_Sim.tick);
    }
  }
  std::printf("ticks %u hash %016" PRIx64 "\n", g_Sim.tick, Sim_StateHash());
  if (o.host) {
    int dropped = 0;
    for (int s = 1; s <= o.clients; ++s) dropped += g_Session.slots[s].inUse != 0 ? 1 : 0;
    std::printf("clients dropped %d\n", dropped);
    std::printf("events applied %u, refused messages %d\n", g_Net.eventsApplied,
                g_Net.refusedMessages);
    for (int p = 0; p < kPlayers; ++p) {
      const PlayerRecord& r = g_Players[p];
      std::printf("player %d: pieces %d, weapons %d, shots %d, gold %d\n", p, r.pieceCount,
                  r.weaponCount, static_cast<int>(r.shotsFired), r.gold);
    }
    MeasureRoundTrips(o.rttSamples);
    Net_SendGameOverNow();
    // A client may still be playing its last turns from the batches it has: keep reading until
    // each has left, since closing with its messages unread would reset the connection and cut
    // off what it has not yet read.
    const uint32_t start = win_TimeGetTime();
    for (;;) {
      Net_Poll();
      int playing = 0;
      for (int s = 1; s <= o.clients; ++s) playing += g_Session.slots[s].inUse == 0 ? 1 : 0;
      if (playing == 0 || win_TimeGetTime() - start > kConnectDeadlineMs) break;
      win_Sleep(5);
    }
  } else {
    const uint32_t start = win_TimeGetTime();
    while (!g_Session.hostEndedGame && !g_Session.sessionLost &&
           win_TimeGetTime() - start < 60000) {
      Net_Poll();
      win_Sleep(1);
    }
  }
  std::fflush(stdout);
  Net_SessionEnd();
  return 0;
}

}  // namespace netrun
