/*
 * Runs the multiplayer lobby from opening to leaving. Lobby_Build connects the session handlers,
 * loads the art and creates the chat history, widgets and lists; after that Lobby_FrameStep
 * accepts clients, polls the network, sends changes and draws. Screen code and network code meet
 * in g_Slots and g_Setup: whoever changes something sets g_Setup.changed, and the next step sends
 * it. The host gets option, start and tab controls that a client lacks, so those pointers may be
 * null. Lobby_Free ends it, reached through Lobby_Leave or a lost session.
 */
#include "game/frontend/lobby_screen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/core/session_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_chat.h"
#include "game/frontend/lobby_slots.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/option_controls.h"
#include "game/frontend/setup_lists.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/standalone_scroll_list.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/phrase_table.h"
#include "game/sim/sample_ids.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/frontend_session_services.h"
#include "game/widgets/frontend_ui_services.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "platform/window/clock.h"
#include "renderer/include/prismara.h"

namespace fe {

LobbyScreenState g_Lobby;

const uint32_t kLobbySlotColours[4] = {0xFFFF3237u, 0xFF46AAF0u, 0xFF00C80Fu, 0xFFFFFF05u};
// Left, top, right and bottom of each tab. The click areas and the drawing both come from these
// numbers, so they stay in line.
const int kLobbyTabs[5][4] = {{28, 197, 175, 218},
                              {178, 197, 324, 218},
                              {327, 197, 473, 218},
                              {476, 197, 622, 218},
                              {625, 197, 771, 218}};

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kLit = 0xFFFFEB9Bu;
constexpr uint32_t kTabShade = 0x5A000000u;
constexpr uint32_t kTabEdge = 0xAAAAAAAAu;
constexpr int kLobbyOpenState = 10;
constexpr int kSlotReadyState = 3;
constexpr int kPopupHostEntry = 30;
constexpr int kPhraseSessionLost = 508;
constexpr int8_t kKindHuman = -2;
constexpr int8_t kKindNone = -1;

constexpr int kPhraseTitle = 403;
constexpr int kPhraseReady = 238;
constexpr int kPhraseStart = 437;
constexpr int kPhraseBack = 402;
constexpr int kPhraseRulesBase = 400;
constexpr int kPhraseCustomCaption = 394;
constexpr int kPhraseFirstGameType = 388;

bool IsHost() { return g_LobbyHost != 0; }

// Null while the own slot lies outside 0-3, so callers have to test the result.
const SetupSlot* OwnSlot() {
  const int own = g_Slots.ownSlot;
  return own >= 0 && own < kPlayerSlots ? &g_Slots.slots[own] : nullptr;
}

// Without an own slot the answer is false.
bool OwnReady() {
  const SetupSlot* own = OwnSlot();
  return own && own->ready == 1;
}

void FreeSlot(int slot) { widgets::Art_FreeSlot(slot); }

// The widget is handed to the widget list here; the returned pointer is for setting callbacks and
// pictures afterwards.
UiWidget* Make(int kind, int id, int x, int y, int w, int h) {
  UiWidget* a = widgets::Widget_Create();
  a->kind = kind;
  a->id = id;
  a->x = x;
  a->y = y;
  a->width = w;
  a->height = h;
  widgets::Widget_Add(a);
  return a;
}

UiWidget* Picture(int kind, int id, int x, int y, int w, int h, int slot, int sx, int sy) {
  UiWidget* a = Make(kind, id, x, y, w, h);
  // The texture is copied from the slot now, so the art has to be loaded before the widget is
  // made, as Lobby_Build does.
  a->texture = widgets::g_InterfaceTextures[slot];
  a->sourceX = sx;
  a->sourceY = sy;
  return a;
}

// The option widgets of the host, placed as on the scenario set-up screen.
void BuildOptionWidgets() {
  struct Place {
    int x, y;
  };
  static const Place kSwitches[15] = {{40, 341},  {40, 364},  {40, 387},  {40, 410},  {40, 433},
                                      {290, 295}, {290, 318}, {290, 341}, {290, 364}, {310, 387},
                                      {310, 410}, {310, 433}, {530, 276}, {530, 301}, {530, 326}};
  static const Place kCounters[9] = {{40, 249},  {40, 272},  {40, 295},  {40, 318}, {277, 226},
                                     {277, 249}, {277, 272}, {530, 226}, {530, 251}};
  // The plus button sits in the row of its minus button: counter 4 has them at x 277 and 360, both
  // at y 226.
  static const int kPlusX[9] = {91, 91, 91, 91, 360, 360, 360, 581, 581};
  for (int i = 0; i < 15; ++i) {
    // The ids carry the index: switches from 1000, minus buttons from 2000, plus buttons from
    // 2010. The ninth plus button is 2018, just below the chat controls, which start at 2020.
    UiWidget* w =
        Picture(kWidgetButton, 1000 + i, kSwitches[i].x, kSwitches[i].y, 22, 22, 6, 232, 0);
    w->click = Setup_OnSwitchToggle;
    g_Setup.switchControls[i] = w;
  }
  for (int i = 0; i < 9; ++i) {
    UiWidget* minus =
        Picture(kWidgetRepeatButton, 2000 + i, kCounters[i].x, kCounters[i].y, 19, 22, 6, 123, 0);
    minus->press = Setup_OnCounterMinus;
    g_Setup.minusControls[i] = minus;
    UiWidget* plus =
        Picture(kWidgetRepeatButton, 2010 + i, kPlusX[i], kCounters[i].y, 19, 22, 6, 144, 0);
    plus->press = Setup_OnCounterPlus;
    g_Setup.plusControls[i] = plus;
  }
}

void BuildChatControls(ScrollList* history) {
  g_Lobby.chatThumb = Picture(kWidgetDragHandle, 2020, 491, kChatThumbOrigin, 19, 10, 6, 116, 124);
  g_Lobby.chatThumb->press = StandaloneList_OnDragThumb;
  g_Lobby.chatThumb->click = StandaloneList_OnThumbReleased;
  g_Lobby.chatUp = Make(kWidgetHotArea, 2021, 488, 468, 26, 26);
  g_Lobby.chatUp->click = StandaloneList_OnStepUp;
  g_Lobby.chatInput = Make(kWidgetHotArea, 2022, 32, 556, 466, 20);
  g_Lobby.chatInput->click = Lobby_ActivateChatInput;
  g_Lobby.chatDown = Make(kWidgetHotArea, 2023, 488, 551, 26, 26);
  g_Lobby.chatDown->click = StandaloneList_OnStepDown;
  // ChatHistory_Append moves the thumb through this pointer, so without it the bar would not
  // follow new lines.
  history->thumb = g_Lobby.chatThumb;
  history->upArrow = g_Lobby.chatUp;
  history->downArrow = g_Lobby.chatDown;
}

void BuildButtons() {
  UiWidget* ready = Picture(kWidgetButton, 2024, 658, 507, 109, 64, 7, 0, 0);
  ready->pressSample = kSampleStartButton;
  ready->click = Lobby_OnReady;
  g_Setup.startOrReadyButton = ready;
  // The same button is kept twice: in g_Setup for the set-up code and in g_Lobby for the label
  // drawing here.
  g_Lobby.readyButton = ready;
  g_Setup.lobbyStartButton = nullptr;
  if (IsHost()) {
    // Has the same id as the ready button; the click callback and the stored pointer tell the two
    // apart.
    UiWidget* start = Picture(kWidgetButton, 2024, 529, 507, 109, 64, 7, 0, 0);
    start->pressSample = kSampleStartButton;
    start->click = Lobby_OnStart;
    // Stays disabled until Lobby_FrameStep finds that Lobby_StartAllowed holds.
    start->state = kWidgetDisabled;
    g_Setup.lobbyStartButton = start;
  }
  UiWidget* back = Make(kWidgetHotArea, 2025, 658, 475, 109, 30);
  back->hoverSample = kSampleHover;
  back->pressSample = kSampleClick;
  back->click = Lobby_Leave;
  g_Setup.backArea = back;
  // Cleared for both roles, since a client makes no tab areas and would otherwise keep old
  // pointers.
  for (int t = 0; t < 5; ++t) g_Setup.gameTypeButtons[t] = nullptr;
  if (IsHost()) {
    for (int t = 0; t < 5; ++t) {
      const int* r = kLobbyTabs[t];
      // The id is the tab's number, 0-4. Width and height come from the edges: tab 0 is 175 - 28 =
      // 147 wide and 21 high.
      UiWidget* tab = Make(kWidgetHotArea, t, r[0], r[1], r[2] - r[0], r[3] - r[1]);
      tab->click = Setup_OnGameTypeButton;
      g_Setup.gameTypeButtons[t] = tab;
    }
  }
}

void DrawChatBox() {
  ListFrame_Draw(30, 468, 470, 108);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  // The input line's background is laid in strips 3 pixels wide. The last starts at 497 and ends
  // at 500, the right edge of the frame (30 + 470).
  for (int x = 32; x <= 498; x += 3) prs_DrawBitmapRect(176, 0, x, 554, 3, 14);
  ScrollBar_Draw(488, 468, 108, true);
  prs_SetFont(widgets::g_MenuFonts.medium);
  // Typed characters are taken while drawing, ahead of the text, so a letter shows in the frame
  // that reads it. A frame that skips this drawing also leaves the typing unread.
  Lobby_HandleChatInput();
  Lobby_DrawChat(win_TimeGetTime());
}

void DrawButtonLabels() {
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  const UiWidget* ready = g_Lobby.readyButton;
  // The captured flag is masked out so that it does not change the colour: a normal button has a
  // black label, one in another state a lit one.
  prs_SetConstantColor(ready && (ready->state & ~kWidgetCaptured) == kWidgetNormal ? kBlack : kLit);
  prs_DrawText(712, 527, Phrase_Get(kPhraseReady));
  if (const UiWidget* start = g_Setup.lobbyStartButton) {
    prs_SetConstantColor((start->state & ~kWidgetCaptured) == kWidgetNormal ? kBlack : kLit);
    prs_DrawText(583, 527, Phrase_Get(kPhraseStart));
  }
  prs_SetConstantColor(kWhite);
}

void DrawBackButton() {
  const UiWidget* back = g_Setup.backArea;
  // Masking with 3 keeps the state within 0-3, one picture row for each value; a missing area is
  // drawn as normal.
  const uint32_t state = back ? (back->state & ~kWidgetCaptured) & 3 : kWidgetNormal;
  // The rows are 30 pixels apart: state 1 is cut out at 104 + 30 = 134.
  const int sy = 104 + 30 * static_cast<int>(state);
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  prs_DrawBitmapRect(0, sy, 658, 475, 17, 30);
  prs_DrawBitmapRect(18, sy, 750, 475, 16, 30);
  // The stretched middle fills the gap between the caps, from 658 + 17 = 675 to 750.
  prs_StretchBitmapRect(16, sy, 675, 475, 2, 30, 75, 30);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  prs_SetConstantColor(state == kWidgetHover ? kLit : kBlack);
  prs_DrawText(684, 478, Phrase_Get(kPhraseBack));
  prs_SetConstantColor(kWhite);
}

void DrawSlotRows() {
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    const int y = 75 + 27 * s;
    prs_SetConstantColor(kWhite);
    prs_DrawBitmapRect(70, 208, 36, y, 26, 26);
    // The picture in the slot's colour covers the plain one; a slot of kind -1 keeps the plain
    // one.
    if (slot.slotKind != -1) {
      prs_SetConstantColor(kLobbySlotColours[s]);
      prs_DrawBitmapRect(70, 104, 36, y, 26, 26);
    }
  }
  prs_SetConstantColor(kWhite);
  // A second pass, after the colour is back to white, so that the marks are not tinted by the slot
  // colours.
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    if (slot.occupied || slot.slotKind >= 0) prs_DrawBitmapRect(116, 164, 36, 75 + 27 * s, 26, 26);
  }
}

