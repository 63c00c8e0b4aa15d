// The menu frame: the one drawing routine of the front end, run once per frame of the menu
// phase. It picks exactly one screen in a fixed order, draws it, lays the fade overlay and
// presents the frame. Also the main menu's art, and the loading screen shown before a level.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace fe {

constexpr int kSymbolCount = 49;
constexpr uint8_t kUnknown = 255;
// Loaded-page markers of the sub-screen pages.
constexpr uint8_t kPageMedals = 100;
constexpr uint8_t kPageHighScores = 101;
constexpr uint8_t kPageRecords = 102;
constexpr uint8_t kPageScenarioSelect = 103;
constexpr uint8_t kPageCredits = 104;
// Slot 9 holds no coat (the current profile has none).
constexpr uint8_t kPageNoCoat = 200;

struct MenuArtState {
  uint8_t wantedSymbol = 0;
  uint8_t loadedSymbol = kUnknown;
  uint8_t loadedPage = kUnknown;
};
extern MenuArtState g_MenuArt;

// The flags of the interface art at the current texture depth.
uint32_t ArtFlagsByDepth();
// "images/MenuItems/<depth>Bit/<name>" at the current texture depth.
void DepthArtName(char* out, int size, const char* name);

const char* PopupSymbolName(int symbol);
const char* LoadingScreenshotName(int index);
// Coat index 0-15 of a profile, or -1 when the profile has none or is not one of 0-9.
int ProfileCoat(int profile);
// The symbol picture of a popup entry (a profile entry shows its profile's coat); 0 for none.
int SymbolForEntry(int entry);

int MainMenu_LoadArt();
int MainMenu_FreeArt();
int MainMenu_Draw(int fade);
// The frame's draw steps of the set-up screens and the new-player page (the front end's rows
// of the screen table, which the frame runs while their screen is current).
void MenuFrame_DrawHotseatSetup();
void MenuFrame_DrawNewPlayer();
void MenuFrame_DrawScenarioSetup();
int LoadingScreen_Show();

// Pieces of the frame, for the screens that draw outside it.
void Frame_Begin();
void Frame_Fade(int fade);
void Frame_Present();

}  // namespace fe
