/*
 * Runs the hotseat setup screen over chosen profiles: Profiles fills the profile table,
 * HotseatSetup_Build reads it into lists and slots, and the tests then click widgets through their
 * own callbacks and look at the resulting records or the log of drawing calls. The choices,
 * widgets and slots are globals shared by the tests, so the fixture clears slots on both sides.
 * Profiles must come before Build, and Free before a second Build.
 */
#include "game/frontend/hotseat_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::g_Log;

class HotseatSetupTest : public ::testing::Test {
 protected:
  fetest::Fixture fixture;
  // The fixture member is constructed before this body runs and destroyed after the destructor's
  // body, so its set-up is in place for both.
  HotseatSetupTest() {
    Session_ClearSlots();
    g_Slots = SlotTable{};
    SetScreenTypeForTest(8);
  }
  ~HotseatSetupTest() override {
    // Tests that start the game or go back have already closed the setup, so it is freed only
    // while still open.
    if (g_HotseatSetupOpen) HotseatSetup_Free();
    Session_ClearSlots();
    g_Slots = SlotTable{};
    g_ModePicture = nullptr;
  }
  // Uses the given profiles (a free coat marks the others).
  static void Profiles(std::initializer_list<int> used) {
    for (int p = 0; p < 10; ++p) g_Profile.coats[p] = kFreeCoat;
    for (int p : used) {
      g_Profile.coats[p] = static_cast<uint8_t>(p);
      std::snprintf(g_Profile.names[p], kProfileNameSize, "Spieler%d", p);
    }
    // The first profile named becomes the current one, so the list must hold at least one entry.
    g_Profile.currentProfile = static_cast<uint8_t>(*used.begin());
  }
  static DropDownList& L(int id) { return *SetupList(id); }
  static UiWidget* Find(int id) {
    // Returns the first widget with this id in list order, or null when the screen has none.
    for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
      if (w->id == id) return w;
    }
    return nullptr;
  }
  static bool Logged(const std::string& call) {
    return std::find(g_Log.calls.begin(), g_Log.calls.end(), call) != g_Log.calls.end();
  }
  // Opens a list through its header and chooses row `r`.
  static void Choose(int id, int r) {
    DropDownList& l = L(id);
    l.header->click(l.header);
    // When the list did not open, this stops only the helper, not the calling test, and keeps the
    // row click below from running on a closed list. The row number is not checked against the
    // rows, so it must exist.
    ASSERT_EQ(OpenDropList(), &l) << id;
    l.rows[static_cast<size_t>(r)]->click(l.rows[static_cast<size_t>(r)]);
  }
};

