// Until the neighbours land: no camera moves, no set-up screens, no network client; the 2D
// reset puts the renderer into the interface's drawing state.
#include "game/ui/interface_neighbours.h"

#include "renderer/include/prismara.h"

namespace {

UiNeighbours g_Default;
UiNeighbours* g_Current = &g_Default;

}  // namespace

void UiNeighbours::Camera_BeginMove() {}
void UiNeighbours::Camera_SetCastleOrbit(float, float, float, float, float) {}
void UiNeighbours::Render_Reset2D() {
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetZBufferMode(1);
  prs_SetZWrite(0);
  prs_SetTextMode(1);
}
void UiNeighbours::HotseatSetup_Build() {}
void UiNeighbours::LanBrowser_Build() {}
void UiNeighbours::LanBrowser_Free() {}
void UiNeighbours::Lobby_Build() {}
void UiNeighbours::HostGame_Build() {}
void UiNeighbours::HostGame_Exit() {}
void UiNeighbours::MessageScreen_Build() {}
void UiNeighbours::NewPlayer_Build() {}
void UiNeighbours::ScenarioSetup_Build() {}
void UiNeighbours::OptionsPopup_Apply() {}
void UiNeighbours::OptionsPopup_BuildRows() {}
int UiNeighbours::Setup_IsActive() { return 0; }
int UiNeighbours::SetupScreen_IsOpen(int) { return 0; }
void UiNeighbours::ScenarioSetup_Free() {}
void UiNeighbours::HotseatSetup_Free() {}
void UiNeighbours::Sound_ApplyVolumes() {}
int UiNeighbours::Net_StartClient() { return 0; }
void UiNeighbours::Net_ResetLobbySlots() {}
void UiNeighbours::Net_SendQuit() {}
void UiNeighbours::Net_EndSession2() {}
int32_t UiNeighbours::Net_OwnAddressWord() { return -1; }

void UiNeighbours_Install(UiNeighbours* neighbours) {
  g_Current = neighbours ? neighbours : &g_Default;
}

void Camera_BeginMove() { g_Current->Camera_BeginMove(); }
void Camera_SetCastleOrbit(float pitch, float distance, float orbitA, float orbitB, float yaw) {
  g_Current->Camera_SetCastleOrbit(pitch, distance, orbitA, orbitB, yaw);
}
void Render_Reset2D() { g_Current->Render_Reset2D(); }
void HotseatSetup_Build() { g_Current->HotseatSetup_Build(); }
void LanBrowser_Build() { g_Current->LanBrowser_Build(); }
void LanBrowser_Free() { g_Current->LanBrowser_Free(); }
void Lobby_Build() { g_Current->Lobby_Build(); }
void HostGame_Build() { g_Current->HostGame_Build(); }
void HostGame_Exit() { g_Current->HostGame_Exit(); }
void MessageScreen_Build() { g_Current->MessageScreen_Build(); }
void NewPlayer_Build() { g_Current->NewPlayer_Build(); }
void ScenarioSetup_Build() { g_Current->ScenarioSetup_Build(); }
void OptionsPopup_Apply() { g_Current->OptionsPopup_Apply(); }
void OptionsPopup_BuildRows() { g_Current->OptionsPopup_BuildRows(); }
int Setup_IsActive() { return g_Current->Setup_IsActive(); }
int SetupScreen_IsOpen(int which) { return g_Current->SetupScreen_IsOpen(which); }
void ScenarioSetup_Free() { g_Current->ScenarioSetup_Free(); }
void HotseatSetup_Free() { g_Current->HotseatSetup_Free(); }
void Sound_ApplyVolumes() { g_Current->Sound_ApplyVolumes(); }
int Net_StartClient() { return g_Current->Net_StartClient(); }
void Net_ResetLobbySlots() { g_Current->Net_ResetLobbySlots(); }
void Net_SendQuit() { g_Current->Net_SendQuit(); }
void Net_EndSession2() { g_Current->Net_EndSession2(); }
int32_t Net_OwnAddressWord() { return g_Current->Net_OwnAddressWord(); }
