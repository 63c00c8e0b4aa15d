// What the interface asks of its neighbours: the world presentation's camera and 2D reset, the
// front-end's set-up screens and options, the sound system's volumes and the network session's
// client start and leave messages. Each neighbour installs its own part; without it the
// defaults do the least the interface relies on, and tests install recording fakes.
#pragma once

#include <cstdint>

#include "game/sim/seam.h"
#include "renderer/include/prs_types.h"

// The castle view's orbit camera, as the camera keys move it (radians and world units).
struct HudCameraOrbit {
  float pitch = 0.6f;
  float yaw = 0.0f;
  float distance = 140.0f;
  float previousPitch = 0.6f;
  float previousYaw = 0.0f;
  float previousDistance = 140.0f;
};
// The orbit the keys move while no world presentation keeps one.
HudCameraOrbit* Ui_FallbackOrbit();

// A plain red-to-green gradient, while no shared gradients are loaded.
uint32_t Ui_DefaultHealthColour(int ramp, int index);

// The default 2D reset: white, z-buffer mode 1 without writes, blend mode 1, the back buffer,
// text mode 1.
void Ui_DefaultReset2D();

// clang-format off
#define ZW_UI_WORLD_NEIGHBOURS(X, ZW_C) \
  /* World presentation: the castle view's orbit camera takes pitch, distance, the two further orbit values and both yaws (radians). */ \
  X(ZW_C, void, Camera_BeginMove, (), (), ) \
  X(ZW_C, void, Camera_SetCastleOrbit, (float pitch, float distance, float orbitA, float orbitB, float yaw), (pitch, distance, orbitA, orbitB, yaw), ) \
  X(ZW_C, void, Render_Reset2D, (), (), Ui_DefaultReset2D()) \
  /* The castle view's orbit (pitch, yaw, distance and their previous values) that the camera keys move. */ \
  X(ZW_C, HudCameraOrbit*, Camera_Orbit, (), (), Ui_FallbackOrbit()) \
  /* The game camera as it stands: position (renderer units) and angles about x, y, z (radians); 0 when there is none. */ \
  X(ZW_C, int, Camera_GameView, (float* position, float* angles), (position, angles), 0) \
  /* A new target for the game camera: position, pitch and yaw (no roll). */ \
  X(ZW_C, void, Camera_SetGameTarget, (float x, float y, float z, float pitch, float yaw), (x, y, z, pitch, yaw), ) \
  /* The compass needle: its turn about the view axis (radians), and the 3D needle drawn at depth s. */ \
  X(ZW_C, float, Compass_NeedleAngle, (), (), 0.0f) \
  X(ZW_C, void, Compass_DrawNeedle, (float s), (s), ) \
  /* The level's head-up display sheet of an interface texture slot 0-7; null without a level. */ \
  X(ZW_C, TextureHandle, Level_HudArt, (int slot), (slot), nullptr) \
  /* The level's HUD fonts (0 text, 1 large, 2 small, 3 numbers) and countdown dial; null without a level. */ \
  X(ZW_C, FontHandle, Level_HudFont, (int font), (font), nullptr) \
  X(ZW_C, TextureHandle, Level_CountdownDial, (), (), nullptr) \
  /* A health colour: entry 0-255 of ramp 0 (pieces) or 1 (weapons) of the shared gradients. */ \
  X(ZW_C, uint32_t, Ui_HealthColour, (int ramp, int index), (ramp, index), Ui_DefaultHealthColour(ramp, index))

#define ZW_UI_FRONTEND_NEIGHBOURS(X, ZW_C) \
  /* Front-end screens (their build, leave and draw steps are the front end's rows of the screen table); SetupScreen_IsOpen: 0 lobby, 1 scenario set-up, 2 hotseat set-up, 3 LAN browser. */ \
  X(ZW_C, void, LanBrowser_Free, (), (), ) \
  X(ZW_C, void, OptionsPopup_Apply, (), (), ) \
  X(ZW_C, void, OptionsPopup_BuildRows, (), (), ) \
  X(ZW_C, int, Setup_IsActive, (), (), 0) \
  X(ZW_C, int, SetupScreen_IsOpen, (int which), (which), 0) \
  X(ZW_C, void, ScenarioSetup_Free, (), (), ) \
  X(ZW_C, void, HotseatSetup_Free, (), (), ) \
  /* The lobby messages: a client's own slot (48 bytes, to the host) and the host's lobby info (196 bytes); the readers return 1 when they applied the message. */ \
  X(ZW_C, void, Setup_PackLocalSlot, (uint8_t* message), (message), ) \
  X(ZW_C, int, Setup_ApplySlotMessage, (const uint8_t* message, int length, int slot), (message, length, slot), 0) \
  X(ZW_C, void, Setup_PackMessage, (uint8_t* message), (message), ) \
  X(ZW_C, int, Setup_ApplyMessage, (const uint8_t* message, int length, int slot), (message, length, slot), 0)

