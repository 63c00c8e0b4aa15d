/*
 * Draws the front end one frame at a time and reloads pictures only when they change. g_MenuArt
 * records what the shared art slots hold: a page or coat marker and a symbol number. Setting
 * either to kUnknown forces a reload the next time it is needed. MainMenu_LoadArt comes before the
 * first MainMenu_Draw and MainMenu_FreeArt after the last. LoadingScreen_Show works outside that
 * cycle: it puts its own art into some of the same slots and frees them, so the menu art must be
 * loaded again afterwards.
 */
#include "game/frontend/menu_frame.h"

#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/settings_file.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/frontend/credits_page.h"
#include "game/frontend/high_score_page.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/level_records_page.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/medals_page.h"
#include "game/frontend/new_player.h"
#include "game/frontend/options_popup.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/scenario_setup_draw.h"
#include "game/frontend/setup_record.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/screen_table.h"
#include "game/widgets/widget_list.h"
#include "platform/window/clock.h"
#include "renderer/include/prismara.h"

namespace fe {

MenuArtState g_MenuArt;

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

// PopupBranch recognises the pressed back button by this number.
constexpr int kBackButtonId = 3000;
constexpr int kPhraseLoadingHint = 635;
constexpr int kScreenshotCount = 31;

// Symbol names as the archive stores them (Windows-1252 umlauts are asked for in UTF-8, as the
// container holds them).
const char* const kSymbolNames[kSymbolCount] = {
    "JA",           "NEIN",      "NEUERSPIELER", "TUTORIALS",    "SZENARIOS",    "KAMPAGNE",
    "MULTIPLAYER",  "EXTRAS",    "OPTIONEN",     "WALD",         "W\xc3\x9cSTE", "EIS",
    "VULKAN",       "HOTSEAT",   "NETZWERKNEU",  "NETZWERKDAZU", "INTERNET",     "AUFLOESUNG",
    "TEXTURDETAIL", "FARBTIEFE", "SOUND",        "IP",           "MEDAILLEN",    "REKORDE",
    "BESTZEITEN",   "MOVIES",    "CREDITS",      "KAMPF",        "BAUEN",        "ZAUBER",
    "LOESCHEN",     "ZURUECK",   "BEENDEN",      "WAPPEN5",      "WAPPEN1",      "WAPPEN2",
    "WAPPEN3",      "WAPPEN4",   "WAPPEN13",     "WAPPEN6",      "WAPPEN7",      "WAPPEN8",
    "WAPPEN9",      "WAPPEN10",  "WAPPEN11",     "WAPPEN12",     "WAPPEN0",      "WAPPEN14",
    "WAPPEN15"};

// The order matters, as the position is the map number 0-27. Positions 28-30 serve the levels of
// chapter 6.
const char* const kLoadingScreenshots[kScreenshotCount] = {
    "ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01", "wi07", "wi08", "wi09", "wi10",
    "wi11", "wi12", "a02",  "s13",  "s14",  "s15",  "s16", "s17",  "s18",  "a03",  "v19",
    "v20",  "v21",  "v22",  "v23",  "v24",  "a04",  "t01", "t02",  "t03"};

// The loading screen shows its glow and the level's screenshot over the dragons' slots.
constexpr int kLoadingGlowSlot = widgets::kMenuDragonLeft;
constexpr int kLoadingShotSlot = widgets::kMenuDragonRight;

void FreeSlot(int slot) { widgets::Art_FreeSlot(slot); }

void LoadSlot(int slot, const char* name, uint32_t flags) {
  widgets::Art_LoadSlot(slot, name, flags);
}

// Folder and flags both follow the texture depth setting, so they match.
void LoadDepthArt(int slot, const char* name) {
  char path[160];
  DepthArtName(path, sizeof path, name);
  LoadSlot(slot, path, ArtFlagsByDepth());
}

void LoadCoat(int coat) {
  char path[64];
  // The files count from 1: coat 0 loads Wappen01.tga and coat 15 Wappen16.tga.
  std::snprintf(path, sizeof path, "images/Wappen/Wappen%.2d.tga", coat + 1);
  LoadSlot(widgets::kMenuCoat, path, 0x1000003u);
}

// The flag disables when true. Otherwise only a disabled widget is set back to normal, so any
// other state it is in, such as captured, survives the call. A null widget is ignored.
void EnableIf(UiWidget* w, bool disabled) {
  if (!w) return;
  if (disabled) {
    w->state = kWidgetDisabled;
  } else if (w->state == kWidgetDisabled) {
    w->state = kWidgetNormal;
  }
}

// Draws the popup menu. Here loadedPage holds the coat number 0-15, which cannot be mistaken for
// the page markers from 100 up, so coming back from a sub-screen page reloads the coat.
void PopupBranch() {
  const int coat = ProfileCoat(g_Profile.currentProfile);
  if (coat < 0) {
    // The marker makes sure the slot is freed once and not on every frame.
    if (g_MenuArt.loadedPage != kPageNoCoat) {
      FreeSlot(widgets::kMenuCoat);
      g_MenuArt.loadedPage = kPageNoCoat;
    }
  } else if (g_MenuArt.loadedPage != coat) {
    g_MenuArt.loadedPage = static_cast<uint8_t>(coat);
    LoadCoat(coat);
  }
  int wanted = SymbolForEntry(widgets::Ui_PopupCurrentEntry());
  const UiWidget* captured = g_WidgetList.current;
  // While the back button is held, the picture announces what it does: symbol 32, BEENDEN, when
  // menu 0 is open, and symbol 31, ZURUECK, in the others.
  if (captured && (captured->state & kWidgetCaptured) && captured->id == kBackButtonId) {
    wanted = widgets::Ui_PopupOpenMenu() == 0 ? 32 : 31;
  }
  g_MenuArt.wantedSymbol = static_cast<uint8_t>(wanted);
  // Loading a picture file each frame would be costly, so it happens only when the wanted symbol
  // differs from the loaded one.
  if (g_MenuArt.wantedSymbol != g_MenuArt.loadedSymbol) {
    char path[96];
    std::snprintf(path, sizeof path, "images/MenuItems/symbole/%s.tga", kSymbolNames[wanted]);
    LoadSlot(widgets::kMenuSymbol, path, ArtFlagsByDepth());
    g_MenuArt.loadedSymbol = g_MenuArt.wantedSymbol;
  }
  // The rows are brought up to date before the popup is drawn, and the values go on top of it
  // afterwards.
  OptionsPopup_UpdateRows();
  widgets::Ui_PopupDraw();
  OptionsPopup_DrawValues();
}

// A sub-screen page: its art is loaded when the page marker changed.
void Page(uint8_t marker, void (*load)(), void (*draw)()) {
  // The load step also builds the page's widgets, so it has to run once before the first draw and
  // not again while the page stays open.
  if (g_MenuArt.loadedPage != marker) {
    load();
    g_MenuArt.loadedPage = marker;
  }
  draw();
}

}  // namespace

