// The session's part of the interface's neighbour seam.
#pragma once

#include "game/widgets/interface_neighbours.h"

namespace session {

class SessionInterfaceNeighbours : public UiSessionNeighbours {
 public:
  int Net_StartClient() override;
  void Net_ResetLobbySlots() override;
  void Net_SendQuit() override;
  void Net_EndSession2() override;
  int32_t Net_OwnAddressWord() override;
  void Net_AnnouncePause(int paused) override;
  void Net_SendChatLine(const char* text) override;
};

// Hands the lobby messages the poll receives to the front end's readers, and asks its packers
// for the lobby messages the session sends.
void Session_InstallLobbyMessageHooks();

// A peer's pause in a running match opens the help screen and its end returns to the castle
// view; any key pressed before the pause must not end it at once.
void Session_PauseChanged(int state);
void Session_InstallPauseHook();

}  // namespace session
