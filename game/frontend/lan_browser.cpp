/*
 * Lets the player join a network game or open one, and shows a message screen when either fails.
 * Building the browser connects the session, searches for games, turns the result bytes into names
 * and lays hot areas over buttons and rows. A click on a row only stores the selection in the
 * scroll list; the join button then hands that row number to the network layer. Hosting has no
 * picture of its own and goes straight on to the lobby or the message. The draw functions repeat
 * the coordinates of the hot areas, so both must change together.
 */
#include "game/frontend/lan_browser.h"

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/presentation_units.h"
#include "game/core/session_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/standalone_scroll_list.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/phrase_table.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

LanBrowserState g_LanBrowser;
UiWidget* g_MessageOk = nullptr;
MessageScreenState g_MessageScreen;

// The literal is split because a hex escape takes in all hex digits that follow it: unsplit, it
// would swallow the two letters f of the word.
const char kHostFailedText[] =
    "Das Netzwerkspiel konnte nicht er\xf6"
    "ffnet werden.";
const char kJoinFailedText[] = "Dem Netzwerkspiel konnte nicht beigetreten werden.";

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kDim = 0x82000000u;
constexpr uint32_t kHover = 0xFFFFEB9Bu;
constexpr uint32_t kHighlight = 0xFFFFFF69u;
constexpr int kInfoHeader = 20;
constexpr int kEndMarkBytes = 4;
constexpr int kNetModeStarted = 3;

constexpr int kPhraseTitle = 381;
constexpr int kPhraseJoin = 382;
constexpr int kPhraseRefresh = 439;
constexpr int kPhraseBack = 402;
constexpr int kPhraseOk = 277;

int32_t ReadI32(const uint8_t* p) {
  // Put together byte by byte, lowest first, so the data needs no alignment. The copy keeps the
  // bits, so four 0xFF bytes read as -1, the end marker.
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  int32_t out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}

UiWidget* HotArea(int id, int x, int y, int w, int h) {
  UiWidget* a = widgets::Widget_Create();
  a->kind = kWidgetHotArea;
  a->id = id;
  a->x = x;
  a->y = y;
  a->width = w;
  a->height = h;
  a->hoverSample = kSampleHover;
  a->pressSample = kSampleClick;
  widgets::Widget_Add(a);
  return a;
}

void DrawSprite(int slot, int sx, int sy, int x, int y, int w, int h) {
  prs_SetRenderSource(widgets::g_InterfaceTextures[slot]);
  prs_DrawBitmapRect(sx, sy, x, y, w, h);
}

// The main menu's backdrop, dimmed, under the browser and the message screen.
void DrawBackdrop() {
  prs_SetConstantColor(kWhite);
  DrawSprite(0, 0, 0, 0, 0, 800, 600);
  DrawSprite(1, 4, 152, 281, 45, 241, 66);
  DrawSprite(3, 0, 0, 138, (600 - 370) / 2, 152, 370);
  DrawSprite(4, 0, 0, 512, (600 - 370) / 2, 152, 370);
  prs_SetConstantColor(kDim);
  prs_FillSolidRect(0, 0, g_Display.width, g_Display.height);
  prs_SetConstantColor(kWhite);
}

void ReleaseList() {
  // Compared before the delete, so the global pointer does not outlive this list; a list of
  // another screen is left alone.
  if (g_StandaloneScrollList == g_LanBrowser.list) g_StandaloneScrollList = nullptr;
  delete g_LanBrowser.list;
  g_LanBrowser.list = nullptr;
}

}  // namespace

