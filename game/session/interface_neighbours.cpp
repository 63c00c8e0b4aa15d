// The session's part of what the interface asks of its neighbours: the client start of the LAN
// browser, the lobby slots, the quit message, the second end of a session, the own address, and
// in a match the pause state and the typed chat line.
#include "game/session/interface_neighbours.h"

#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/session/net_session.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"

namespace session {

namespace {

const char* CurrentProfileName() {
  const int p = g_Profile.currentProfile;
  return p >= 0 && p < kProfileSlots ? g_Profile.names[p] : "";
}

}  // namespace

int SessionInterfaceNeighbours::Net_StartClient() {
  const bool started = Net_SessionStartClient() == 0;
  g_Net.netMode = started ? 3 : 0;
  return started ? 1 : 0;
}

void SessionInterfaceNeighbours::Net_ResetLobbySlots() {
  Net_SessionResetLobbySlots(CurrentProfileName(), g_Profile.currentProfile, Phrase_Get(393));
}

void SessionInterfaceNeighbours::Net_SendQuit() { Net_SessionSendQuit(); }

void SessionInterfaceNeighbours::Net_EndSession2() { Net_SessionEnd(); }

int32_t SessionInterfaceNeighbours::Net_OwnAddressWord() {
  return static_cast<int32_t>(g_Net.ownAddress);
}

void SessionInterfaceNeighbours::Net_AnnouncePause(int paused) { Net_SendPause(paused); }

void SessionInterfaceNeighbours::Net_SendChatLine(const char* text) { Net_SendInfoText(text); }

void Session_InstallLobbyMessageHooks() {
  SessionUiHooks hooks = Net_UiHooks();
  hooks.packLocalSlot = [](uint8_t* m) { ::Setup_PackLocalSlot(m); };
  hooks.applySlotMessage = [](int slot, const uint8_t* m) {
    if (!::Setup_ApplySlotMessage(m, 48, slot)) ++g_Net.refusedMessages;
  };
  hooks.packLobbyMessage = [](uint8_t* m) { ::Setup_PackMessage(m); };
  hooks.applyLobbyMessage = [](const uint8_t* m) {
    if (!::Setup_ApplyMessage(m, 196, 0)) ++g_Net.refusedMessages;
  };
  Net_SetUiHooks(hooks);
}

void Session_PauseChanged(int state) {
  if (g_Sim.matchRunning == 0 || g_Game.menuFlag != 0) return;
  if (state) {
    Input_ForgetAnyInput();
    Screen_SetType(kScreenHelp);
  } else {
    Screen_SetType(kScreenCastleView);
  }
}

void Session_InstallPauseHook() {
  SessionUiHooks hooks = Net_UiHooks();
  hooks.pauseChanged = Session_PauseChanged;
  Net_SetUiHooks(hooks);
}

}  // namespace session