// Only a depth of exactly 32 counts as 32 bit; every other value takes the 16-bit flags, as
// DepthArtName does with its folder.
uint32_t ArtFlagsByDepth() { return g_Settings.textureDepth == 32 ? 0x1010003u : 0x1000003u; }

void DepthArtName(char* out, int size, const char* name) {
  std::snprintf(out, static_cast<size_t>(size), "images/MenuItems/%dBit/%s",
                g_Settings.textureDepth == 32 ? 32 : 16, name);
}

const char* PopupSymbolName(int symbol) {
  // An index outside the table gives the first name, so the result is never null.
  return kSymbolNames[symbol >= 0 && symbol < kSymbolCount ? symbol : 0];
}

const char* LoadingScreenshotName(int index) {
  return kLoadingScreenshots[index >= 0 && index < kScreenshotCount ? index : 0];
}

int SymbolForEntry(int entry) {
  int symbol = widgets::Ui_PopupEntrySymbol(entry);
  // Symbol 33 stands for the coat of the entry's profile. Coats follow from there in the name
  // table: coat 4 gives 37, and coat 15 gives 48, the last entry. A profile without a coat gives
  // 0.
  if (symbol == 33) {
    const int coat = ProfileCoat(widgets::Ui_PopupEntryParameter(entry));
    symbol = coat < 0 ? 0 : 33 + coat;
  }
  return symbol < kSymbolCount ? symbol : 0;
}

