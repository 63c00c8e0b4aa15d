// The main menu's popup panel drawing: the thumbnail picture's loading and ownership, the quit
// confirmation, the arrows, label slots; and the sample set holding every file it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/core/game_state.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/ui/entry_texts.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/popup_rules.h"
#include "game/ui/tests/ui_test_support.h"
#include "platform/archive/archive.h"
#include "tools/testkit/screen_type.h"

namespace ui {
namespace {

using uitest::g_Recorded;

// Draws the main menu's popup panel through a recording fixture and checks what reached it. A test
// opens a menu, draws, and then reads the texts, loads and frees from g_Recorded, or the widgets
// and their states from g_PopupPanel. The panel, its picture and g_Ui are global and last from one
// draw to the next, which is why TearDown frees the picture. The last test uses no fixture: it
// looks up the picture names in the real archive.
class PopupDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenTypeForTest(kScreenMainMenu);
    g_Game.menuFlag = 1;
  }
  void TearDown() override { Popup_FreePicture(); }
  // Counts exact matches instead of looking for one, so a text drawn twice shows up as well.
  int TextsDrawn(const std::string& text) {
    int n = 0;
    for (const auto& t : g_Recorded.texts) n += t.text == text;
    return n;
  }
  uitest::Fixture fixture;
};

TEST_F(PopupDrawTest, AThumbnailIsLoadedOnceAndKeptForTheSameIndex) {
  // The campaign popup (6) shows its information box; chapters 1-4 have thumbnails 29-32.
  Popup_SetOpen(6);
  Popup_Rebuild(1);
  ui::g_Ui.highlightedRow = 0;
  Popup_Draw();
  Popup_Draw();
  // Two draws, one load. The whole list is compared, so loading another picture here would fail
  // too.
  ASSERT_EQ(g_Recorded.loaded, std::vector<std::string>({"images/MenuItems/small/Queen_0.jpg"}));
  ui::g_Ui.highlightedRow = 1;
  Popup_Draw();
  EXPECT_EQ(g_Recorded.loaded.back(), "images/MenuItems/small/Queen_1.jpg");
  EXPECT_EQ(g_Recorded.freed, 1);  // the old picture went first
  Popup_FreePicture();
  EXPECT_EQ(widgets::g_PopupPanel.popupPicture, nullptr);
  // The remembered index has to go together with the picture; otherwise the next draw of that row
  // could take it as still loaded.
  EXPECT_EQ(ui::g_Ui.cachedThumbnail, 0u);
  Popup_FreePicture();  // nothing left to free twice
  EXPECT_EQ(g_Recorded.freed, 2);
}

TEST_F(PopupDrawTest, TheQuitConfirmationHidesTheFrameButtonAndTheProfileName) {
  std::snprintf(g_Profile.names[0], kProfileNameSize, "Gunhild");
  g_Profile.currentProfile = 0;
  Popup_Command(kPopupToggle);
  Popup_Draw();
  EXPECT_EQ(TextsDrawn("Gunhild"), 1);
  Popup_OnFrameButton(nullptr);
  ASSERT_EQ(Popup_OpenMenu(), 13);
  // Drops the texts of the first draw, in which the name was still shown.
  g_Recorded.texts.clear();
  Popup_Draw();
  EXPECT_EQ(TextsDrawn("Gunhild"), 0);
  ASSERT_NE(widgets::g_PopupPanel.frameButton, nullptr);
  // The button's widget stays in the panel, but as a disabled hot area, so the pointer is still
  // set.
  EXPECT_EQ(widgets::g_PopupPanel.frameButton->kind, kWidgetHotArea);
  EXPECT_EQ(widgets::g_PopupPanel.frameButton->state, kWidgetDisabled);
}

TEST_F(PopupDrawTest, ArrowsAreDisabledAtTheEndsOfTheList) {
  for (int i = 0; i < 10; ++i) g_Profile.coats[i] = static_cast<uint8_t>(i);
  Popup_SetOpen(9);
  Popup_Rebuild(1);
  ASSERT_NE(widgets::g_PopupPanel.upArrow, nullptr);
  Popup_Draw();
  EXPECT_EQ(widgets::g_PopupPanel.upArrow->state, kWidgetDisabled);
  EXPECT_EQ(widgets::g_PopupPanel.downArrow->state, kWidgetNormal);
  // Six rows are visible at once, so the last offset is rowCount - 6: ten rows would end at offset
  // 4, showing rows 4 to 9. Drawing alone updates the arrows, with no rebuild.
  ui::g_Ui.scrollOffset = ui::g_Ui.rowCount - 6;
  Popup_Draw();
  EXPECT_EQ(widgets::g_PopupPanel.upArrow->state, kWidgetNormal);
  EXPECT_EQ(widgets::g_PopupPanel.downArrow->state, kWidgetDisabled);
}

TEST_F(PopupDrawTest, LabelSlotsHoldSixtyThreeCharactersAndStaleWidgetsAreForgotten) {
  const std::string longLabel(200, 'L');
  // Entry 21 is the root menu's third row, and its label is at twice its id, index 42.
  g_TooltipTable[2 * 21] = longLabel.c_str();
  Popup_Command(kPopupToggle);
  EXPECT_EQ(std::string(ui::g_Ui.labels[2]), std::string(63, 'L'));  // the third root row
  // The table keeps a bare pointer into longLabel, which ends with this test, so it must point
  // elsewhere before then.
  g_TooltipTable[2 * 21] = "";
  widgets::Widget_ClearAll();  // a screen change empties the list under the panel
  Popup_Draw();
  // The panel's pointers led into the emptied list, so the draw has to clear them and not follow
  // them.
  EXPECT_EQ(widgets::g_PopupPanel.frameButton, nullptr);
  EXPECT_EQ(widgets::g_PopupPanel.rowWidgets[0], nullptr);
}

TEST(InterfaceSampleData, EveryFileThePopupPanelOpensIsInTheSampleSet) {
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  std::vector<std::string> names = {"images/MenuItems/optionen_steinblende.jpg",
                                    "images/MenuItems/mainmenu_bck.jpg"};
  for (const char* depth : {"16Bit", "32Bit"}) {
    for (const char* sheet : {"0640Karte", "1024Karte", "mainbuttons01", "mainbuttons02",
                              "mainbuttons03", "maindrachen_links", "maindrachen_rechts"}) {
      names.push_back(std::string("images/MenuItems/") + depth + "/" + sheet + ".tga");
    }
  }
  // Every thumbnail an entry names that is a picture file.
  for (int id = 0; id < kPopupEntryCount; ++id) {
    const std::string name = Popup_ThumbnailName(Popup_Entry(id).thumbnail);
    // Names such as "NO_IMAGE" or "LOGO" are no files and are passed over. The length test comes
    // first because "09" has two characters, and 2 - 4 would wrap to a huge position and make
    // compare throw.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0) {
      names.push_back("images/MenuItems/small/" + name);
    }
  }
  for (const std::string& name : names) {
    ArcMember* member = arc_CreateFile(container, name.c_str());
    EXPECT_NE(member, nullptr) << name;
    // Each opened member is released before the container it came from.
    if (member) arc_ReleaseFile(member);
  }
  arc_ReleaseContainer(container);
}

}  // namespace
}  // namespace ui