// Each record is a 20-byte header with the payload length at offset 16, then the payload; a -1
// ends the sequence. One record of 12 payload bytes plus the marker takes 36: 12 passes against 36
// - 20 - 4, the offset moves to 32, and the last 4 bytes hold the marker. With only 35 bytes the
// check fails and the result stays empty. Names read before a broken record are kept.
std::vector<std::string> LanBrowser_ReadResults(const uint8_t* data, int size, int gamesFound) {
  std::vector<std::string> names;
  if (!data || size <= 0) return names;
  int offset = 0;
  while (static_cast<int>(names.size()) < gamesFound) {
    const int remaining = size - offset;
    if (remaining < kEndMarkBytes) break;
    if (ReadI32(data + offset) == -1) break;  // the end marker
    if (remaining < kInfoHeader + kEndMarkBytes) break;
    const int32_t n = ReadI32(data + offset + 16);
    // A negative length is rejected too, so the offset grows by at least 20 a turn.
    if (n < 0 || n > remaining - kInfoHeader - kEndMarkBytes) break;
    const uint8_t* payload = data + offset + kInfoHeader;
    const int limit = n < kGameNameBytes ? n : kGameNameBytes;
    int length = 0;
    while (length < limit && payload[length] != 0) ++length;
    // An empty name still takes its place in the list, because the row number is what
    // LanBrowser_OnJoin passes to Net_JoinGame; dropping entries would shift the later games.
    names.emplace_back(reinterpret_cast<const char*>(payload), static_cast<size_t>(length));
    offset += kInfoHeader + n;
  }
  return names;
}

void LanBrowser_Build() {
  Lobby_ConnectSession();
  int found = 0;
  const uint8_t* results = nullptr;
  int size = 0;
  if (widgets::Net_NetMode() == kNetModeStarted) {
    widgets::Net_SearchLanGames();
    found = widgets::Net_LanSearchResults(&results, &size);
  }
  g_LanBrowserOpen = 1;
  g_LanBrowser.join = nullptr;
  g_LanBrowser.back = nullptr;
  ReleaseList();
  ScrollList* list = new ScrollList;
  list->scrollRange = kLanBrowserScrollRange;
  list->first = 0;
  list->items =
      found > 0 ? LanBrowser_ReadResults(results, size, found) : std::vector<std::string>{};
  list->count = static_cast<int32_t>(list->items.size());
  // -1 means that no game is picked; LanBrowser_OnJoin does nothing until a row is chosen.
  list->highlightedRow = -1;
  list->visibleRows = list->count < kLanBrowserRows ? list->count : kLanBrowserRows;
  list->thumbOrigin = kLanBrowserThumbOrigin;
  g_LanBrowser.list = list;
  g_StandaloneScrollList = list;

  UiWidget* thumb = widgets::Widget_Create();
  thumb->kind = kWidgetDragHandle;
  thumb->id = 0;
  thumb->x = 491;
  thumb->y = kLanBrowserThumbOrigin;
  thumb->width = 19;
  thumb->height = 10;
  thumb->texture = widgets::g_InterfaceTextures[widgets::kMenuButtons3];
  thumb->sourceX = 116;
  thumb->sourceY = 124;
  thumb->hoverSample = kSampleHover;
  thumb->pressSample = kSampleClick;
  thumb->press = StandaloneList_OnDragThumb;
  thumb->click = StandaloneList_OnThumbReleased;
  widgets::Widget_Add(thumb);
  list->thumb = thumb;
  g_LanBrowser.join = HotArea(4000, 284, 355, 74, 30);
  g_LanBrowser.join->click = LanBrowser_OnJoin;
  g_LanBrowser.refresh = HotArea(4001, 363, 355, 74, 30);
  g_LanBrowser.refresh->click = LanBrowser_OnRefresh;
  g_LanBrowser.back = HotArea(4002, 442, 355, 74, 30);
  g_LanBrowser.back->click = LanBrowser_OnBack;
  list->upArrow = HotArea(4003, 488, 245, 26, 26);
  list->upArrow->click = StandaloneList_OnStepUp;
  list->downArrow = HotArea(4004, 488, 321, 26, 26);
  list->downArrow->click = StandaloneList_OnStepDown;
  for (int i = 0; i < list->visibleRows; ++i) {
    UiWidget* row = HotArea(i, 300, 245 + 13 * i, 174, 13);
    row->press = LanBrowser_OnRowClick;
  }
}

