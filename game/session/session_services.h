// What the game core asks of the network session: its life, the set-up handshake of level
// preparation, the per-tick bookkeeping, and the game events that the player commands send in
// a network game. The calls forward to the services in force; until the session itself lands,
// the defaults keep a local game running (there is no peer). Tests install recording fakes.
// The session role itself is g_Sim.sessionRole (0 local, 1 host, 2 client).
#pragma once

#include <cstdint>

#include "net/include/network.h"

constexpr int kPlayerSlots = 4;
constexpr uint32_t kTurnTicks = 8;

// One of the four player slots, shared by the set-up screens and network play; slot 0 is the
// host's.
struct PlayerSlot {
  char name[24] = {};               // at most 23 characters and a terminator
  uint32_t peerAddress = 0xFFFFFFFFu;  // IPv4 of a connected client, network byte order
  uint32_t lastReceiveMs = 0xFFFFFFFFu;  // clock reading of the last message from this slot
  int32_t pingPending = 0;
  Network_Connect connection = {-1, nullptr, 0, 0};
  int32_t occupied = 0;             // a local, network or computer player holds the slot
  int32_t state = 1;                // 1 not ready, 2 queried, 3 ready, 4 loaded, 5 started
  int32_t ready = 0;                // the last state the client reported was 3
  int32_t resultReceived = 0;
  uint8_t inUse = 0xFF;             // 0 in use, 0xFF free
  uint8_t factionChoice = 0;
  int8_t computerNameChoice = 0;    // computer slot: its opponent 0-2; kind none: 0 open, -1 closed
  int8_t slotKind = -1;             // -2 human, -1 none, 0-9 computer level
  int8_t playerIndex = -1;          // the player record this slot plays, -1 none
  uint8_t team = 0;
  uint8_t spareByte = 0xFF;         // carried in the lobby messages only
  uint8_t startMultiplier = 0;      // 0-4
  int8_t nameSource = -1;           // 0-9 a profile, 10 default, -1 empty, -2 own, -3 computer
};

// Session values the core reads or writes.
struct SessionState {
  int32_t sessionLost = 0;      // 1 after a lost connection
  int32_t hostEndedGame = 0;    // set on a client by the host's game-over message
  int32_t setupReceived = 0;
  int32_t timeoutMs = 20000;    // 20000, or 60000 from level preparation until tick 320
  uint32_t releasedTick = 0;
  uint32_t gameSeed = 0;        // low 16 bits used
  int32_t ownSlot = 0;
  PlayerSlot slots[kPlayerSlots];
  uint8_t setupMessageByte = 0;  // set to 5 by the match builders
  uint16_t lanSearchPort = 4883;
  uint16_t gamePort = 4882;
};
extern SessionState g_Session;

class SessionServices {
 public:
  virtual ~SessionServices() = default;

  // Session life.
  virtual void Net_InitConnections();
  virtual void Net_QueryOwnAddress();
  virtual void Net_ExitCleanup();
  virtual void Net_EndSession();
  virtual void Net_SetupMatch();
  virtual void Net_PrepareGameSetup();
  virtual void Net_SendGameSetup();
  virtual void Net_WaitForSetup();
  virtual void Net_WaitAllReady();
  virtual void Net_ReportReadyAndWait();
  virtual void Net_SendGameOver();
  virtual void Results_FillFromPlayers();
  virtual void Net_CollectResults();
  virtual void Net_ExchangeResults();

  // Turns and bookkeeping.
  virtual void Net_PollAndReleaseTurn();
  virtual void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask);
  virtual void CancelFilter_Reset();
  virtual void CancelFilter_Expire();
  virtual void Net_SendStatSamples();
  virtual void Net_SendOwnStatSample();
  virtual void Net_SendAllWeaponTargets();
  virtual void Net_SendOwnWeaponTargets();

  // Game events of the player commands.
  virtual void NetEvent_Build(int player, int kind, int x, int z, int rotation);
  virtual void NetEvent_Repair(int player, int piece, int hitPoints);
  virtual void NetEvent_Upgrade(int player, int fromKind, int toKind);
  virtual void NetEvent_Research(int player, int item);
  virtual void NetEvent_CancelResearch(int player, int reason);
  virtual void NetEvent_SendGold(int player, int target, int amount);
  virtual void NetEvent_Fire(int player, int slot);
  virtual void NetEvent_Demolish(int player, int kind, int index);
  virtual void NetEvent_CastSpell(int player, int target, int spell, int count);
  virtual void NetEvent_SetHeading(int player, int slot, int value);
};

// Makes the given services those in force (not owned; null restores the defaults).
void Session_Install(SessionServices* services);

void Net_InitConnections();
void Net_QueryOwnAddress();
void Net_ExitCleanup();
void Net_EndSession();
void Net_SetupMatch();
void Net_PrepareGameSetup();
void Net_SendGameSetup();
void Net_WaitForSetup();
void Net_WaitAllReady();
void Net_ReportReadyAndWait();
void Net_SendGameOver();
void Results_FillFromPlayers();
void Net_CollectResults();
void Net_ExchangeResults();
void Net_PollAndReleaseTurn();
void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask);
void CancelFilter_Reset();
void CancelFilter_Expire();
void Net_SendStatSamples();
void Net_SendOwnStatSample();
void Net_SendAllWeaponTargets();
void Net_SendOwnWeaponTargets();
void NetEvent_Build(int player, int kind, int x, int z, int rotation);
void NetEvent_Repair(int player, int piece, int hitPoints);
void NetEvent_Upgrade(int player, int fromKind, int toKind);
void NetEvent_Research(int player, int item);
void NetEvent_CancelResearch(int player, int reason);
void NetEvent_SendGold(int player, int target, int amount);
void NetEvent_Fire(int player, int slot);
void NetEvent_Demolish(int player, int kind, int index);
void NetEvent_CastSpell(int player, int target, int spell, int count);
void NetEvent_SetHeading(int player, int slot, int value);