void DrawTabs() {
  // A game type outside 0-4 shows as tab 0, so the tab table is not read out of bounds.
  const int chosen = g_Setup.gameType >= 0 && g_Setup.gameType < 5 ? g_Setup.gameType : 0;
  prs_SetTextMode(3);
  for (int t = 0; t < 5; ++t) {
    const int* r = kLobbyTabs[t];
    const int mx = (r[0] + r[2]) / 2;
    const int my = (r[1] + r[3]) / 2;
    const char* name = Phrase_Get(kPhraseFirstGameType + t);
    // The chosen tab gets neither shade nor lower edge, which makes it look joined to the area
    // below.
    if (t == chosen) {
      prs_SetFont(widgets::g_MenuFonts.large);
      prs_SetConstantColor(kWhite);
      prs_DrawText(mx, my - 11, name);
      continue;
    }
    prs_SetConstantColor(kTabShade);
    prs_FillSolidRect(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetConstantColor(kBlack);
    prs_DrawText(mx, my - 11, name);
    prs_SetConstantColor(kTabEdge);
    prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
    // The edge is laid in 14-pixel pieces, and a last one starts 11 before the right side. On tab
    // 0 that piece runs from 164 to 178, across the gap to where tab 1 begins.
    for (int x = r[0]; x <= r[2] - 11; x += 14) prs_DrawBitmapRect(119, 104, x, r[3] - 1, 14, 3);
    prs_DrawBitmapRect(119, 104, r[2] - 11, r[3] - 1, 14, 3);
  }
  prs_SetConstantColor(kTabEdge);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  const int* c = kLobbyTabs[chosen];
  // Corner pieces join the chosen tab to the edges beside it; tab 0 has no neighbour on the left
  // and tab 4 none on the right.
  if (chosen != 0) prs_DrawBitmapRect(132, 120, c[0] - 4, c[3] - 1, 4, 4);
  if (chosen != 4) prs_DrawBitmapRect(116, 120, c[2], c[3] - 1, 4, 4);
  prs_SetConstantColor(kWhite);
}

void DrawCaptions() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  prs_SetConstantColor(kBlack);
  // Pairs of phrase number and the x the caption is centred on.
  static const int kCaptions[5][2] = {{396, 93}, {634, 154}, {397, 255}, {398, 430}, {399, 582}};
  for (const auto& c : kCaptions) prs_DrawText(c[1], 53, Phrase_Get(c[0]));
  if (g_Setup.gameType == kTypeCustom && !OwnReady()) {
    prs_SetTextMode(1);
    prs_DrawText(40, 226, Phrase_Get(kPhraseCustomCaption));
  }
  prs_SetConstantColor(kWhite);
}

