// A stand-in for the network session as the front-end screens see it: every call is logged by
// name, and the results a test sets are handed back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/session_services.h"
#include "game/sim/session_hooks.h"
#include "game/widgets/frontend_session_services.h"

namespace fetest {

class FakeSession : public widgets::FrontendSessionServices {
 public:
  FakeSession() { widgets::FrontendSession_Install(this); }
  ~FakeSession() override { widgets::FrontendSession_Install(nullptr); }

  int hostResult = 0;
  int joinResult = 0;
  int netMode = 3;
  int lobbyState = -1;
  int hostFlag = -1;
  int setupChanged = 0;
  std::vector<uint8_t> results = std::vector<uint8_t>(2048, 0xFF);
  int gamesFound = 0;
  int hostAnswer = -1;  // the host's answer to the lobby query
  std::vector<std::string> calls;
  std::vector<std::string> chats;
  const widgets::LobbyHandlers* handlers = nullptr;

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls) n += c == name;
    return n;
  }

  int Net_HostGame() override { return Log("HostGame"), hostResult; }
  int Net_StartListening() override { return Log("StartListening"), 1; }
  void Net_StopListening() override { Log("StopListening"); }
  int Net_SearchLanGames() override { return Log("Search"), 0; }
  int Net_LanSearchResults(const uint8_t** data, int* size) override {
    *data = results.data();
    *size = static_cast<int>(results.size());
    return gamesFound;
  }
  int Net_JoinGame(int game) override { return Log("Join " + std::to_string(game)), joinResult; }
  void Net_AcceptClient() override { Log("Accept"); }
  void Net_Poll() override { Log("Poll"); }
  void Net_SendLobbyInfo() override { Log("LobbyInfo"); }
  void Net_SendLobbyData() override { Log("LobbyData"); }
  void Net_SendChat(const char* text) override {
    Log("Chat");
    chats.emplace_back(text);
  }
  void Lobby_SendSlotState(int state) override { Log("SlotState " + std::to_string(state)); }
  int Lobby_QueryHostState() override { return Log("QueryHost"), hostAnswer; }
  void Lobby_CloseForStart() override { Log("CloseLobby"); }
  void Lobby_KickSlot(int slot) override { Log("Kick " + std::to_string(slot)); }
  int Net_NetMode() override { return netMode; }
  void Net_SetNetMode(int mode) override { netMode = mode; }
  void Net_SetHostFlag(int host) override { hostFlag = host; }
  int Net_LobbyState() override { return lobbyState; }
  void Net_SetLobbyState(int state) override { lobbyState = state; }
  int Net_TakeSetupChanged() override {
    const int c = setupChanged;
    setupChanged = 0;
    return c;
  }
  void Net_SetLobbyHandlers(const widgets::LobbyHandlers* h) override { handlers = h; }

 private:
  void Log(const std::string& call) { calls.push_back(call); }
};

// A stand-in for the session's record as the shell reads it: the values a test sets in `record`
// are what the front end reads of the slots, the own slot and the lost connection.
class SessionRecord : public SessionServices {
 public:
  SessionRecord() { Session_Install(this); }
  ~SessionRecord() override { Session_Install(nullptr); }

  struct Values {
    int32_t sessionLost = 0;
    int32_t hostEndedGame = 0;
    uint32_t releasedTick = 0;
    uint32_t gameSeed = 0;
    int32_t ownSlot = 0;
    PlayerSlot slots[kPlayerSlots];
    MatchSetup setup;
  };
  Values record;

  void Net_EndSession() override {
    for (PlayerSlot& slot : record.slots) slot = PlayerSlot{};
  }
  void Net_ForgetLostSession() override { record.sessionLost = 0; }
  void Net_ForgetHostEnd() override { record.hostEndedGame = 0; }
  void Net_StartTurns() override { record.releasedTick = kTurnTicks; }
  void Net_TakeSlotPlayers(const MatchSetup& setup) override {
    Session_FillSlotPlayers(record.slots, setup);
  }
  int Net_SessionLost() override { return record.sessionLost; }
  int Net_HostEndedGame() override { return record.hostEndedGame; }
  uint32_t Net_ReleasedTick() override { return record.releasedTick; }
  int Net_OwnSlot() override { return record.ownSlot; }
  const PlayerSlot* Net_Slots() override { return record.slots; }
  uint32_t Net_GameSeed() override { return record.gameSeed; }
  const MatchSetup* Net_Setup() override { return &record.setup; }
};

// Appends one info block (20-byte header, payload length n at byte 16, the payload) to a search
// result at `offset`; returns the offset after it.
inline int PutInfoBlock(std::vector<uint8_t>& buffer, int offset, int32_t n,
                        const std::string& payload) {
  uint8_t* b = buffer.data() + offset;
  for (int i = 0; i < 16; ++i) b[i] = 0;
  b[3] = 1;
  const uint32_t u = static_cast<uint32_t>(n);
  for (int i = 0; i < 4; ++i) b[16 + i] = static_cast<uint8_t>(u >> (8 * i));
  const int room = static_cast<int>(buffer.size()) - offset - 20;
  for (int i = 0; i < n && i < room; ++i) b[20 + i] = 0;
  for (int i = 0; i < static_cast<int>(payload.size()) && i < room; ++i) b[20 + i] = payload[i];
  return offset + 20 + (n > 0 ? n : 0);
}

// Writes the end marker at `offset`.
inline void PutEndMark(std::vector<uint8_t>& buffer, int offset) {
  for (int i = 0; i < 4; ++i) buffer[offset + i] = 0xFF;
}

}  // namespace fetest