int ProfileCoat(int profile) {
  if (profile < 0 || profile >= kProfileCount) return -1;
  const uint8_t coat = g_Profile.coats[profile];
  // A stored number of kCoatCount or more means that no coat was chosen.
  return coat < kCoatCount ? coat : -1;
}

int MainMenu_LoadArt() {
  LoadSlot(widgets::kMenuBackground, "images/MenuItems/mainmenu_bck.jpg", 0x10);
  LoadDepthArt(widgets::kMenuButtons1, "mainbuttons01.tga");
  LoadDepthArt(widgets::kMenuMap, "0640Karte.tga");
  LoadDepthArt(widgets::kMenuDragonLeft, "maindrachen_links.tga");
  LoadDepthArt(widgets::kMenuDragonRight, "maindrachen_rechts.tga");
  LoadDepthArt(widgets::kMenuButtons2, "mainbuttons02.tga");
  LoadDepthArt(widgets::kMenuButtons3, "mainbuttons03.tga");
  LoadDepthArt(widgets::kMenuStoneFrame, "optionen_steinblende.tga");
  LoadSlot(widgets::kMenuSymbol, "images/MenuItems/symbole/credits.tga", ArtFlagsByDepth());
  // The fonts are released before they are loaded again, so the call can also replace a set that
  // is still loaded.
  widgets::MenuFont_Free(widgets::MenuFont::kMedium);
  widgets::MenuFont_Free(widgets::MenuFont::kLarge);
  widgets::MenuFont_Free(widgets::MenuFont::kSmall);
  widgets::MenuFont_Load(widgets::MenuFont::kMedium, "images/Fonts/1024Font_12.tga", true, 1);
  widgets::MenuFont_Load(widgets::MenuFont::kLarge, "images/Fonts/1024Font_14.tga", true, 1);
  widgets::MenuFont_Load(widgets::MenuFont::kSmall, "images/Fonts/Font640.tga", false, 1);
  // The slots were just refilled, so the old markers no longer describe them. The credits symbol
  // loaded above is replaced by the first popup frame.
  g_MenuArt.loadedPage = kUnknown;
  g_MenuArt.loadedSymbol = kUnknown;
  return 0;
}

int MainMenu_FreeArt() {
  Music_Close();
  // A match started from the scenario page, or the program's end, leaves it built.
  ScenarioSelect_FreeIfBuilt();
  for (int slot = 0; slot <= 10; ++slot) FreeSlot(slot);
  widgets::MenuFont_Free(widgets::MenuFont::kMedium);
  widgets::MenuFont_Free(widgets::MenuFont::kLarge);
  widgets::MenuFont_Free(widgets::MenuFont::kSmall);
  return 0;
}

// Sets up the whole display and the depth state for flat drawing, so it has to come before the
// screen's own draw step.
void Frame_Begin() {
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, 1.0f, 3500.0f);
  Render_Reset2D();
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons1]);
  prs_DrawBitmapRect(0, 0, 0, 0, 1, 1);
  prs_SetZWrite(1);
  prs_SetConstantZVal(2.0f);
}

