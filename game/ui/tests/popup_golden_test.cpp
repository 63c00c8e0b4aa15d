// The main menu's popup panel and a rich-text panel drawn by the real renderer library on a
// headless screen, on the sample data, compared with golden pictures. After an intended change,
// rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/ui_tests --gtest_filter='PopupGolden*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/tests/golden_fixture.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"
#include "platform/archive/archive.h"
#include "platform/window/window.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/screen_type.h"

namespace ui {
namespace {

class PopupGoldenTest : public uitest::GoldenTest {
 protected:
  void TearDown() override {
    Popup_FreePicture();
    GoldenTest::TearDown();
  }
  void Open(int width, int height) { OpenMenuScreen("ui golden", width, height); }
  void ShowRootPopup() {
    SetScreenTypeForTest(kScreenMainMenu);
    g_Game.menuFlag = 1;
    ui::g_Ui.symbolNumber = 8;
    Popup_Command(kPopupToggle);
    ASSERT_EQ(Popup_OpenMenu(), 0);
    // The pointer rests on the second row: it is highlighted.
    g_UiMouse.x = 300;
    g_UiMouse.y = widgets::g_PopupPanel.rowWidgets[1]->y + 10;
    widgets::Widget_HandleMouse();
    Popup_Draw();
  }
  void ShowRichPanel() {
    widgets::Panel_DrawBackground(40, 60, 360, 200);
    widgets::Panel_DrawBorder(420, 60, 200, 120);
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetConstantColor(0xFFFFFFFFu);
    widgets::Text_DrawRich(
        "Die @RBurg@@ von @V steht. @n @GGold@@ und @YRuhm@@ warten auf den, der "
        "sie @Bverteidigt.@@ Ein sehr langes Wort: Zinnwachtverteidigungsanlage!",
        52, 72, 336, 176, 18, 6);
  }
};

TEST_F(PopupGoldenTest, MainPopupAt800By600) {
  Open(800, 600);
  ShowRootPopup();
  Compare("main_popup_800.tga");
}

TEST_F(PopupGoldenTest, MainPopupAt1024By768) {
  Open(1024, 768);
  ShowRootPopup();
  Compare("main_popup_1024.tga");
}

TEST_F(PopupGoldenTest, RichTextPanelAt800By600) {
  Open(800, 600);
  ShowRichPanel();
  Compare("rich_panel_800.tga");
}

TEST_F(PopupGoldenTest, RichTextPanelAt1024By768) {
  Open(1024, 768);
  ShowRichPanel();
  Compare("rich_panel_1024.tga");
}

}  // namespace
}  // namespace ui