#define ZW_UI_SOUND_NEIGHBOURS(X, ZW_C) \
  X(ZW_C, void, Sound_ApplyVolumes, (), (), ) \
  /* Speech: the talking head's frame, and the running line's remaining seconds (negative when none runs). */ \
  X(ZW_C, void, Speech_UpdateHeadClip, (), (), ) \
  X(ZW_C, float, Speech_RemainingTime, (), (), -1.0f)

#define ZW_UI_SESSION_NEIGHBOURS(X, ZW_C) \
  /* Network session: the client start's result (1 started); this machine's address word (-1 unknown). */ \
  X(ZW_C, int, Net_StartClient, (), (), 0) \
  X(ZW_C, void, Net_ResetLobbySlots, (), (), ) \
  X(ZW_C, void, Net_SendQuit, (), (), ) \
  X(ZW_C, void, Net_EndSession2, (), (), ) \
  X(ZW_C, int32_t, Net_OwnAddressWord, (), (), -1) \
  /* Network matches: the pause state and a typed chat line go to every peer. */ \
  X(ZW_C, void, Net_AnnouncePause, (int paused), (paused), ) \
  X(ZW_C, void, Net_SendChatLine, (const char* text), (text), )

#define ZW_UI_NEIGHBOURS(X, ZW_C) \
  ZW_UI_WORLD_NEIGHBOURS(X, ZW_C) \
  ZW_UI_FRONTEND_NEIGHBOURS(X, ZW_C) \
  ZW_UI_SOUND_NEIGHBOURS(X, ZW_C) \
  ZW_UI_SESSION_NEIGHBOURS(X, ZW_C)
// clang-format on

// One seam per neighbour, so that each installs its own part without replacing the others'.
class UiWorldNeighbours {
 public:
  virtual ~UiWorldNeighbours() = default;
  ZW_UI_WORLD_NEIGHBOURS(ZW_SEAM_METHOD, _)
};
class UiFrontendNeighbours {
 public:
  virtual ~UiFrontendNeighbours() = default;
  ZW_UI_FRONTEND_NEIGHBOURS(ZW_SEAM_METHOD, _)
};
class UiSoundNeighbours {
 public:
  virtual ~UiSoundNeighbours() = default;
  ZW_UI_SOUND_NEIGHBOURS(ZW_SEAM_METHOD, _)
};
class UiSessionNeighbours {
 public:
  virtual ~UiSessionNeighbours() = default;
  ZW_UI_SESSION_NEIGHBOURS(ZW_SEAM_METHOD, _)
};

// Makes the given part those in force (not owned; null restores its defaults).
ZW_SEAM_INSTALLER(UiWorldNeighbours, ZW_UI_WORLD_NEIGHBOURS, UiWorldNeighbours_Install)
ZW_SEAM_INSTALLER(UiFrontendNeighbours, ZW_UI_FRONTEND_NEIGHBOURS, UiFrontendNeighbours_Install)
ZW_SEAM_INSTALLER(UiSoundNeighbours, ZW_UI_SOUND_NEIGHBOURS, UiSoundNeighbours_Install)
ZW_SEAM_INSTALLER(UiSessionNeighbours, ZW_UI_SESSION_NEIGHBOURS, UiSessionNeighbours_Install)

// All four at once, for tests that stand in for every neighbour with one object.
class UiNeighbours : public UiWorldNeighbours,
                     public UiFrontendNeighbours,
                     public UiSoundNeighbours,
                     public UiSessionNeighbours {};
void UiNeighbours_Install(UiNeighbours* neighbours);

ZW_UI_NEIGHBOURS(ZW_SEAM_CALL, _)
