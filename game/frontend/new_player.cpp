/*
 * Runs the page that makes a new player profile and holds small callbacks used by other menu
 * pages. NewPlayer_Build resets g_NewPlayer and creates the buttons; NewPlayer_Draw then paints
 * the page, takes the typed characters and sets the confirm button's state from the name. Enter
 * and the confirm button both end in CreateProfile, which stores the profile, returns to the popup
 * and saves. Build has to run before Draw, since it sets the button pointer and the coat state
 * that Draw relies on.
 */
#include "game/frontend/new_player.h"

#include <cstdio>
#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/file_notices.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/frontend/menu_frame.h"
#include "game/sim/match_request.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_neighbours.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

NewPlayerState g_NewPlayer;
int16_t g_StatsTab = 0;

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kDim = 0x82000000u;
constexpr uint32_t kHover = 0xFFFFEB9Bu;

bool AnyProfileInUse() {
  for (int p = 0; p < kProfileCount; ++p) {
    if (g_Profile.coats[p] != kFreeCoat) return true;
  }
  return false;
}

// The texture is read from the slot here, once, so a slot's art must be loaded before its buttons
// are made.
UiWidget* Button(int id, int x, int y, int w, int h, int slot, int sx, int sy,
                 UiWidgetCallback click, UiWidgetCallback draw) {
  UiWidget* b = widgets::Widget_Create();
  b->kind = kWidgetButton;
  b->id = id;
  b->x = x;
  b->y = y;
  b->width = w;
  b->height = h;
  b->texture = widgets::g_InterfaceTextures[slot];
  b->sourceX = sx;
  b->sourceY = sy;
  b->click = click;
  b->draw = draw;
  widgets::Widget_Add(b);
  return b;
}

void BackToPopup() {
  widgets::Widget_ClearAll();
  // The widget list has just been emptied, so the kept pointer must not outlive its button;
  // NewPlayer_Draw tests it for null.
  g_NewPlayer.okButton = nullptr;
  widgets::Ui_PopupReturnToMainMenu();
  widgets::Ui_PopupRebuild(1);
}

// Creates the profile from the typed name; 0 when the name cannot be taken.
int CreateProfile() {
  // Checked here as well as in the Enter path, because a click on the confirm button arrives
  // without a check of its own.
  if (!Text_IsValidName(g_NewPlayer.name)) return 0;
  const int place = NewPlayer_FreePlace();
  if (place < 0) return 0;
  Profile_Create(place, g_NewPlayer.name, g_NewPlayer.coat);
  // This empties the widget list and leaves the page, so a caller that gets 1 must not go on using
  // the page's widgets.
  BackToPopup();
  // Saved at once: a folder the game cannot write is told now, before a match is played for
  // a player that would be lost at the quit.
  Files_SaveProfile();
  Files_ShowNotice();
  return 1;
}

// The widget's id doubles as the number of the phrase to draw, so a button with this caption needs
// a phrase number as its id, as 278 and 382 are.
int DrawCaption(UiWidget* w, FontHandle font, const uint32_t colours[4], int dy) {
  Render_Reset2D();
  prs_SetFont(font);
  prs_SetTextMode(3);
  // The captured flag is masked off so that the rest can index the four colours; a value of 4 or
  // more falls back to the first colour.
  const uint32_t state = w->state & ~kWidgetCaptured;
  prs_SetConstantColor(colours[state < 4 ? state : 0]);
  prs_DrawText(w->x + w->width / 2, w->y + dy, Phrase_Get(w->id));
  prs_SetConstantColor(kWhite);
  return 0;
}

}  // namespace

int Text_IsValidName(const char* text) {
  if (!text) return 0;
  // Reads at most 24 bytes, so an unterminated field is not overrun: 23 characters pass, while any
  // longer text counts as 24 and is refused. Blanks inside the name are allowed.
  const size_t n = strnlen(text, kNameLimit + 1);
  if (n < 1 || n > kNameLimit) return 0;
  return text[0] != ' ' && text[n - 1] != ' ' ? 1 : 0;
}

int NewPlayer_FreePlace() {
  for (int p = 0; p < kProfileCount; ++p) {
    if (g_Profile.coats[p] == kFreeCoat) return p;
  }
  return -1;
}

