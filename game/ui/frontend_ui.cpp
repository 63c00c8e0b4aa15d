/*
 * Adapts the interface's popup and screen functions to the service object the front end calls.
 * Nearly every method forwards directly or reads and writes a field of the shared interface state,
 * so the object itself holds no data.
 */
#include "game/ui/frontend_ui.h"

#include "game/sim/ui_hooks.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/popup_rules.h"
#include "game/ui/popup_tables.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"

namespace ui {

namespace {

class InterfaceForFrontend final : public widgets::FrontendUiServices {
 public:
  void Ui_PopupReturnToMainMenu() override {
    // The screen type is written directly, and before the command, so the Back command already
    // runs with the main menu as the current screen.
    ML_MenueTyp = kScreenMainMenu;
    Popup_Command(kPopupBack);
  }
  int Ui_PopupOpenMenu() override { return Popup_OpenMenu(); }
  void Ui_PopupSetOpen(int menu) override { Popup_SetOpen(menu); }
  void Ui_PopupRebuild(int force) override { Popup_Rebuild(force); }
  int Ui_PopupCurrentEntry() override { return Popup_CurrentEntryId(); }
  int Ui_PopupEntrySymbol(int entry) override { return Popup_EntrySymbol(entry); }
  int Ui_PopupEntryParameter(int entry) override { return Popup_Entry(entry).parameter; }
  void Ui_PopupDraw() override { Popup_Draw(); }
  int Ui_PopupHighlightedRow() override { return g_Ui.highlightedRow; }
  void Ui_PopupSetHighlightedRow(int row) override {
    // The row is stored in one byte, so -1 becomes 255.
    g_Ui.highlightedRow = static_cast<uint8_t>(row);
  }
  int Ui_MainMenuPage() override { return g_Ui.mainMenuSubScreen; }
  void Ui_ShowMainMenuPopup() override { g_Ui.mainMenuSubScreen = 0; }
  void Ui_SetScreen(int type) override { Screen_SetType(static_cast<uint8_t>(type)); }
  // The namespace prefix is required: without it the name would find this method and call itself
  // forever.
  int Ui_BackToMainMenu(UiWidget* widget) override { return ui::Ui_BackToMainMenu(widget); }
};

InterfaceForFrontend g_ForFrontend;

}  // namespace

void FrontendUi_Install() { widgets::FrontendUi_Install(&g_ForFrontend); }

}  // namespace ui
