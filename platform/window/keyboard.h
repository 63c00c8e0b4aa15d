// Keys as virtual-key codes: the translation from SDL key codes (letters by their meaning,
// the other keys by their position on a German keyboard), and the key state the layer keeps
// from the messages it produced.
#pragma once

#include <cstdint>

constexpr int VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
              VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
              VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D,
              VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
              VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F10 = 0x79,
              VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
              VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
              VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
              VK_OEM_102 = 0xE2;

// The virtual-key code for an SDL key code and scan code; 0 for a key the game does not know.
int win_VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

// Key state by virtual-key code: bit 0x8000 down, bit 1 toggled (Caps, Num, Scroll Lock).
// VK_MENU is down while either Alt key is; AltGr also counts as Ctrl, as it does elsewhere.
uint16_t win_GetKeyState(int vk);
bool win_IsAltGrDown();
// Every key up and untoggled except Num Lock and Scroll Lock, which keep their toggles.
void win_ResetKeyboardState();
// For the layer and for tests: records a key going down or up.
void win_SetKeyDown(int vk, bool down);
void win_SetAltGrDown(bool down);