int LanBrowser_GamesListed() {
  return g_LanBrowserOpen != 0 && g_LanBrowser.list != nullptr ? g_LanBrowser.list->count : 0;
}

void LanBrowser_Free() {
  // Drops the list and the button pointers but not the widgets themselves; the callers here follow
  // up with Widget_ClearAll.
  ReleaseList();
  g_LanBrowser.join = nullptr;
  g_LanBrowser.refresh = nullptr;
  g_LanBrowser.back = nullptr;
  g_LanBrowserOpen = 0;
}

void TextButton_Draw(const UiWidget* area, int leftCapX, int y, const char* caption) {
  // The captured bit is masked out, so a held button keeps the look of its remaining state, and a
  // null area looks normal. The low two bits pick the picture, 30 pixels apart: state 2 gives 104
  // + 60 = 164.
  const uint32_t state = area ? (area->state & ~kWidgetCaptured) : kWidgetNormal;
  const int sy = 104 + 30 * static_cast<int>(state & 3);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_DrawBitmapRect(0, sy, leftCapX, y, 17, 30);
  prs_StretchBitmapRect(16, sy, leftCapX + 17, y, 2, 30, 40, 30);
  prs_DrawBitmapRect(18, sy, leftCapX + 57, y, 16, 30);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  prs_SetConstantColor(state == kWidgetHover ? kHover : kBlack);
  prs_DrawText(leftCapX + 37, y + 3, caption);
  prs_SetConstantColor(kWhite);
}

void LanBrowser_Draw() {
  DrawBackdrop();
  widgets::Panel_DrawBackground(240, 180, 320, 240);
  widgets::Panel_DrawBorder(270, 210, 260, 180);
  prs_SetConstantColor(kDim);
  prs_FillSolidRect(274, 214, 252, 172);
  prs_SetConstantColor(kWhite);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  prs_DrawText(310, 220, Phrase_Get(kPhraseTitle));
  TextButton_Draw(g_LanBrowser.join, 284, 355, Phrase_Get(kPhraseJoin));
  TextButton_Draw(g_LanBrowser.refresh, 363, 355, Phrase_Get(kPhraseRefresh));
  TextButton_Draw(g_LanBrowser.back, 442, 355, Phrase_Get(kPhraseBack));
  ListFrame_Draw(300, 245, 200, 101);
  ScrollBar_Draw(488, 245, 101, true);
  const ScrollList* list = g_LanBrowser.list;
  if (list) {
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetTextMode(1);
    for (int i = 0; i < list->visibleRows; ++i) {
      // The selection is an item number, so it is shifted by the first shown item; when scrolled
      // out of view or at -1 it matches no line.
      prs_SetConstantColor(i == list->highlightedRow - list->first ? kHighlight : kWhite);
      const int item = list->first + i;
      const char* text =
          item >= 0 && item < static_cast<int>(list->items.size()) ? list->items[item].c_str() : "";
      Text_DrawClipped(312, 245 + 13 * i, text, 174);
      prs_SetConstantColor(kWhite);
    }
  }
  widgets::Widget_DrawAll();
}

int LanBrowser_OnRowClick(UiWidget* widget) {
  if (g_LanBrowser.list && widget)
    g_LanBrowser.list->highlightedRow = g_LanBrowser.list->first + widget->id;
  return 0;
}

int LanBrowser_OnJoin(UiWidget*) {
  if (!g_LanBrowser.list || g_LanBrowser.list->highlightedRow < 0) return 0;
  if (widgets::Net_JoinGame(g_LanBrowser.list->highlightedRow) != 0) {
    // The join was refused or failed: the client session ends and the player is told.
    Net_EndSession2();
    MessageScreen_Open(kJoinFailedText, 300, 100);
    return 1;
  }
  // Both host flags are cleared before the lobby opens; HostGame_Build sets the same pair to 1.
  g_LobbyHost = 0;
  widgets::Net_SetHostFlag(0);
  widgets::Ui_SetScreen(kScreenLobby);
  return 1;
}