TEST_F(HotseatSetupTest, BuildSetsTheRecordTheSlotsAndTheLoadedArt) {
  Profiles({2, 5, 7});
  // Picks the 16Bit folder that the texture path checked below contains.
  g_Settings.textureDepth = 16;
  HotseatSetup_Build();
  EXPECT_EQ(g_HotseatSetupOpen, 1u);
  EXPECT_EQ(g_Setup.active, 1);
  EXPECT_EQ(g_Setup.gameType, kTypeCustom);
  EXPECT_EQ(g_Setup.counters[5], 1500);  // the tactics preset
  EXPECT_EQ(g_Setup.switches[11], 0);
  EXPECT_EQ(g_Setup.switches[15], 0);
  EXPECT_EQ(g_MenuArt.loadedPage, kUnknown);
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[9]),
            "images/MenuItems/multiplayer_bck.jpg");
  EXPECT_EQ(fetest::TextureName(widgets::g_InterfaceTextures[7]),
            "images/MenuItems/16Bit/mainbuttons04.tga");
  // Kind -2 marks the two slots in play, -1 the two unused ones; in the loop s <= 1 makes the same
  // split.
  const int8_t kinds[4] = {-2, -2, -1, -1};
  for (int s = 0; s < 4; ++s) {
    const SetupSlot& slot = g_Slots.slots[s];
    EXPECT_EQ(slot.slotKind, kinds[s]) << s;
    EXPECT_EQ(slot.occupied, s <= 1 ? 1 : 0) << s;
    EXPECT_EQ(g_Setup.slotEditable[s], s <= 1 ? 1u : 0u) << s;
    EXPECT_EQ(slot.team, s) << s;
    // Each slot has five lists here, found by a base number plus the slot: slot 1 has 3, 7, 11, 15
    // and 20. Only the last three of them can open, and only in slots 0 and 1.
    EXPECT_EQ(L(2 + s).state, kListDisabled) << s;
    EXPECT_EQ(L(6 + s).state, kListDisabled) << s;
    EXPECT_EQ(L(10 + s).state, s <= 1 ? kListClosed : kListDisabled) << s;
    EXPECT_EQ(L(14 + s).state, s <= 1 ? kListClosed : kListDisabled) << s;
    EXPECT_EQ(L(19 + s).state, s <= 1 ? kListClosed : kListEmpty) << s;
  }
  EXPECT_STREQ(g_Slots.slots[0].name, "Spieler2");
  // The switch and counter controls this screen has, and those it leaves out.
  for (int id : {1000, 1004, 1005, 1008, 1010, 1012, 2000, 2004, 2007, 2008, 2018, 2500, 2501}) {
    EXPECT_NE(Find(id), nullptr) << id;
  }
  for (int id : {1009, 1011, 1013, 1014, 2005, 2006, 2015, 2016}) {
    EXPECT_EQ(Find(id), nullptr) << id;
  }
  EXPECT_EQ(Find(1005)->sourceY, 66);
  EXPECT_EQ(Find(2501)->tooltipId, 45);
}

TEST_F(HotseatSetupTest, TheNameListsOfferTheUsedProfiles) {
  Profiles({2, 5, 7});
  HotseatSetup_Build();
  // Rows follow the used profiles in order: 0 is profile 2, 1 is profile 5, 2 is profile 7. The
  // placeholder is stored as item 3 but not counted, which is why count and size differ.
  EXPECT_EQ(g_HotseatProfiles.count, 3);
  EXPECT_EQ(L(10).list.count, 3);
  EXPECT_EQ(L(10).list.items.size(), 4u);  // and the placeholder
  EXPECT_EQ(L(11).list.items[2], "Spieler7");
  EXPECT_EQ(L(10).selection, 0);
  EXPECT_EQ(L(11).selection, 1);
  EXPECT_EQ(L(12).selection, 3);  // the placeholder of an unused slot
  EXPECT_EQ(g_HotseatChosenProfiles[0], 2);
  EXPECT_EQ(g_HotseatChosenProfiles[1], 5);
  EXPECT_EQ(L(11).list.highlightedRow, 3);  // not moved until closed once
  EXPECT_EQ(L(10).hasScrollBar, 0);
}

TEST_F(HotseatSetupTest, StartIsLiveOnlyForTwoDifferentProfiles) {
  Profiles({2, 5, 7});
  HotseatSetup_Build();
  ui::g_Ui.mainMenuSubScreen = 0;
  MainMenu_Draw(255);
  UiWidget* start = g_Setup.startOrReadyButton;
  EXPECT_EQ(start->state, kWidgetNormal);
  // Row 0 is profile 2, which slot 0 already holds, so both players would have the same profile.
  Choose(11, 0);
  EXPECT_EQ(g_Slots.slots[1].computerNameChoice, 0);
  MainMenu_Draw(255);  // the frame's rule sees the choice of the frame before
  MainMenu_Draw(255);
  EXPECT_EQ(g_HotseatChosenProfiles[1], 2);
  EXPECT_EQ(start->state, kWidgetDisabled);
  Choose(11, 2);
  MainMenu_Draw(255);
  MainMenu_Draw(255);
  EXPECT_EQ(g_HotseatChosenProfiles[1], 7);
  EXPECT_EQ(start->state, kWidgetNormal);
}