DropDownList* NewList(int id, int x, int y, int width, int openHeight, int32_t selection,
                      int32_t state, const std::vector<std::string>& entries, int count) {
  DropDownList* l = DropList_Alloc();
  l->id = id;
  l->x = x;
  l->y = y;
  l->width = width;
  l->openHeight = openHeight;
  l->state = state;
  l->list.items = entries;
  // The count is passed apart from the entries because a list may hold more than it counts: the
  // name lists have 8 entries and a count of 3.
  l->list.count = count;
  l->selection = selection;
  l->list.highlightedRow = selection;
  DropList_Create(l, -1);
  DropList_CreateHeader(l, -1);
  g_Setup.lists[id] = l;
  // This points into the list object itself, so the table entry is good only as long as the list
  // lives.
  g_ScrollListTable[id] = &l->list;
  return l;
}

std::vector<std::string> Phrases(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.emplace_back(Phrase_Get(n));
  return out;
}

// The 22 lists of the slot rows, the map and the rules base, in the order of creation.
void CreateLists() {
  // The lists are first made with states that depend on role and slot. The last loop then sets
  // selections and states by who holds each slot, so it must come after the lists exist.
  const bool host = IsHost();
  const int own = g_Slots.ownSlot;
  g_ListCatcher = ListCatcher_Create(kSetupListCatcherId, SetupList_OnToggle);
  const int32_t hostState = host ? kListClosed : kListDisabled;
  NewList(kRulesBaseList, 570, 420, 170, 83, static_cast<int32_t>(g_Setup.rulesBase), hostState,
          Phrases({390, 391}), 2);
  // Row 0 is phrase 441 and rows 1-28 are phrases 352-379, which matches the highest map choice of
  // 28 that the lobby info accepts.
  std::vector<std::string> maps = Phrases({441});
  for (int n = 352; n <= 379; ++n) maps.emplace_back(Phrase_Get(n));
  NewList(kMapList, 643, 157, 124, 200, 0, hostState, maps, Setup_MapListCount());
  Setup_LoadMinimaps();
  for (int s = 0; s < kPlayerSlots; ++s) {
    NewList(TeamList(s), 63, 75 + 27 * s, 60, 83, g_Slots.slots[s].team,
            s == own ? kListClosed : kListDisabled, {"1", "2", "3", "4"}, 4);
  }
  for (int s = 0; s < kPlayerSlots; ++s) {
    // Slots 1-3 start with an empty multiplier list; the loop at the end opens it for the host
    // once the slot is filled.
    const int32_t state = s == 0 ? (host ? kListClosed : kListDisabled) : kListEmpty;
    NewList(MultiplierList(s), 124, 75 + 27 * s, 60, 83, g_Slots.slots[s].startMultiplier, state,
            {"x1.0", "x1.5", "x2.0", "x2.5", "x3.0"}, 5);
  }
  static const int kPersonalityNames[3] = {105, 107, 104};
  for (int s = 0; s < kPlayerSlots; ++s) {
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
      // Every slot has three names of its own: slot 2 takes phrases 672-674, each followed by its
      // personality.
      names.push_back(std::string(Phrase_Get(666 + 3 * s + k)) + " " +
                      Phrase_Get(kPersonalityNames[k]));
    }
    // The extra rows are blank and lie beyond the count of 3. Row 3 is selected for an empty slot,
    // and row 4 receives a human player's name.
    names.resize(8);
    NewList(NameList(s), 326, 75 + 27 * s, 208, 83, 3, kListDisabled, names, 3);
  }
  for (int s = 0; s < kPlayerSlots; ++s) {
    NewList(FactionList(s), 535, 75 + 27 * s, 95, 38, 0, kListDisabled, Phrases({384, 385}), 2);
  }
  for (int s = 0; s < kPlayerSlots; ++s) {
    // Row 0 is the slot's name. Slots 1-3 add phrase 440 in row 1 and the ten computer levels in
    // rows 2-11.
    std::vector<std::string> kinds = {g_Slots.slots[s].name};
    int32_t state = kListDisabled;
    if (s > 0) {
      kinds.emplace_back(Phrase_Get(440));
      for (int level = 1; level <= 10; ++level) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %d", Phrase_Get(650), level);
        kinds.emplace_back(text);
      }
      state = hostState;
    }
    NewList(KindList(s), 185, 75 + 27 * s, 140, 83, 0, state, kinds,
            static_cast<int>(kinds.size()));
  }
  // Each slot's lists by what holds the slot.
  for (int s = 0; s < kPlayerSlots; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    if (slot.slotKind == kKindHuman) {
      SetupList_Select(KindList(s), 0);
      SetupList_SetEntry(NameList(s), 4, slot.name);
      SetupList_Select(NameList(s), 4);
      SetupList_SetState(NameList(s), kListDisabled);
      // A player's faction can be changed at their own machine alone, while the host may set team
      // and multiplier for them.
      SetupList_SetState(FactionList(s), s == own ? kListClosed : kListDisabled);
      if (host) {
        SetupList_SetState(TeamList(s), kListClosed);
        SetupList_SetState(MultiplierList(s), kListClosed);
      }
    } else if (slot.slotKind == kKindNone) {
      // A computer choice of -1 picks row 1 for an empty slot; other values pick row 0.
      SetupList_Select(KindList(s), slot.computerNameChoice == -1 ? 1 : 0);
      for (int id : {TeamList(s), MultiplierList(s), FactionList(s), NameList(s)}) {
        SetupList_SetState(id, kListEmpty);
      }
      SetupList_Select(NameList(s), 3);
    } else if (slot.slotKind >= 0) {
      // Kinds start at 0 but their rows at 2: kind 4 selects row 6, which reads level 5.
      SetupList_Select(KindList(s), slot.slotKind + 2);
      SetupList_Select(NameList(s), slot.computerNameChoice);
      // On a client these lists keep the states they were created with.
      if (host) {
        for (int id : {TeamList(s), MultiplierList(s), FactionList(s), NameList(s)}) {
          SetupList_SetState(id, kListClosed);
        }
      }
    }
  }
}

