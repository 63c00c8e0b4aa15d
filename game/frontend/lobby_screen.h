// The network lobby: the screen where the host and the clients that joined meet before a
// match. Its build, its per-frame step (joins, poll, lobby messages, the start button, a lost
// session), its drawing, leaving it and tearing it down.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

struct LobbyScreenState {
  UiWidget* chatThumb = nullptr;
  UiWidget* chatUp = nullptr;
  UiWidget* chatInput = nullptr;
  UiWidget* chatDown = nullptr;
  UiWidget* readyButton = nullptr;
  float acceptTimer = 0.0f;  // seconds since the host last took a pending join
};
extern LobbyScreenState g_Lobby;

// Player colour of each slot's colour square.
extern const uint32_t kLobbySlotColours[4];
// The tab rectangles (left, top, right, bottom) of the game types 0-4.
extern const int kLobbyTabs[5][4];

// Hands the session the lobby's readers, packers and chat (done by every screen that starts or
// joins a session).
void Lobby_ConnectSession();

void Lobby_Build();
void Lobby_FrameStep();
void Lobby_Draw();
int Lobby_Leave(UiWidget* widget);
void Lobby_Free();

// A joined player left the lobby: its slot's lists go back to those of an open slot (the kind
// list offers the open and the closed entry).
void Lobby_ResetOpenSlot(int slot);

// The host's start button: live only while the host is ready, at least one of slots 1-3 is
// connected and every connected one is ready.
bool Lobby_StartAllowed();

}  // namespace fe
