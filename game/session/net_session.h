// The game's side of network play: the session's own values beside the shared slots, the
// transport it drives, and every step of hosting, joining, the poll and the message senders.
// Everything runs on the game's one thread.
#pragma once

#include <cstdint>

#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "net/include/network.h"

namespace session {

// Lobby states and slot states (the roles are SessionRole).
enum : int { kLobbyNone = -1, kLobbyOpen = 10, kLobbyClosed = 30 };
enum : int {
  kSlotNotReady = 1,
  kSlotQueried = 2,
  kSlotReady = 3,
  kSlotLoaded = 4,
  kSlotStarted = 5
};
enum : int8_t { kKindHuman = -2, kKindNone = -1 };

constexpr int kMessageBufferSize = 34816;
constexpr int kMessageHeader = 12;
constexpr int kDescriptionSize = 100;
constexpr int kSearchResultsSize = 2048;
constexpr int32_t kDefaultTimeoutMs = 20000;
constexpr uint32_t kPingAfterMs = 2000;
constexpr int kSocketBuffers = 131072;
constexpr int kReassemblyCapacity = 65536;
// How long a joining client has to answer the host's mode query (20 polls of 250 ms).
constexpr uint32_t kModeAnswerMs = 5000;
// A slot whose unsent messages exceed this is treated as lost.
constexpr int kSendQueueLimit = 256 * 1024;

// The session's record of the slots, the turn release and the match's set-up.
struct SessionState {
  int32_t sessionLost = 0;    // 1 after a lost connection
  int32_t hostEndedGame = 0;  // set on a client by the host's game-over message
  int32_t setupReceived = 0;
  int32_t timeoutMs = 20000;  // 20000, or 60000 from level preparation until tick 320
  uint32_t releasedTick = 0;
  uint32_t gameSeed = 0;  // low 16 bits used
  // What the session alone knows of each slot; the slots themselves and this machine's slot are
  // the slot table's (g_Slots).
  PlayerSlot slots[kPlayerSlots];
  // The set-up of the configured match being started, handed over by the front end at its start
  // (on a client when the host closes the lobby); the slots take their players from it.
  MatchSetup setup;
  uint16_t lanSearchPort = 4883;
  uint16_t gamePort = 4882;
};

// The transport the session drives: the network library, or a test's stand-in.
struct SessionTransport {
  int (*initialize)();
  void (*shutdown)();
  uint32_t (*getIPAddress)(void*);
  int (*initializeCom)(unsigned char, unsigned char, unsigned char, void**);
  void (*shutdownCom)(void*);
  int (*startGame)(void*, const char*, int, uint16_t, uint16_t);
  int (*startRequestListening)(void*);
  void (*stopRequestListening)(void*);
  int (*checkForNewClients)(void*, Network_Connect*, uint32_t*);
  int (*searchForLanGames)(void*, char*, int, int*, uint16_t);
  int (*getInfoBlock)(void*, int, char**);
  int (*joinServer)(void*, Network_Connect*, uint32_t, uint16_t);
  int (*initConnect)(void*, Network_Connect*);
  int (*closeConnect)(void*, Network_Connect*);
  int (*connectSettings)(void*, Network_Connect*, int, int, int);
  int (*sendMessage)(void*, char*, int, Network_Connect*, int*);
  int (*receiveMessage)(void*, char*, int, Network_Connect*, int*);
};
// The connection of a slot (0-3).
Network_Connect& Net_Connection(int slot);

// The transport in force; null restores the network library.
void Net_SetTransport(const SessionTransport* transport);
const SessionTransport& Net_Transport();

// What the session hands to the lobby, chat and ticker of the interface. Each entry may be
// null (nothing happens); the front-end installs its own.
// clang-format off
#define ZW_SESSION_UI_HOOKS(X) \
  X(void, applySlotMessage, (int slot, const uint8_t* message)) /* type 10, 48 bytes */ \
  X(void, applyLobbyMessage, (const uint8_t* message))          /* type 11, 196 bytes */ \
  X(void, packLobbyMessage, (uint8_t* message))                 /* fills bytes 12-195 */ \
  X(void, packLocalSlot, (uint8_t* message))                    /* fills bytes 12-47 */ \
  X(void, chatLine, (int slot, const char* text)) \
  X(void, tickerLine, (const char* text, uint32_t tick, int colour)) \
  X(void, pauseChanged, (int state)) \
  X(void, lobbyClosed, ())  /* the menu phase ends */ \
  /* The lobby's controls of a slot that a network player took or left (widgets::LobbyHandlers). */ \
  X(void, remoteSlotJoined, (int slot)) \
  X(void, openSlotReset, (int slot))
// clang-format on
#define ZW_SESSION_UI_HOOK_FIELD(result, name, params) result(*name) params;
struct SessionUiHooks {
  ZW_SESSION_UI_HOOKS(ZW_SESSION_UI_HOOK_FIELD)
};
void Net_SetUiHooks(const SessionUiHooks& hooks);
const SessionUiHooks& Net_UiHooks();

// One unsent message of a slot.
struct PendingSend {
  int32_t offset;  // into the slot's queue bytes
  int32_t length;
};

// The result record of one player (message types 28 and 29).
struct ResultRecord {
  char name[24];
  int32_t damageDealt;
  int32_t goldOnShots;
  int32_t researchSpending;
  int32_t spellSpending;
  int32_t unused40;
  int32_t timeSurvived;
  int32_t gold;
  int32_t castleWorth;
  int32_t unused56;
  uint16_t shots;
  uint16_t hits;
  int16_t population;
  uint16_t populationLost;
};
static_assert(sizeof(ResultRecord) == 68);
constexpr int kResultRecordBytes = 68;

// Samples the other peers report every 16 or 32 ticks. No rule reads them: every peer computes
// the same values itself, so they serve display only.
struct PeerSamples {
  uint16_t score[4];
  uint8_t taxRate[4];
  uint32_t reports[4];  // statistics samples received per slot (one every 32 ticks)
};

struct NetSession {
  void* com = nullptr;
  uint8_t* message = nullptr;  // the one message buffer, kMessageBufferSize bytes
  int32_t lobbyState = kLobbyNone;
  int32_t netMode = 0;
  uint32_t ownAddress = 0xFFFFFFFFu;
  char description[kDescriptionSize] = {};
  char searchResults[kSearchResultsSize] = {};
  int32_t gamesFound = 0;
  int32_t joinAnswer = 0;
  // Client: the host's first mode query of a join came (the host has taken the connection), and
  // when.
  int32_t modeQueryHeard = 0;
  uint32_t modeQueryHeardMs = 0;
  int32_t lobbyAnswer = -1;
  int32_t modeAnswer[4] = {-1, -1, -1, -1};
  uint32_t modeQuerySince[4] = {};  // host: when the slot's mode query went out
  int32_t modeQueryPending[4] = {};
  Network_Connect spare = {-1, nullptr, 0, 0};
  int32_t startReceived = 0;
  int32_t allResultsReceived = 0;
  int32_t backToMenu = 0;
  int32_t pauseState = 0;
  int32_t hostFlag = 0;      // the front-end's host flag
  int32_t setupChanged = 0;  // the set-up record changed: the lobby sends it again
  ResultRecord results[4] = {};
  PeerSamples samples = {};
  uint32_t turnsReceived = 0;   // client: batches received this level
  uint32_t turnEventsSent = 0;  // client: events sent towards the batch of the coming turn
  uint32_t turnEventsTick = 0;
  uint32_t lastPingMs = 0;  // round trip of the last pong, for the match runner
  uint32_t lastPingSentMs = 0;
  int32_t refusedMessages = 0;  // hostile or malformed messages dropped
  uint32_t eventsApplied = 0;   // game events turned into actions (for the match runner)
  // A second connection from an address that holds a slot is refused; the match runner turns
  // that off, since all its peers share the loopback address.
  int32_t distinctAddresses = 1;
  int64_t fixedSeed = -1;  // the match runner's seed instead of the clock's, -1 none
};
extern NetSession g_Net;
// The session is its only writer; the shell reads it through its session services.
extern SessionState g_Session;

// Slots and session life.
void Net_ResetSlot(int slot);
void Net_InitSlots();
void Net_ResetAllSlots();
void Net_SessionResetLobbySlots(const char* profileName, int profileIndex,
                                const char* emptySlotText);
int Net_HostGame(const char* profileName, int profileIndex);
int Net_SessionStartClient();
int Net_StartListening();
void Net_StopListening();
int Net_SearchLanGames();
int Net_JoinGame(int n, const char* profileName, int profileIndex);
// Joins the host at the address (as a found game would be joined); 0 when accepted.
int Net_JoinAddress(uint32_t address, const char* profileName, int profileIndex);
int Net_AcceptClient();
// Answers the joiners whose mode answer came or whose time ran out; 1 when one was accepted.
int Net_ResolveJoins();
void Net_DropClient(int slot);
// Host: sends a joined slot the leave message, then closes its connection and frees the slot.
void Net_KickClient(int slot);
void Net_FreeBuffers();
void Net_SessionEnd();
void Net_SessionExitCleanup();
void Net_SessionInitConnections();
void Net_SessionQueryOwnAddress();
// The description a host announces for a profile name (phrases 469-471 in the table).
void Net_BuildDescription(const char* profileName, char* out);

// Connections.
int Net_SendToSlot(int slot, const uint8_t* message, int length);
int Net_ReceiveFromSlot(int slot);
// Sends what the slot's queue holds; 0 when the slot was lost.
int Net_FlushSlot(int slot);
int Net_QueuedBytes(int slot);
void Net_LoseSlot(int slot);

// The poll and the senders.
void Net_Poll();
void Net_SendPing(int slot);
void Net_SendSlotState(int state);
void Net_SendLeave(int slot);
int Net_QueryHostState();
void Net_SendLobbyClosed();
void Net_SendLobbyInfo();
void Net_SendLobbyData();
void Net_SendChat(const char* text);
void Net_SendPause(int state);
void Net_SendInfoText(const char* text);
void Net_SessionSendQuit();
void Net_SendBackToMenu();
// Sends the message to every slot 1-3 in use that is not the own slot (except `skip`).
void Net_SendToClients(const uint8_t* message, int length, int skip);

// Checks one received message's size and direction; 0 when it is refused.
bool Net_AcceptMessage(int slot, const uint8_t* message, int length);

// Little-endian helpers for message bytes.
inline uint32_t Net_Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Net_Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void Net_Write32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void Net_Write16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace session