void DrawLists() {
  for (int id = 1; id < kSetupLists; ++id) {
    if (id == 18) continue;
    // Lists that were not created are null and are skipped.
    if (auto* l = static_cast<DropDownList*>(g_Setup.lists[id])) DropList_Draw(l, false);
  }
}

// The host's choices go with the match set-up it sends.
void LeaveForMessage() {
  g_MessageScreen.width = 300;
  g_MessageScreen.height = 100;
  g_MessageScreen.text = Phrase_Get(kPhraseSessionLost);
  // Skipped if the lobby has already been closed, so it is not torn down twice.
  if (g_LobbyOpen) Lobby_Free();
  widgets::Ui_SetScreen(kScreenMessage);
  if (g_Sim.sessionRole == kRoleHost) {
    ::Net_EndSession();
  } else {
    Net_EndSession2();
  }
  ::Net_ForgetLostSession();
}

}  // namespace

void Lobby_ConnectSession() {
  // Static because the table's address is handed on and has to stay valid after this function
  // returns.
  static const widgets::LobbyHandlers kHandlers = {
      [](int slot, const char* text) {
        char name[24] = {};
        // For a slot outside 0-3 the line is still added, with an empty name.
        if (slot >= 0 && slot < kPlayerSlots)
          std::memcpy(name, g_Slots.slots[slot].name, sizeof name - 1);
        Lobby_AppendChatLine(name, text);
      },
      [](int slot) {
        if (slot < 0 || slot >= kPlayerSlots) return;
        Setup_SetRemoteSlotName(slot, g_Slots.slots[slot].name);
      },
      Lobby_ResetOpenSlot,
      // A client's match set-up is the host's lobby as it closed.
      Lobby_HandOverMatchSetup,
  };
  widgets::Net_SetLobbyHandlers(&kHandlers);
}