// 255 is fully visible and 0 is black: a fade of 200 lays black with alpha 55 over the picture.
// Values below 0 count as black, and values above 255 leave the picture clear.
void Frame_Fade(int fade) {
  if (fade == 255) return;
  const int alpha = fade < 0 ? 255 : fade > 255 ? 0 : 255 - fade;
  prs_SetConstantColor(static_cast<uint32_t>(alpha) << 24);
  prs_FillSolidRect(0, 0, 800, 600);
}

// Ends the frame; whatever is drawn after it belongs to the next one.
void Frame_Present() {
  prs_Wait();
  prs_SwapBuffer(8);
  win_Sleep(0);
}

void MenuFrame_DrawHotseatSetup() {
  // Two players may not share a profile. The button is updated before the draw, so it shows its
  // state in the same frame.
  EnableIf(g_Setup.startOrReadyButton, g_HotseatChosenProfiles[0] == g_HotseatChosenProfiles[1]);
  HotseatSetup_Draw();
}

void MenuFrame_DrawNewPlayer() {
  NewPlayer_Draw();
  // Clearing the marker on each frame makes the popup or page that follows load its own art again.
  g_MenuArt.loadedPage = kUnknown;
}

void MenuFrame_DrawScenarioSetup() {
  ScenarioSetup_UpdateStartButton();
  ScenarioSetup_Draw();
}

int MainMenu_Draw(int fade) {
  Frame_Begin();
  // Any screen but the popup menu may use the symbol's slot for itself, so the symbol is loaded
  // again on return.
  if (Screen_CurrentType() != kScreenMainMenu || widgets::Ui_MainMenuPage() != 0) {
    g_MenuArt.loadedSymbol = kUnknown;
  }
  const int sub = widgets::Ui_MainMenuPage();
  const widgets::ScreenRow* row = widgets::Screen_Row(Screen_CurrentType());
  // A screen type without a row, or a row without a draw step, falls through to the sub-screen
  // pages and the popup.
  void (*const ownDraw)() = row != nullptr ? row->draw : nullptr;
  // An open lobby normally hides the current screen's own draw step; a row with this flag is drawn
  // instead of the lobby. The LAN browser comes before both.
  const bool drawnOverLobby = row != nullptr && row->drawnOverLobby;
  if (g_LanBrowserOpen) {
    LanBrowser_Draw();
  } else if (g_LobbyOpen && !(ownDraw != nullptr && drawnOverLobby)) {
    Lobby_FrameStep();
  } else if (ownDraw != nullptr) {
    ownDraw();
  } else if (sub == 1) {
    Page(kPageMedals, MedalsPage_Build, MedalsPage_Draw);
  } else if (sub == 4) {
    Page(kPageCredits, CreditsPage_Build, CreditsPage_Draw);
  } else if (sub == 2) {
    Page(kPageHighScores, HighScorePage_Build, HighScorePage_Draw);
  } else if (sub == 3) {
    Page(kPageRecords, LevelRecordsPage_Build, LevelRecordsPage_Draw);
  } else if (sub == 5) {
    Page(kPageScenarioSelect, ScenarioSelect_Build, ScenarioSelect_Draw);
  } else {
    PopupBranch();
  }
  // The order counts: the hook runs over the finished screen, the fade then darkens everything,
  // and only after that is the frame presented.
  widgets::Ui_FrameHook();
  Frame_Fade(fade);
  Frame_Present();
  return 0;
}