TEST_F(HotseatSetupTest, ASingleOrNoProfileLeavesStartDisabled) {
  Profiles({4});
  HotseatSetup_Build();
  // With one profile there is no second row to preselect, so slot 1 falls back to row 0 and both
  // slots hold profile 4.
  EXPECT_EQ(L(11).selection, 0);
  EXPECT_EQ(g_HotseatChosenProfiles[0], 4);
  EXPECT_EQ(g_HotseatChosenProfiles[1], 4);
  MainMenu_Draw(255);
  EXPECT_EQ(g_Setup.startOrReadyButton->state, kWidgetDisabled);
  HotseatSetup_Free();
  // Frees the coats directly, since Profiles cannot take an empty list: it reads the first entry.
  for (int p = 0; p < 10; ++p) g_Profile.coats[p] = kFreeCoat;
  HotseatSetup_Build();
  EXPECT_EQ(g_HotseatChosenProfiles[0], kNoProfile);
  EXPECT_EQ(g_HotseatChosenProfiles[1], kNoProfile);
}

TEST_F(HotseatSetupTest, ManyProfilesGetAScrollBar) {
  Profiles({0, 1, 2, 3, 4, 5, 6});
  HotseatSetup_Build();
  EXPECT_EQ(L(10).hasScrollBar, 1);
  EXPECT_EQ(L(10).list.visibleRows, 5);
}

TEST_F(HotseatSetupTest, FixedListsDoNotOpen) {
  Profiles({2, 5});
  HotseatSetup_Build();
  // Some lists from each of the five groups: slots 0 and 3 of the first, 0 and 1 of the second,
  // and the unused slot 2 of the others.
  for (int id : {2, 5, 6, 7, 12, 16, 21}) {
    DropDownList& l = L(id);
    l.header->click(l.header);
    EXPECT_EQ(OpenDropList(), nullptr) << id;
  }
  L(10).header->click(L(10).header);
  EXPECT_EQ(OpenDropList(), &L(10));
}

TEST_F(HotseatSetupTest, TheRulesBaseAndOptionsShowOnlyForCustom) {
  Profiles({2, 5});
  HotseatSetup_Build();
  // Emptied before each draw, so that a line found afterwards comes from that draw alone.
  g_Log.calls.clear();
  HotseatSetup_Draw();
  EXPECT_TRUE(Logged("Text 40 226 " + std::string(Phrase_Get(394))));
  EXPECT_TRUE(Logged("Text 655 390 " + std::string(Phrase_Get(400))));
  EXPECT_EQ(L(0).header->state, kWidgetNormal);
  UiWidget* arcade = g_Setup.gameTypeButtons[0];
  arcade->click(arcade);
  EXPECT_EQ(g_Setup.gameType, kTypeArcade);
  g_Log.calls.clear();
  HotseatSetup_Draw();
  EXPECT_FALSE(Logged("Text 655 390 " + std::string(Phrase_Get(400))));
  EXPECT_TRUE(Logged("Draw 0 0 28 222 745 242"));
  EXPECT_EQ(L(0).header->state, kWidgetDisabled);
  EXPECT_EQ(L(0).arrow->kind, kWidgetHotArea);
}

TEST_F(HotseatSetupTest, TheMinimapFollowsTheOpenMapList) {
  Profiles({2, 5});
  HotseatSetup_Build();
  DropDownList& map = L(1);
  map.header->click(map.header);
  map.rows[4]->hover(map.rows[4]);
  g_Log.calls.clear();
  HotseatSetup_Draw();
  // Entry 0 comes before the first map, so row 4 uses entry 5, whose picture is ga05.
  const std::string preview = fetest::TextureName(g_Setup.minimaps[1 + 4]);
  EXPECT_EQ(preview, "images/minikarten/ga05.jpg");
  // Closes the list, so that Choose can open it from its header again.
  g_ListCatcher->click(g_ListCatcher);
  Choose(1, 7);
  EXPECT_EQ(g_Setup.mapChoice, 7u);
}

