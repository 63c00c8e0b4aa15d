/*
 * Connects the interface to the callers that know it through abstract classes: the shell, the
 * simulation and the other rooms. Three adapters without data of their own forward each call to
 * the ui or widgets functions, or read the interface's record directly. Ui_InstallSubsystem
 * registers them along with the frame, front-end and screen-table parts, while Ui_InstallRead
 * registers the reading side alone.
 */
#include "game/ui/ui_install.h"

#include "game/core/ui_services.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/entry_texts.h"
#include "game/ui/event_log.h"
#include "game/ui/frame_ui.h"
#include "game/ui/frontend_ui.h"
#include "game/ui/hotkeys.h"
#include "game/ui/hud_art_scope.h"
#include "game/ui/hud_draw.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_switch.h"
#include "game/ui/shop_preview.h"
#include "game/ui/ui_state.h"
#include "game/ui/view_exchange.h"
#include "game/widgets/widget_list.h"

using ui::g_Ui;
using ui::ML_MenueTyp;

namespace {

// What the program shell asks of the interface.
class InterfaceServices : public UiServices {
 public:
  // The second argument of the call is dropped; the interface acts on the key alone.
  void Screen_OnKey(int key, int) override { ui::Screen_OnKey(static_cast<uint32_t>(key)); }
  void Popup_Init() override { ui::Popup_Init(); }
  void Popup_SetOpen(int menu) override { ui::Popup_SetOpen(menu); }
  void Popup_Toggle() override { ui::Popup_Toggle(); }
  void Widget_HandleMouse() override { widgets::Widget_HandleMouse(); }
  void Widget_CallRightPressHook() override { widgets::Widget_CallRightPressHook(); }
  void Widget_CallRightReleaseHook() override { widgets::Widget_CallRightReleaseHook(); }
  void Setup_CloseScreens() override { ui::Setup_CloseScreens(); }
  void EventLog_Reset() override { ui::EventLog_Reset(); }
  void ChatTicker_Reset() override { ui::ChatTicker_Reset(); }
  void ChatTicker_AddLine(const char* text, uint32_t tick, int colour) override {
    // Null text adds no line. The tick becomes signed here, so values from 0x80000000 up arrive as
    // negative numbers.
    if (text) ui::ChatTicker_Add(text, static_cast<int32_t>(tick), colour);
  }
  void Hotkeys_Process() override { ui::Hotkeys_Process(); }
  void Cursor_SelectNextWeapon() override { ui::Cursor_SelectNextWeapon(); }
  void Hud_LoadButtonSheets() override { ui::Hud_LoadButtonSheets(); }
  void ShopPreview_Release() override { ui::ShopPreview_Release(); }
  int Hud_Draw() override {
    // The scope object must outlive the draw: it is built before Hud_Draw runs and destroyed only
    // once the result has been computed.
    ui::HudArtScope art;
    return ui::Hud_Draw();
  }
  void View_ReadInterface(LocalView* view) override { ui::View_ReadInterface(view); }
};

// What the simulation asks of the interface.
class InterfaceHooks : public UiHooks {
 public:
  // Only the low byte of the type survives the cast, so types must lie in 0 to 255.
  void Screen_SetType(int type) override { ui::Screen_SetType(static_cast<uint8_t>(type)); }
  void Popup_Rebuild(int force) override { ui::Popup_Rebuild(force); }
  void Cursor_ValidatePlacement() override { ui::Cursor_ValidatePlacement(); }
  void Cursor_Refresh() override { ui::Cursor_Refresh(); }
  // The event's last argument is not passed on.
  void EventLog_Post(int message, int a, int b, int) override { ui::EventLog_Post(message, a, b); }
  void View_Take(const LocalView& view, uint32_t fields) override { ui::View_Take(view, fields); }
};

// What the other rooms read of the interface's record.
class InterfaceRead : public UiRead {
 public:
  // Each read goes to the live record, so a caller sees a change at once, even in the middle of a
  // tick.
  uint8_t Screen_CurrentType() override { return ML_MenueTyp; }
  uint8_t Ui_SelectedWeapon() override { return g_Ui.selectedWeapon; }
  uint8_t Ui_SelectedPiece() override { return g_Ui.selectedPiece; }
  uint8_t Ui_PlacementKind() override { return g_Ui.placementKind; }
  uint8_t Ui_ViewedPlayer() override { return g_Ui.viewedPlayer; }
  bool Ui_QuitRequested() override { return g_Ui.quitRequest != 0; }
  uint8_t Ui_PopupReturnScreen() override { return g_Ui.popupReturnScreen; }
};

}  // namespace

// The adapters are static because the installers are given their addresses, which must stay valid
// after this function returns. A second call registers the same objects again.
void Ui_InstallSubsystem() {
  static InterfaceServices services;
  static InterfaceHooks hooks;
  Ui_Install(&services);
  Ui_InstallHooks(&hooks);
  Ui_InstallRead();
  ui::FrameUi_Install();
  ui::FrontendUi_Install();
  Ui_InstallScreens();
}

void Ui_InstallRead() {
  // Static for the same reason: the pointer outlives this call.
  static InterfaceRead read;
  UiRead_Install(&read);
}
