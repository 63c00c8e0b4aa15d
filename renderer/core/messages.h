// The renderer's messages to the user: the fixed message table, DirectDraw result reports
// ("%s returned  %s") and the message box they all go through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace prs {

inline constexpr int kMessageCount = 33;

// Entry index of the message table; below 0 gives entry 0, above 32 entry 32.
const char* Msg_Text(int index);
// prs_MessageBox(Msg_Text(index)).
int Msg_Show(int index);
// Formats message index (with one %s or %d argument) and shows it.
int Msg_ShowFormatted(int index, const char* text);
int Msg_ShowFormattedInt(int index, int value);
int Msg_ShowFormattedTextInt(int index, const char* text, int value);
// "%s returned  %s" of a DirectDraw result code; what may be null.
std::string Msg_FormatDDError(uint32_t code, const char* what);
int Msg_ReportDDError(uint32_t code, const char* what);
// The description of a result code in the DirectDraw table, or null.
const char* Msg_DDErrorText(uint32_t code);

// Shows a message box (text, caption, type) and returns its result. The renderer calls only
// this; the window layer, or a test, puts its own function in.
using MessageBoxFunction = std::function<int(const char* text, const char* caption, int type)>;
// Replaces the box function; an empty function restores the default, the window layer's box
// (standard error when headless).
void Msg_SetBoxFunction(MessageBoxFunction function);
// Runs the box function (used by prs_MessageBox and by the screen around a box).
int Msg_RunBox(const char* text, const char* caption, int type);

// The screen shows boxes itself while it is current (it restores the desktop around them).
// Set by the screen layer; null: the box is shown directly.
using ScreenMessageFunction = int (*)(const char* text, const char* caption, int type);
void Msg_SetScreenMessageFunction(ScreenMessageFunction function);

inline constexpr int kMbIconError = 0x10;

}  // namespace prs
