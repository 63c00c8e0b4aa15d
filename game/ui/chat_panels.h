// The two chat displays of a network match: the input panel while a line is typed, and the
// ticker of recent chat and info lines, the newest lowest.
#pragma once

namespace ui {

void Hud_DrawChatInputPanel();
void Hud_DrawChatTicker();

}  // namespace ui