// Puts a slot's lists back to the state without a player. Slot 0 is left out, as it belongs to the
// host, and nothing happens while the lobby is closed.
void Lobby_ResetOpenSlot(int s) {
  if (!g_LobbyOpen || s < 1 || s >= kPlayerSlots) return;
  const int kind = KindList(s);
  // Overwriting row 0 also removes the name of whoever held the slot before.
  SetupList_SetEntry(kind, 0, Phrase_Get(393));
  SetupList_SetEntry(kind, 1, Phrase_Get(440));
  // Cuts the count to two, so level rows left in the list no longer count; the reshape below fits
  // the open height to two rows.
  SetupList_SetCount(kind, 2);
  SetupList_Select(kind, 0);
  SetupList_Reshape(kind, 2, 2 * kListRowHeight + 6);
  for (int id : {TeamList(s), NameList(s), FactionList(s), MultiplierList(s)}) {
    SetupList_Select(id, 0);
  }
  g_Setup.slotEditable[s] = IsHost() ? 1 : 0;
  g_Setup.changed = 1;
}

// The host may start when ready itself, with at least one other player joined and all joined
// players ready. One ready client and two free slots are enough; one joined client that is not
// ready blocks the start.
bool Lobby_StartAllowed() {
  if (!IsHost() || !OwnReady()) return false;
  bool anyConnected = false;
  const PlayerSlot* connections = ::Net_Slots();
  for (int s = 1; s < kPlayerSlots; ++s) {
    const PlayerSlot& slot = connections[s];
    // The flag reads the other way round from its name: 0 marks a slot somebody has joined
    // through, so other values are passed over.
    if (slot.inUse != 0) continue;
    anyConnected = true;
    if (slot.state != kSlotReadyState) return false;
  }
  return anyConnected;
}