int LanBrowser_OnRefresh(UiWidget*) {
  // LanBrowser_Build adds its widgets without clearing old ones, so those must go first.
  // Afterwards the list stands at its top with nothing picked.
  LanBrowser_Free();
  widgets::Widget_ClearAll();
  LanBrowser_Build();
  return 1;
}

int LanBrowser_OnBack(UiWidget*) {
  if (g_Sim.sessionRole == kRoleHost) {
    widgets::Net_StopListening();
    ::Net_EndSession();
  } else {
    Net_EndSession2();
  }
  LanBrowser_Free();
  widgets::Widget_ClearAll();
  widgets::Ui_PopupReturnToMainMenu();
  return 1;
}

void HostGame_Build() {
  Lobby_ConnectSession();
  if (widgets::Net_HostGame() != 0) {
    // Nobody could join a lobby without a game: the player is told instead.
    widgets::Net_SetNetMode(0);
    g_LobbyHost = 0;
    widgets::Net_SetHostFlag(0);
    MessageScreen_Open(kHostFailedText, 300, 100);
    return;
  }
  widgets::Net_StartListening();
  widgets::Net_SetNetMode(kNetModeStarted);
  g_LobbyHost = 1;
  widgets::Net_SetHostFlag(1);
  Net_ResetLobbySlots();
  widgets::Ui_SetScreen(kScreenLobby);
}

// Nothing to release: HostGame_Build adds no widgets itself and moves on to another screen on both
// of its paths.
void HostGame_Exit() {}

void MessageScreen_Open(const char* text, int width, int height) {
  // Only the pointer is stored, so the text has to outlive the screen; the callers here pass
  // constants.
  g_MessageScreen.text = text;
  g_MessageScreen.width = width;
  g_MessageScreen.height = height;
  widgets::Ui_SetScreen(kScreenMessage);
}

void MessageScreen_Build() {
  widgets::Widget_SetRightHooks(nullptr, nullptr);
  const int ph = g_MessageScreen.height;
  // MessageScreen_Draw paints the button at the same spot, written there as cx - 20 - 17: on an
  // 800 x 600 display with a height of 100 that is 363, 342.
  g_MessageOk = HotArea(9999, g_Display.width / 2 - 37, g_Display.height / 2 + ph / 2 - 8, 74, 30);
  g_MessageOk->click = &widgets::Ui_BackToMainMenu;
}

void MessageScreen_Draw() {
  const int cx = g_Display.width / 2;
  const int cy = g_Display.height / 2;
  const int pw = g_MessageScreen.width;
  const int ph = g_MessageScreen.height;
  DrawBackdrop();
  // The panel is larger than the text box on every side. A 300 x 100 message at 800 x 600 gets a
  // panel from 230, 210 of 340 x 180; the box inside it spans y 231 to 331, which leaves room for
  // the button at 342.
  widgets::Panel_DrawBackground(cx - pw / 2 - 20, cy - ph / 2 - 40, pw + 40, ph + 80);
  prs_SetConstantColor(kDim);
  prs_FillSolidRect(cx - pw / 2, cy - ph / 2 - 19, pw, ph);
  prs_SetConstantColor(kWhite);
  widgets::Panel_DrawBorder(cx - pw / 2, cy - ph / 2 - 19, pw, ph);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  if (g_MessageScreen.text) {
    widgets::Text_DrawRich(g_MessageScreen.text, cx - pw / 2 + 10, cy - ph / 2 - 17, pw - 20,
                           ph - 4, 20, 7);
  }
  TextButton_Draw(g_MessageOk, cx - 20 - 17, cy + ph / 2 - 8, Phrase_Get(kPhraseOk));
}

}  // namespace fe
