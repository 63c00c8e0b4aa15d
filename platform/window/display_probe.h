// Whether there is a display to show windows on, asked before a program opens its first one.
#pragma once

// True when SDL video starts with a driver that shows windows, or when SDL_VIDEODRIVER names a
// headless driver (offscreen, dummy) on purpose. SDL falls back to its offscreen driver when it
// finds no display, which counts as none here. The probes' own complaints (Wayland, X11) are
// kept off standard error: the caller says what is missing in its own words.
bool win_HasDisplay();