void Lobby_Build() {
  Lobby_ConnectSession();
  // The old pictures are released before the loads below put new ones in their slots.
  for (int slot = widgets::kPageButtons4; slot <= widgets::kPageBackground; ++slot) FreeSlot(slot);
  char path[160];
  DepthArtName(path, sizeof path, "mainbuttons04.tga");
  widgets::Art_PutSlot(widgets::kPageButtons4, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
  DepthArtName(path, sizeof path, "mainbuttons05.tga");
  widgets::Art_PutSlot(widgets::kPageButtons5, prs_LoadMemoryTexture(path, ArtFlagsByDepth()));
  widgets::Art_PutSlot(widgets::kPageBackground,
                       prs_LoadMemoryTexture("images/MenuItems/multiplayer_bck.jpg", 0x1000003u));

  // The slots no longer hold what a menu page put there, so the note of which page is loaded is
  // dropped.
  g_MenuArt.loadedPage = kUnknown;
  g_Setup.active = 1;
  widgets::Widget_SetOpenDropList(nullptr);
  g_LobbyOpen = 1;
  g_Setup.extraList = 0;
  g_Setup.reserved = 0;

  // A history left from before is freed first; the pointer is about to be overwritten and the list
  // would be lost.
  if (g_Setup.chatList) ChatHistory_Free(static_cast<ScrollList*>(g_Setup.chatList));
  ScrollList* history = ChatHistory_Create();
  g_Setup.chatList = history;
  g_Setup.chatCaretTime = win_TimeGetTime();
  g_Setup.gameType = kTypeArcade;
  // Entering the lobby takes back an old ready mark, so the player has to confirm again.
  if (OwnSlot()) Slots_SetReady(g_Slots.ownSlot, 0);
  g_StandaloneScrollList = history;
  g_Setup.chatInputActive = 0;
  // Keys typed before the lobby opened would otherwise turn up in the chat line.
  Input_ClearTypedChars();
  g_ChatInput[0] = '\0';
  g_Lobby.acceptTimer = 0.0f;

  for (int s = 0; s < kPlayerSlots; ++s) {
    // The host may edit all four slots, a client just its own: in slot 2 that gives 0, 0, 1, 0.
    g_Setup.slotEditable[s] = IsHost() || s == g_Slots.ownSlot ? 1 : 0;
  }
  // A client builds no option widgets, so the pointers are cleared here to keep none from an
  // earlier screen.
  for (int i = 0; i < 15; ++i) g_Setup.switchControls[i] = nullptr;
  for (int i = 0; i < 9; ++i) g_Setup.minusControls[i] = g_Setup.plusControls[i] = nullptr;
  if (IsHost()) BuildOptionWidgets();
  BuildChatControls(history);
  BuildButtons();
  CreateLists();

  Setup_ApplyArcadePreset(0);
  if (g_Setup.gameType == kTypeCustom) {
    Setup_EnableOptionControls();
  } else {
    Setup_DisableOptionControls();
  }
  Setup_SlotsFromLists();
  // Set once the lobby is complete, because Lobby_FrameStep accepts clients in this state.
  widgets::Net_SetLobbyState(kLobbyOpenState);
  Setup_LoadModePicture();
}

void Lobby_FrameStep() {
  if (IsHost()) {
    // A waiting client is accepted at most about twice a second: with frames of 0.2 seconds the
    // call comes on the third, at 0.6.
    g_Lobby.acceptTimer += g_Clock.frameSeconds;
    if (widgets::Net_LobbyState() != kLobbyOpenState) {
      // In other states the timer is held at 0, so a full wait passes after the lobby is open
      // again.
      g_Lobby.acceptTimer = 0.0f;
    } else if (g_Lobby.acceptTimer > 0.5f) {
      g_Lobby.acceptTimer = 0.0f;
      widgets::Net_AcceptClient();
    }
  }
  // Polling comes before the changed test, so what arrives in this frame is also passed on in it.
  if (g_Sim.sessionRole != kRoleLocal) widgets::Net_Poll();
  if (widgets::Net_TakeSetupChanged()) g_Setup.changed = 1;
  // The host sends the whole lobby, a client just its own slot. A local session sends nothing, but
  // the mark is cleared all the same.
  if (g_Setup.changed == 1) {
    if (g_Sim.sessionRole != kRoleLocal) {
      if (IsHost()) {
        widgets::Net_SendLobbyInfo();
      } else {
        widgets::Net_SendLobbyData();
      }
    }
    g_Setup.changed = 0;
  }
  if (UiWidget* start = g_Setup.lobbyStartButton; start && OwnReady()) {
    if (!Lobby_StartAllowed()) {
      start->state = kWidgetDisabled;
    } else if ((start->state & ~kWidgetCaptured) == kWidgetDisabled) {
      // Only a disabled button is switched back to normal; setting it each frame would wipe out
      // its hover and pressed states.
      start->state = kWidgetNormal;
    }
  }
  if (::Net_SessionLost()) {
    LeaveForMessage();
    // The lists and art are gone by now, so this frame must not be drawn.
    return;
  }
  Lobby_Draw();
}

void Lobby_Draw() {
  Lobby_SyncControls();
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kPageBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetTextMode(3);
  prs_DrawText(400, 7, Phrase_Get(kPhraseTitle));
  DrawChatBox();
  // The widgets come after the chat box and before the labels, so the captions lie on top of the
  // button pictures.
  widgets::Widget_DrawAll();
  DrawButtonLabels();
  DrawBackButton();
  DrawSlotRows();
  DrawTabs();
  if (g_Setup.gameType == kTypeCustom) {
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetTextMode(3);
    prs_SetConstantColor(kBlack);
    prs_DrawText(655, 390, Phrase_Get(kPhraseRulesBase));
    prs_SetConstantColor(kWhite);
  }
  if (g_Setup.gameType == kTypeCustom && g_Setup.lists[kRulesBaseList]) {
    DropList_Draw(static_cast<DropDownList*>(g_Setup.lists[kRulesBaseList]), false);
  }
  DrawLists();
  // The preview as on the scenario set-up: row 0 the random map's picture, else the row's map.
  const int mapOfRow = SetupPanel_MapOfRow(static_cast<int>(g_Setup.mapChoice));
  // Picture 0 is the random map and map m uses picture m + 1: map 4 shows picture 5.
  const int map = mapOfRow < 0 ? 0 : mapOfRow + 1;
  if (g_Setup.minimaps[map]) {
    prs_SetConstantColor(kWhite);
    prs_SetRenderSource(g_Setup.minimaps[map]);
    prs_DrawBitmapRect(0, 0, 652, 51, 100, 100);
  }
  SetupPanel_DrawMinimapFrame();
  DrawCaptions();
  if (g_Setup.gameType == kTypeCustom) {
    SetupPanel_DrawOptionLabels();
    SetupPanel_DrawOptionValues();
  } else if (g_ModePicture) {
    prs_SetConstantColor(kWhite);
    prs_SetRenderSource(g_ModePicture);
    prs_DrawBitmapRect(0, 0, 28, 222, 745, 242);
  }
  // The open list is drawn last, so that it lies over the captions and the mode picture.
  if (DropDownList* open = OpenDropList()) DropList_Draw(open, true);
}

int Lobby_Leave(UiWidget*) {
  if (IsHost()) {
    // Listening stops first, so that no further client joins while the session is being closed.
    widgets::Net_StopListening();
    Net_SendQuit();
    ::Net_EndSession();
  } else {
    // The quit message has to go out before the session ends, while there is still a connection to
    // carry it.
    Net_SendQuit();
    Net_EndSession2();
  }
  Lobby_Free();
  // Lobby_Free just forgets its pointers to the buttons and hot areas; the widgets themselves are
  // cleared here.
  widgets::Widget_ClearAll();
  widgets::Ui_PopupSetOpen(kPopupHostEntry);
  Game_ReturnToMenus();
  widgets::Ui_PopupReturnToMainMenu();
  return 1;
}

void Lobby_Free() {
  // Tested and then nulled, so a second call does not free the picture again.
  if (g_ModePicture) prs_FreeTexture(g_ModePicture);
  g_ModePicture = nullptr;
  for (int slot = widgets::kPageButtons4; slot <= widgets::kPageBackground; ++slot) FreeSlot(slot);
  g_Setup.active = 0;
  g_LobbyOpen = 0;
  SetupList_FreeAll();
  g_ListCatcher = nullptr;
  if (g_Setup.chatList) ChatHistory_Free(static_cast<ScrollList*>(g_Setup.chatList));
  g_Setup.chatList = nullptr;
  // ChatHistory_Free clears this pointer if it is the chat's list; here it is cleared whichever
  // list it names.
  g_StandaloneScrollList = nullptr;
  Setup_FreeMinimaps();
  g_Setup.lobbyStartButton = nullptr;
  g_Setup.startOrReadyButton = nullptr;
  g_Setup.backArea = nullptr;
  g_Lobby = LobbyScreenState{};
}

}  // namespace fe
