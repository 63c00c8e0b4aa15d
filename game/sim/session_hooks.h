// What the simulation asks of the network session: the game events of the players' orders in a
// network game and the cancel filter of the action pool. The rules read nothing of the session's
// record (the session keeps it): the shell hands them the match seed (Sim_SeedMatch) and the
// slots (Players_FillNames). The session role itself is g_Sim.sessionRole (a SessionRole). With no
// session installed there is no peer, and the defaults do nothing.
#pragma once

#include <cstdint>

#include "game/sim/match_setup.h"
#include "game/sim/seam.h"

constexpr int kPlayerSlots = 4;
constexpr uint32_t kTurnTicks = 8;

// What the session alone knows of one of the four player slots (slot 0 is the host's): its
// peer, the ping, its state and the player it plays. The slot itself (who holds it, the name,
// kind and team) is the slot table's (game/sim/slot_table.h), and the connection lives beside it
// in the session (the simulation knows nothing of the network).
struct PlayerSlot {
  uint32_t peerAddress = 0xFFFFFFFFu;    // IPv4 of a connected client, network byte order
  uint32_t lastReceiveMs = 0xFFFFFFFFu;  // clock reading of the last message from this slot
  int32_t pingPending = 0;
  int32_t state = 1;  // 1 not ready, 2 queried, 3 ready, 4 loaded, 5 started
  int32_t resultReceived = 0;
  uint8_t inUse = 0xFF;     // 0 in use, 0xFF free
  int8_t playerIndex = -1;  // the player record this slot plays, -1 none
};

// Each slot's player record, from the set-up.
void Session_FillSlotPlayers(PlayerSlot* slots, const MatchSetup& setup);

// What a game without a network session does, on a record of its own: the shell's session
// services fall back on these.
void Session_ClearSlots();
void Session_ReleaseTurnAlone();                        // a host alone moves its released tick on
void Session_StartTurns();                              // the first turn is released at tick 8
void Session_ForgetLost();                              // the lost connection has been told
void Session_TakeSlotPlayers(const MatchSetup& setup);  // each slot's player record
// That record's values as the shell reads them.
int Session_Lost();
int Session_HostEnded();
uint32_t Session_ReleasedTick();
int Session_OwnSlot();
const PlayerSlot* Session_Slots();
uint32_t Session_GameSeed();
const MatchSetup* Session_Setup();

// clang-format off
#define ZW_SESSION_HOOKS(X, ZW_C) \
  X(ZW_C, void, CancelFilter_Add, (int ownerValue, int ownerMask, int slotValue, int slotMask), (ownerValue, ownerMask, slotValue, slotMask), ) \
  /* A player's order written as its game event (game/sim/event_writers.h), to go to the peers. */ \
  X(ZW_C, void, NetEvent_Send, (const uint8_t* event, int size), (event, size), )
// clang-format on

class SessionHooks {
 public:
  virtual ~SessionHooks() = default;
  ZW_SESSION_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(SessionHooks, ZW_SESSION_HOOKS, Session_InstallHooks)

ZW_SESSION_HOOKS(ZW_SEAM_CALL, _)
