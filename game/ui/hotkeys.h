// The keyboard side of a match: once per frame the key state is read through the key bindings
// and turned into screen switches, popups, orders, aiming changes, camera moves, the pause and
// the chat line of a network match.
#pragma once

#include <cstdint>

namespace ui {

constexpr int kChatLineLength = 63;
constexpr int32_t kRepeatStart = 250;  // ms held before a key repeats
constexpr int32_t kAimRepeatStep = 66;
constexpr int32_t kUnitRepeatStep = 250;

struct ChatLine {
  uint8_t open = 0;
  char text[kChatLineLength + 1] = {};
  int32_t length = 0;
};
extern ChatLine g_ChatLine;

struct HotkeyState {
  int32_t pauseKeyCode = -1;
  int32_t resumeRequest = 0;
  uint8_t weaponView = 0;
  uint8_t wasDown[256] = {};  // the keys down at the end of the last pass
};
extern HotkeyState g_Hotkeys;

void Hotkeys_Process();

// The aim after one key step: power 0-255 by 1 or 8; elevation 0-60 by 1 or 4; heading modulo
// 720 half degrees.
int Hotkeys_StepPower(int power, int direction, bool ctrl);
int Hotkeys_StepElevation(int elevation, int direction, bool ctrl);
int Hotkeys_StepHeading(int heading, int direction, bool ctrl);
// The castle view's distance limit of a map (0-27) for a player (0-3); 220 for anything else.
float Hotkeys_DistanceLimit(int map, int player);

}  // namespace ui