// Loads its art, shows the picture and frees the art before it returns. The picture stays on the
// display while the caller loads the level.
int LoadingScreen_Show() {
  const int w = g_Display.width;
  const int h = g_Display.height;
  // Chapter 6 takes its pictures from the end of the list: level 1 gives 28, which is t01. Other
  // chapters use the map number.
  int shot = g_Sim.chapter == 6 ? g_Sim.level + 27 : Level_Current().map;
  // A number outside the list shows the first screenshot.
  if (shot < 0 || shot >= kScreenshotCount) shot = 0;
  widgets::MenuFont_Free(widgets::MenuFont::kLarge);
  widgets::MenuFont_Free(widgets::MenuFont::kSmall);
  widgets::MenuFont_Load(widgets::MenuFont::kLarge, "images/Fonts/1024Font_14_outline.tga", true,
                         0);
  widgets::MenuFont_Load(widgets::MenuFont::kSmall, "images/Fonts/Font640.tga", false, 1);
  LoadSlot(widgets::kMenuBackground, "images/MenuItems/mainmenu_bck.jpg", 0x10);
  LoadDepthArt(widgets::kMenuButtons1, "mainbuttons01.tga");
  LoadDepthArt(kLoadingGlowSlot, "loading_glow.tga");
  char path[96];
  std::snprintf(path, sizeof path, "images/MenuItems/levelscreenshots/%s.jpg",
                kLoadingScreenshots[shot]);
  LoadSlot(kLoadingShotSlot, path, 0x10);
  prs_SetScreenDimensions(0, 0, w, h, 1.0f, 3500.0f);
  // Drawn and swapped twice, so that with two buffers both hold the same picture.
  for (int frame = 0; frame < 2; ++frame) {
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuBackground]);
    // The background is stretched five times with edges shifted by a pixel; the last pass covers
    // the full display.
    prs_StretchBitmapRect(1, 1, 1, 1, 799, 599, w - 1, h - 1);
    prs_StretchBitmapRect(1, 1, 1, 1, 799, 599, w, h);
    prs_StretchBitmapRect(1, 1, 0, 0, 799, 599, w - 1, h - 1);
    prs_StretchBitmapRect(0, 0, 1, 1, 800, 600, w - 1, h - 1);
    prs_StretchBitmapRect(0, 0, 0, 0, 800, 600, w, h);
    // The panel reaches 11 pixels beyond the screenshot at the sides and 12 above and below. At
    // 1024 by 768 it starts at 101, 72 and the screenshot at 112, 84.
    widgets::Panel_DrawBackground((w - 800) / 2 - 11, (h - 600) / 2 - 12, 822, 624);
    prs_SetRenderSource(widgets::g_InterfaceTextures[kLoadingShotSlot]);
    prs_DrawBitmapRect(0, 0, (w - 800) / 2, (h - 600) / 2, 800, 600);
    prs_SetFont(widgets::g_MenuFonts.small);
    prs_SetConstantColor(0x80F5F5FFu);
    prs_SetTextMode(2);
    prs_DrawText(w - 8, h - 24, Phrase_Get(kPhraseLoadingHint));
    prs_SetConstantColor(0xFFFFFFFFu);
    prs_SetRenderSource(widgets::g_InterfaceTextures[kLoadingGlowSlot]);
    prs_DrawBitmapRect(0, 0, (w - 295) / 2, (h - 132) / 2, 295, 132);
    prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons1]);
    prs_DrawBitmapRect(4, 152, (w - 241) / 2, (h - 66) / 2, 241, 66);
    prs_SetFont(widgets::g_MenuFonts.large);
    prs_SetConstantColor(0xFFF5F5FFu);
    prs_SetTextMode(3);
    // The text is in Windows-1252, where E4 is the a umlaut. The literal is split because the d
    // that follows would otherwise be read as another hex digit of the escape.
    prs_DrawText(w / 2, h / 2 - 10,
                 "L\xe4"
                 "dt...");
    prs_Wait();
    prs_SwapBuffer(8);
  }
  // This includes the two dragon slots borrowed above, so the main menu cannot be drawn again
  // before MainMenu_LoadArt has run.
  for (int slot = 0; slot <= 4; ++slot) FreeSlot(slot);
  widgets::MenuFont_Free(widgets::MenuFont::kLarge);
  widgets::MenuFont_Free(widgets::MenuFont::kSmall);
  return 0;
}

}  // namespace fe
