// What the interface asks of its neighbours: the world presentation's camera and 2D reset, the
// front-end's set-up screens and options, the sound system's volumes and the network session's
// client start and leave messages. The interface declares these calls; each neighbour
// implements them when it lands. The defaults do the least the interface relies on, and tests
// install recording fakes.
#pragma once

#include <cstdint>

class UiNeighbours {
 public:
  virtual ~UiNeighbours() = default;

  // World presentation.
  virtual void Camera_BeginMove();
  // The castle view's orbit camera: pitch, distance, the two further orbit values and both yaw
  // values (radians).
  virtual void Camera_SetCastleOrbit(float pitch, float distance, float orbitA, float orbitB,
                                     float yaw);
  virtual void Render_Reset2D();

  // Front-end screens.
  virtual void HotseatSetup_Build();
  virtual void LanBrowser_Build();
  virtual void LanBrowser_Free();
  virtual void Lobby_Build();
  virtual void HostGame_Build();
  virtual void HostGame_Exit();
  virtual void MessageScreen_Build();
  virtual void NewPlayer_Build();
  virtual void ScenarioSetup_Build();
  virtual void OptionsPopup_Apply();
  virtual void OptionsPopup_BuildRows();
  virtual int Setup_IsActive();
  // Which set-up screen is built: 0 lobby, 1 scenario set-up, 2 hotseat set-up, 3 LAN browser.
  virtual int SetupScreen_IsOpen(int which);
  virtual void ScenarioSetup_Free();
  virtual void HotseatSetup_Free();

  // Sound.
  virtual void Sound_ApplyVolumes();

  // Network session.
  virtual int Net_StartClient();  // 1 started
  virtual void Net_ResetLobbySlots();
  virtual void Net_SendQuit();
  virtual void Net_EndSession2();
  virtual int32_t Net_OwnAddressWord();  // -1 unknown
};

// Makes the given neighbours those in force (not owned; null restores the defaults).
void UiNeighbours_Install(UiNeighbours* neighbours);

void Camera_BeginMove();
void Camera_SetCastleOrbit(float pitch, float distance, float orbitA, float orbitB, float yaw);
void Render_Reset2D();
void HotseatSetup_Build();
void LanBrowser_Build();
void LanBrowser_Free();
void Lobby_Build();
void HostGame_Build();
void HostGame_Exit();
void MessageScreen_Build();
void NewPlayer_Build();
void ScenarioSetup_Build();
void OptionsPopup_Apply();
void OptionsPopup_BuildRows();
int Setup_IsActive();
int SetupScreen_IsOpen(int which);
void ScenarioSetup_Free();
void HotseatSetup_Free();
void Sound_ApplyVolumes();
int Net_StartClient();
void Net_ResetLobbySlots();
void Net_SendQuit();
void Net_EndSession2();
int32_t Net_OwnAddressWord();