void NewPlayer_Build() {
  g_NewPlayer.coat = 0;
  // Differs from coat on purpose: the first draw sees the mismatch and loads the picture of coat
  // 0.
  g_NewPlayer.loadedCoat = 1;
  g_NewPlayer.length = 0;
  std::memset(g_NewPlayer.name, 0, sizeof g_NewPlayer.name);
  widgets::Art_FreeSlot(widgets::kPageButtons5);
  char path[96];
  DepthArtName(path, sizeof path, "mainbuttons05.tga");
  widgets::Art_PutSlot(widgets::kPageButtons5, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
  Button(5000, 349, 284, 23, 26, 6, 74, 0, NewPlayer_OnPrevCoat, nullptr);
  Button(5001, 429, 284, 23, 26, 6, 100, 0, NewPlayer_OnNextCoat, nullptr);
  const bool any = AnyProfileInUse();
  // Without a profile in use there is nobody to go back to, so cancel is left out and confirm is
  // centred: (800 - 109) / 2 = 345 on a display 800 wide.
  if (any) Button(278, 408, 348, 109, 30, 8, 0, 120, NewPlayer_OnCancel, NewPlayer_DrawCaption);
  const int okX = any ? 284 : (g_Display.width - 109) / 2;
  g_NewPlayer.okButton =
      Button(382, okX, 348, 109, 30, 8, 0, 120, NewPlayer_OnConfirm, NewPlayer_DrawCaption);
  // Drops keys typed before the page opened, which would otherwise land in the name.
  Input_ClearTypedChars();
}

void NewPlayer_Draw() {
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons1]);
  prs_DrawBitmapRect(4, 152, 281, 45, 241, 66);
  prs_SetConstantColor(kDim);
  prs_FillSolidRect(0, 0, 800, 600);
  prs_SetConstantColor(kWhite);
  widgets::Panel_DrawBackground(200, 140, 400, 280);
  widgets::Panel_DrawBorder(230, 170, 340, 220);
  prs_SetConstantColor(kDim);
  prs_FillSolidRect(234, 174, 332, 212);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_StretchBitmapRect(97, 0, 362, 284, 2, 26, 80, 26);
  widgets::Widget_DrawAll();
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  prs_SetConstantColor(kWhite);
  prs_DrawText(400, 182, Phrase_Get(509));
  prs_DrawText(400, 240, Phrase_Get(510));
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_DrawBitmapRect(34, 104, 242, 208, 16, 26);
  prs_StretchBitmapRect(51, 104, 258, 208, 3, 26, 284, 26);
  prs_DrawBitmapRect(55, 104, 542, 208, 15, 26);
  // The picture is reloaded only when the choice has moved. File numbers start at 1, so coat 0
  // loads Wappen01 and coat 15 loads Wappen16.
  if (g_NewPlayer.coat != g_NewPlayer.loadedCoat) {
    widgets::Art_FreeSlot(widgets::kMenuCoat);
    char path[64];
    std::snprintf(path, sizeof path, "images/Wappen/Wappen%.2d.tga", (g_NewPlayer.coat & 15) + 1);
    widgets::Art_PutSlot(widgets::kMenuCoat, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
    g_NewPlayer.loadedCoat = g_NewPlayer.coat;
  }
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuCoat]);
  prs_DrawBitmapRect(0, 0, 368, 270, 64, 64);
  // Empties the whole queue in one frame; 0 marks its end. Code 8 is backspace and 13 is Enter.
  for (uint8_t c = Input_PopTypedChar(); c != 0; c = Input_PopTypedChar()) {
    if (c == 8) {
      if (g_NewPlayer.length > 0) g_NewPlayer.name[--g_NewPlayer.length] = '\0';
    } else if (c == 13) {
      // After a success the page's widgets are gone, so drawing stops here. An invalid name or a
      // full profile table keeps the page open.
      if (Text_IsValidName(g_NewPlayer.name) && CreateProfile()) return;
    } else if (g_NewPlayer.length < kNameLimit) {
      g_NewPlayer.name[g_NewPlayer.length++] = static_cast<char>(c);
      g_NewPlayer.name[g_NewPlayer.length] = '\0';
    }
  }
  if (UiWidget* ok = g_NewPlayer.okButton) {
    if (!Text_IsValidName(g_NewPlayer.name)) {
      ok->state = kWidgetDisabled;
    } else if ((ok->state & ~kWidgetCaptured) == kWidgetDisabled) {
      ok->state = kWidgetNormal;
    }
  }
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetConstantColor(kWhite);
  prs_SetTextMode(3);
  prs_DrawText(400, 208, g_NewPlayer.name);
  prs_SetTextMode(1);
  // The name is centred, so its right end lies half its length past the middle: 100 pixels of text
  // on a width of 800 put the cursor at 450.
  prs_DrawText((prs_StrLen(g_NewPlayer.name) + g_Display.width) / 2, 208, "_");
}

int NewPlayer_OnPrevCoat(UiWidget*) {
  // Adding 15 steps back by one modulo 16 without going below zero: 5 becomes 4, and 0 becomes 15.
  g_NewPlayer.coat = static_cast<uint8_t>((g_NewPlayer.coat + 15) & 15);
  return 0;
}
int NewPlayer_OnNextCoat(UiWidget*) {
  g_NewPlayer.coat = static_cast<uint8_t>((g_NewPlayer.coat + 1) & 15);
  return 0;
}
int NewPlayer_OnConfirm(UiWidget*) { return CreateProfile(); }
int NewPlayer_OnCancel(UiWidget*) {
  BackToPopup();
  return 1;
}

int Caption_DrawSmall(UiWidget* w) {
  static const uint32_t kColours[4] = {kBlack, kHover, kBlack, kBlack};
  return DrawCaption(w, widgets::g_MenuFonts.medium, kColours, 3);
}
int NewPlayer_DrawCaption(UiWidget* w) { return Caption_DrawSmall(w); }
int Caption_DrawLarge(UiWidget* w) {
  static const uint32_t kColours[4] = {kWhite, kHover, 0xFF73B964u, kWhite};
  return DrawCaption(w, widgets::g_MenuFonts.large, kColours, 20);
}

// The comma expression stores the tab and then returns 0.
int StatsTab_Select0(UiWidget*) { return g_StatsTab = 0, 0; }
int StatsTab_Select1(UiWidget*) { return g_StatsTab = 1, 0; }
int StatsTab_Select2(UiWidget*) { return g_StatsTab = 2, 0; }
int StatsTab_Select3(UiWidget*) { return g_StatsTab = 3, 0; }
int StatsTab_Select4(UiWidget*) { return g_StatsTab = 4, 0; }
int StatsTab_Select5(UiWidget*) { return g_StatsTab = 5, 0; }

int MatchStats_OnBackToMenu(UiWidget*) {
  // Only the host sends the message, and it does so before its own game returns to the menus.
  if (g_Sim.sessionRole == kRoleHost) Session_SendBackToMenu();
  Game_ReturnToMenus();
  Match_RequestMenu(kGameBackToMenu);
  Screen_SetType(kScreenMainMenu);
  return 0;
}

}  // namespace fe
