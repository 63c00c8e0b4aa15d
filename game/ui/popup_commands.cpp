/*
 * Runs the popup menus: it finds the entries of a menu in the flat kPopupMenuDef table and carries
 * out toggle, back and select commands. Popup_Command chooses the main menu or the match handler
 * by the game's phase, and a selected action entry is passed on to MenuAction or MatchAction with
 * the popup it stood in. The open popup, the highlighted row and the screen to return to are kept
 * in g_Ui. Popup_Init has to run before the lookups, because they rely on the start and count it
 * stores for each menu.
 */
#include "game/ui/popup_commands.h"

#include "game/core/frontend_services.h"
#include "game/core/game_state.h"
#include "game/core/session_services.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/sim/match_request.h"
#include "game/sim/player_commands.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/spell_learning.h"
#include "game/sim/tutorial.h"
#include "game/sim/world_rules.h"
#include "game/ui/info_panels.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_builders.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"

namespace ui {

namespace {

// Lies outside the menu range, so Popup_OpenMenu reports it as -1.
constexpr uint8_t kNoPopup = 255;
constexpr int kMenuMusic = 28;

bool MenuPhase() { return g_Game.menuFlag == 1; }
int Local() { return g_Sim.localPlayer & 3; }

// These items need a target, so selecting one leads to the target choice screen instead of casting
// at once.
bool IsSpellWithTarget(int item) {
  return item == 114 || item == 115 || item == 118 || item == 119 || item == 120;
}

// The main menu's actions, by the popup p the entry stood in.
uint8_t MenuAction(int p, int id, const PopupEntry& e) {
  // MenuCommand has already gone back one menu, or closed the popup, before this runs. Cases that
  // want another popup therefore open it themselves, and p still names the menu the entry was
  // picked in.
  switch (p) {
    case 2: return kPopupDone;
    case 3:
    case 9:
      if (id >= 100 && id <= 109) {
        if (e.parameter < kProfileCount) Profile_Select(e.parameter);
      } else if (id == 98) {
        bool freeSlot = false;
        // A new player needs a free coat slot. When none is left, the same menu is opened again in
        // place of the new player screen.
        for (int i = 0; i < kProfileCount; ++i) freeSlot |= g_Profile.coats[i] == kFreeCoat;
        if (freeSlot) {
          Popup_SetOpen(e.target);
          Screen_SetType(kScreenNewPlayer);
        } else {
          Popup_SetOpen(p);
          Popup_Rebuild(1);
        }
      }
      return kPopupDone;
    case 7:
    case 17:
    case 18:
    case 22:
    case 26:
    case 29:
      // The start request goes in before the menus are left. Popup_Toggle comes last, and it picks
      // its handler from the phase in force at that moment.
      Match_RequestStart(e.target, e.parameter);
      Game_LeaveMenus();
      Popup_Toggle();
      return kPopupDone;
    case 13:
      if (id == 16) {
        g_Ui.quitRequest = 1;
        Popup_SetOpen(13);
        Popup_Rebuild(1);
      } else if (id == 17) {
        // Closing first makes the toggle command open the top menu again; with a popup still open
        // it would close that one instead.
        Popup_SetOpen(-1);
        Screen_SetType(g_Ui.popupReturnScreen);
        Popup_Command(kPopupToggle);
      }
      return kPopupDone;
    case 27:
      if (id == 23) {
        Screen_SetType(kScreenHotseatSetup);
      } else if (id == 44) {
        Popup_SetOpen(28);
        Screen_SetType(kScreenLanBrowser);
      } else if (id == 45) {
        Popup_SetOpen(30);
        Screen_SetType(kScreenHostGame);
      }
      return kPopupDone;
    case 31:
      g_Ui.selectedVideo = e.parameter;
      Game_ChooseVideo(e.parameter);
      // The menu music is closed for the length of the movie and opened again afterwards, whether
      // or not the movie could be shown.
      Music_Close();
      Movie_Play();
      Music_Open(kMenuMusic);
      Music_Play();
      if (const char* why = Movie_Unavailable()) {
        // Nothing showed: the player is told why instead of the page coming back unchanged.
        MessageScreen_Open(why, 300, 100);
        return kPopupDone;
      }
      Popup_SetOpen(31);
      Popup_Rebuild(1);
      return kPopupDone;
    case 32:
      if (id == 16) {
        // The profile is the one noted in submenuParameter when this submenu was opened, since the
        // confirming entry does not name it.
        Profile_Reset(g_Ui.submenuParameter);
        Popup_Rebuild(1);
      }
      return kPopupDone;
    default: return kPopupUnhandled;
  }
}

// The actions of a match, by the popup p the entry stood in.
uint8_t MatchAction(int p, int id, const PopupEntry& e) {
  // The popup is closed and the last game view is back before this runs, so a screen chosen here
  // replaces that view.
  switch (p) {
    case 1:
      if (id == 198) {
        // Chapter 6 returns to the menus and finishes the tutorial directly, while other chapters
        // request the end of the match.
        if (g_Sim.chapter == 6) {
          Game_ReturnToMenus();
          Tutorial_Finish();
          Match_RequestMenu(kGameAbandoned);
        } else {
          Match_RequestEnd(kGameBackToMenu);
        }
        Screen_SetType(kScreenMainMenu);
        if (g_Sim.chapter == 7) {
          // The quit message is sent while the session still exists; the session is then ended by
          // the call that fits the player's role.
          Net_SendQuit();
          if (g_Sim.sessionRole == kRoleHost) {
            Net_EndSession();
          } else {
            Net_EndSession2();
          }
        }
      } else if (id == 9) {
        Screen_SetType(kScreenGameOptions);
      }
      return kPopupDone;
    case 2:
    case 10:
    case 19: return kPopupDone;
    case 11:
    case 12: Cursor_BeginPlacement(e.parameter); return kPopupDone;
    case 15:
      // Learning goes through a command, so every peer draws and writes it at its tick.
      if (id == 14) {
        Cmd_CancelSpellLearning(Local());
      } else if (id == 15) {
        Cmd_LearnSpell(Local());
      } else if (IsSpellWithTarget(e.parameter)) {
        Target_Validate();
        // The spell is only noted here, to be cast once a target has been chosen.
        g_Ui.pendingSpellItem = e.parameter;
        Cursor_SelectStrongest(27);
        Screen_SetType(kScreenTargetChoice);
      } else {
        Cmd_CastSpell(Local(), 0, e.parameter, 1);
      }
      return kPopupDone;
    case 16:
      if (id == 14) {
        Cmd_CancelResearch(Local(), 1);
      } else {
        Cmd_Research(Local(), e.parameter);
        // 255 stands for no selection, so ordering research drops the selected piece and weapon.
        g_Ui.selectedPiece = 255;
        g_Ui.selectedWeapon = 255;
      }
      return kPopupDone;
    case 20: Cmd_SendGold(Local(), e.parameter, 1000); return kPopupDone;
    case 21:
      if (id == 16) {
        Game_ReturnToMenus();
        Match_RequestMenu(kGameBackToMenu);
        Screen_SetType(kScreenMainMenu);
      }
      return kPopupDone;
    default: return kPopupUnhandled;
  }
}

// The highlighted row's entry position, or -1 when the row is stale or greyed (result in *r).
int SelectedPosition(uint8_t* result) {
  // The row is checked before it indexes rowList, and the entry found there before it indexes
  // enabled. A row and its entry can differ: if rowList[1] is 3, highlighting row 1 selects entry
  // 3.
  if (Popup_OpenMenu() < 0 || g_Ui.highlightedRow >= g_Ui.rowCount ||
      g_Ui.highlightedRow >= kPopupMaxRows) {
    *result = kPopupGreyed;
    return -1;
  }
  const int e = g_Ui.rowList[g_Ui.highlightedRow];
  if (e >= kPopupMaxRows || g_Ui.enabled[e] != 1) {
    *result = kPopupGreyed;
    return -1;
  }
  return e;
}

uint8_t MenuCommand(uint8_t command) {
  switch (command) {
    case kPopupToggle:
      if (Popup_OpenMenu() < 0) {
        // The current screen is noted before the switch, so that closing the popup can return to
        // it.
        g_Ui.popupReturnScreen = ML_MenueTyp;
        Popup_SetOpen(0);
        Screen_SetType(kScreenMainMenu);
        Popup_Rebuild(1);
      } else {
        Popup_SetOpen(-1);
        Screen_SetType(g_Ui.popupReturnScreen);
      }
      return kPopupDone;
    case kPopupBack: {
      // Popup 25 has its settings applied on leaving, both here and on a selection, and before the
      // open menu changes.
      if (Popup_OpenMenu() == 25) OptionsPopup_Apply();
      const int back = Popup_BackMenu(Popup_OpenMenu());
      // A menu without a parent falls back to menu 0, so the back command does not close the main
      // menu.
      Popup_SetOpen(back < 0 ? 0 : back);
      Popup_Rebuild(1);
      return kPopupDone;
    }
    case kPopupSelect: {
      if (Popup_OpenMenu() == 25) OptionsPopup_Apply();
      uint8_t result = kPopupDone;
      const int e = SelectedPosition(&result);
      if (e < 0) return result;
      const int p = Popup_OpenMenu();
      // Keeps the chosen position for each menu separately.
      g_Ui.remembered[p] = static_cast<uint8_t>(e);
      const int id = Popup_EntryIdAt(p, e);
      const PopupEntry& entry = Popup_Entry(id);
      switch (entry.kind) {
        case kEntrySubmenu:
          Popup_SetOpen(entry.target);
          g_Ui.submenuParameter = entry.parameter;
          Popup_Rebuild(1);
          return kPopupDone;
        case kEntrySubScreen: g_Ui.mainMenuSubScreen = entry.target; return kPopupDone;
        case kEntryAction: {
          // The parent menu is opened before the action runs, so that an action can still override
          // it. Without a parent the popup closes and the earlier screen returns.
          const int back = Popup_BackMenu(p);
          Popup_SetOpen(back);
          if (back < 0) {
            Screen_SetType(g_Ui.popupReturnScreen);
          } else {
            Popup_Rebuild(1);
          }
          return MenuAction(p, id, entry);
        }
        default: return kPopupNothing;
      }
    }
    default: return kPopupNothing;
  }
}

uint8_t MatchCommand(uint8_t command) {
  switch (command) {
    case kPopupToggle:
      if (Popup_OpenMenu() < 0) {
        g_Ui.popupReturnScreen = ML_MenueTyp;
        Popup_SetOpen(10);
        Popup_Rebuild(1);
        // A popup without rows is closed by the rebuild; then there is nothing to show.
        if (Popup_OpenMenu() >= 0) Screen_SetType(kScreenGameMenu);
        return kPopupDone;
      }
      // Toggling while a popup is open falls through to the back command, which closes it; in a
      // match, going back does not climb to a parent menu.
      [[fallthrough]];
    case kPopupBack:
      if (Popup_OpenMenu() >= 0) {
        Popup_SetOpen(-1);
        Screen_SetType(g_Ui.popupReturnScreen);
      }
      return kPopupDone;
    case kPopupCastle:
      g_Ui.popupReturnScreen = ML_MenueTyp;
      Popup_SetOpen(4);
      Popup_Rebuild(1);
      // The rebuild may have closed the popup for lack of rows, so the screen changes just when it
      // is still open.
      if (Popup_OpenMenu() >= 0) Screen_SetType(kScreenGameMenu);
      return kPopupDone;
    case kPopupSelect: {
      uint8_t result = kPopupDone;
      const int e = SelectedPosition(&result);
      if (e < 0) return result;
      const int p = Popup_OpenMenu();
      g_Ui.remembered[p] = static_cast<uint8_t>(e);
      const int id = Popup_EntryIdAt(p, e);
      const PopupEntry& entry = Popup_Entry(id);
      switch (entry.kind) {
        case kEntrySubmenu:
          Popup_SetOpen(entry.target);
          g_Ui.submenuParameter = entry.parameter;
          Popup_Rebuild(1);
          return kPopupDone;
        case kEntryScreenSwitch:
          Popup_SetOpen(-1);
          Screen_SetType(g_Ui.popupReturnScreen);
          Screen_SetType(entry.target);
          return kPopupDone;
        case kEntryAction:
          // Closing the popup and restoring the game view come before the action, otherwise they
          // would undo a screen that the action opens.
          Popup_SetOpen(-1);
          Screen_SetType(Screen_LastGameView());
          return MatchAction(p, id, entry);
        default: return kPopupNothing;
      }
    }
    default: return kPopupNothing;
  }
}

}  // namespace

int Popup_OpenMenu() {
  const uint8_t open = g_Ui.openPopup;
  return open < kPopupMenuCount ? open : -1;
}

// A menu outside the range, such as -1, closes the popup.
void Popup_SetOpen(int menu) {
  g_Ui.openPopup = menu >= 0 && menu < kPopupMenuCount ? static_cast<uint8_t>(menu) : kNoPopup;
}

int Popup_MenuEntryCount(int menu) {
  return menu >= 0 && menu < kPopupMenuCount ? g_Ui.menuCount[menu] : 0;
}

int Popup_BackMenu(int menu) {
  if (menu < 0 || menu >= kPopupMenuCount) return -1;
  // The value at a menu's start is its parent; one outside the menu range means that it has none.
  const int i = g_Ui.menuStart[menu];
  if (i < 0 || i >= kPopupMenuDefLength) return -1;
  const int back = kPopupMenuDef[i];
  return back >= 0 && back < kPopupMenuCount ? back : -1;
}

int Popup_EntryIdAt(int menu, int position) {
  if (position < 0 || position >= Popup_MenuEntryCount(menu)) return -1;
  // Entries follow the parent value, hence the extra 1: position 0 of a menu starting at 4 is read
  // from index 5.
  const int i = g_Ui.menuStart[menu] + 1 + position;
  if (i >= kPopupMenuDefLength) return -1;
  const int id = kPopupMenuDef[i];
  return id >= 0 && id < kPopupEntryCount ? id : -1;
}

// Each menu is stored as its parent, its entry ids and a closing -2. For -1, 5, 6, -2, 0, 7, -2,
// menu 0 starts at 0 with two entries. Menu 1 starts at 0 + 2 + 2 = 4 with one, the 2 covering the
// parent and the end mark.
void Popup_BuildIndex() {
  int i = 1;
  for (int m = 0; m < kPopupMenuCount; ++m) {
    int count = 0;
    while (i + count < kPopupMenuDefLength && kPopupMenuDef[i + count] != -2) ++count;
    g_Ui.menuCount[m] = static_cast<uint8_t>(count > kPopupMaxRows ? kPopupMaxRows : count);
    g_Ui.menuStart[m] =
        static_cast<int16_t>(m == 0 ? 0 : g_Ui.menuStart[m - 1] + g_Ui.menuCount[m - 1] + 2);
    i += count + 2;
  }
}

void Popup_Init() {
  Popup_BuildIndex();
  g_Ui.visibleRows = -1;
}

uint8_t Popup_Command(uint8_t command) {
  return MenuPhase() ? MenuCommand(command) : MatchCommand(command);
}

void Popup_Toggle() { Popup_Command(kPopupToggle); }
void Popup_GoBack() { Popup_Command(kPopupBack); }
void Popup_SelectEntry() { Popup_Command(kPopupSelect); }

// Unlike SelectedPosition this does not look at the enabled flags, so a greyed entry still yields
// its id.
int Popup_CurrentEntryId() {
  const int menu = Popup_OpenMenu();
  if (menu < 0 || g_Ui.highlightedRow >= kPopupMaxRows) return -1;
  return Popup_EntryIdAt(menu, g_Ui.rowList[g_Ui.highlightedRow]);
}

// The pointer leads into the shared entry table and must not be freed; it is null when no entry is
// highlighted.
const PopupEntry* Popup_CurrentEntry() {
  const int id = Popup_CurrentEntryId();
  return id >= 0 ? &kPopupEntries[id] : nullptr;
}

void Screen_OnKey(uint32_t code) {
  // Other codes are ignored.
  if (code != kScreenKeyLevelLoaded) return;
  // The level is loaded: the game-info page lists the settings the match was set up with.
  Hud_TakeMatchSettings();
  Screen_SetType(kScreenCastleView);
}

void Setup_CloseScreens() {
  if (!Setup_IsActive()) return;
  // The setup screens are tested in a fixed order and the first open one is freed, so a call frees
  // at most one.
  if (SetupScreen_IsOpen(0)) {
    Lobby_Free();
  } else if (SetupScreen_IsOpen(1)) {
    ScenarioSetup_Free();
  } else if (SetupScreen_IsOpen(2)) {
    HotseatSetup_Free();
  } else if (SetupScreen_IsOpen(3)) {
    LanBrowser_Free();
  }
}

}  // namespace ui
