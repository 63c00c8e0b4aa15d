/*
 * Translates SDL keys to virtual-key codes and keeps tables of which codes are down or toggled.
 * The translation touches no state. The tables change only through the two setters and the reset,
 * so win_GetKeyState reports what those calls recorded, not what the hardware does now. Codes
 * outside 0 to 255 are ignored on writing and read as up.
 */
#include "platform/window/keyboard.h"

#include <SDL.h>

namespace {

uint8_t g_Down[256];
uint8_t g_Toggled[256];
bool g_AltGr = false;

// The keys that are not letters, by their position (the German layout's codes).
int FromScancode(SDL_Scancode sc) {
  // SDL numbers the digit row 1 to 9 and then 0, while in ASCII 0 comes first, so 0 needs a line
  // of its own.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  // The keypad runs from 1 to 9 as well: keypad 7 gives 0x60 + 1 + 6 = 0x67.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_KP_COMMA: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    // Left and right modifiers share one code, so the result does not tell which side was pressed.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    // German layout, by position.
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_1;  // U umlaut
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_SLASH: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_2;         // hash
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_3;         // O umlaut
    case SDL_SCANCODE_MINUS: return VK_OEM_4;             // sharp s
    case SDL_SCANCODE_GRAVE: return VK_OEM_5;             // circumflex
    case SDL_SCANCODE_EQUALS: return VK_OEM_6;            // acute accent
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;        // A umlaut
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;  // angle brackets
    default: return 0;
  }
}

}  // namespace

int win_VirtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  // Letters follow the layout (Y and Z swap on a German keyboard); the rest their position.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
  return FromScancode(static_cast<SDL_Scancode>(sdlScancode));
}

uint16_t win_GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  // Caps Lock held after its first press reads 0x8001; once released it reads 0x0001.
  uint16_t s = g_Down[vk] ? 0x8000 : 0;
  if (g_Toggled[vk]) s |= 1;
  return s;
}

bool win_IsAltGrDown() { return g_AltGr; }

void win_ResetKeyboardState() {
  // Saved before the loop wipes the tables and put back after it. Caps Lock is not saved, so it
  // ends untoggled.
  const uint8_t num = g_Toggled[VK_NUMLOCK];
  const uint8_t scroll = g_Toggled[VK_SCROLL];
  for (int i = 0; i < 256; ++i) {
    g_Down[i] = 0;
    g_Toggled[i] = 0;
  }
  g_Toggled[VK_NUMLOCK] = num;
  g_Toggled[VK_SCROLL] = scroll;
  g_AltGr = false;
}

void win_SetKeyDown(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  // A toggle flips only on the change from up to down, so repeated down reports of a held key do
  // not flip it again.
  if (down && !g_Down[vk] && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) {
    g_Toggled[vk] ^= 1;
  }
  g_Down[vk] = down ? 1 : 0;
}

void win_SetAltGrDown(bool down) {
  // AltGr stands for Alt and Ctrl together, so both entries follow it, while g_AltGr lets a caller
  // tell it from a real Ctrl+Alt.
  g_AltGr = down;
  g_Down[VK_MENU] = down ? 1 : 0;
  g_Down[VK_CONTROL] = down ? 1 : 0;
}