TEST_F(HotseatSetupTest, StartSelectsTheHotseatLevelAndLeavesTheMenus) {
  Profiles({2, 5, 7});
  HotseatSetup_Build();
  Choose(11, 2);
  // Set so that the check for 0 below shows that the start cleared it.
  g_Game.menuFlag = 1;
  UiWidget* start = g_Setup.startOrReadyButton;
  EXPECT_EQ(start->click(start), 1);
  EXPECT_EQ(g_Sim.chapter, 5);
  EXPECT_EQ(g_Sim.level, 9);
  EXPECT_EQ(g_Sim.levelPart, 0);
  EXPECT_EQ(g_Sim.gameEnd, kGameBackToMenu);
  EXPECT_EQ(g_Game.menuFlag, 0);
  EXPECT_EQ(g_HotseatSetupOpen, 0u);
  EXPECT_EQ(g_Setup.active, 0);
  EXPECT_EQ(g_Setup.lists[10], nullptr);
  EXPECT_EQ(Screen_CurrentType(), kScreenMainMenu);
  EXPECT_STREQ(g_Slots.slots[0].name, "Spieler2");
  EXPECT_STREQ(g_Slots.slots[1].name, "Spieler7");
  // The match the level preparation builds from it.
  EXPECT_EQ(g_Slots.slots[0].slotKind, -2);
  EXPECT_EQ(g_Slots.slots[1].slotKind, -2);
  EXPECT_EQ(g_Slots.slots[2].slotKind, -1);
}

// The popup's return screen may still be the castle view of the last match: back shows the
// multiplayer popup on the main menu all the same.
TEST_F(HotseatSetupTest, BackReturnsToTheMultiplayerPopup) {
  Profiles({2, 5});
  HotseatSetup_Build();
  ui::g_Ui.popupReturnScreen = kScreenCastleView;
  UiWidget* back = g_Setup.backArea;
  EXPECT_EQ(back->click(back), 1);
  EXPECT_EQ(g_HotseatSetupOpen, 0u);
  EXPECT_EQ(widgets::g_InterfaceTextures[9], nullptr);
  EXPECT_EQ(ui::Popup_OpenMenu(), 27);
  EXPECT_EQ(Ui_KeptScreenType(), kScreenMainMenu);  // the screen switch asked for
}

// While the start is closed the message box says why and how to go on: with one profile how to
// make a second, with two of one name to pick another; a tooltip has the box first, and with
// two profiles the box is the tooltips' alone.
TEST_F(HotseatSetupTest, TheClosedStartSaysWhyAndHowToGoOn) {
  struct Case {
    std::initializer_list<int> profiles;
    int secondRow;  // -1: as built
    const char* text;
  };
  // One profile leaves both slots on 4; row 0 puts profile 2 in both slots; left as built, the
  // slots hold 2 and 5 and no text is due.
  const Case cases[] = {{{4}, -1, kHotseatOneProfileText},
                        {{2, 5}, 0, kHotseatSameProfileText},
                        {{2, 5}, -1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profiles.size());
    Profiles(c.profiles);
    HotseatSetup_Build();
    if (c.secondRow >= 0) Choose(11, c.secondRow);
    g_WidgetList.tooltipId = -1;
    g_Log.calls.clear();
    HotseatSetup_Draw();
    // Compares pointers, not letters: the function must return the very constant, or null when
    // start is open.
    EXPECT_EQ(HotseatSetup_ClosedText(), c.text);
    EXPECT_EQ(Logged("Text 33 470 OK"), c.text != nullptr);
    g_WidgetList.tooltipId = 62;
    g_Log.calls.clear();
    HotseatSetup_Draw();
    EXPECT_FALSE(Logged("Text 33 470 OK"));
    // The next case builds again, and the setup must be closed first.
    HotseatSetup_Free();
  }
  EXPECT_NE(std::strstr(kHotseatOneProfileText, "@YOptionen@@ -> @YProfile@@ -> @YNeuer Spieler@@"),
            nullptr);
  EXPECT_NE(std::strstr(kHotseatOneProfileText, "@YMehrspieler@@ -> @YHotseat@@"), nullptr);
}

}  // namespace
}  // namespace fe
