// The popup commands and availability rules, in the main menu and in a match.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace ui {
namespace {

// Drives the popup through the shared g_Ui record and its command functions, then reads back the
// listed rows, their enabled flags and the current screen. The tests set the simulation and
// profile globals, open a menu with Popup_SetOpen and Popup_Rebuild, and choose a row by writing
// highlightedRow before Popup_Command(kPopupSelect). ShownEntries turns the row list, which holds
// positions within the open menu, into entry ids, so the expectations name entries whatever rows
// were removed before them. State changed after a rebuild is followed by another rebuild before
// the rows are read again.
std::vector<int> ShownEntries() {
  std::vector<int> ids;
  for (int r = 0; r < ui::g_Ui.rowCount; ++r)
    ids.push_back(Popup_EntryIdAt(Popup_OpenMenu(), ui::g_Ui.rowList[r]));
  return ids;
}

// Match tests call InMatch first, while several menu tests set screen type 9 themselves. The
// helpers work on player 0, the local castle.
class PopupTest : public ::testing::Test {
 protected:
  void InMatch() {
    g_Game.menuFlag = 0;
    SetScreenTypeForTest(2);
    ui::g_Ui.lastGameView = 2;
    g_Sim.tick = 16 * 60;  // one game minute
    LevelRecord& lv = Level_Current();
    lv.pieceLimit = 100;
    // At tick 960 the match is in minute 1, inside all three limits of 30, so time takes no row
    // away unless a test moves the tick or the limits.
    lv.phases[0] = lv.phases[1] = lv.phases[2] = 30;
    lv.aiNightWork = 1;
    g_Players[0].weaponLimit = 5;
  }
  // Puts a completed piece of the kind into the local castle's active list.
  uint8_t AddPiece(int kind, int hitPoints) {
    const uint8_t i = Piece_Alloc(0);
    CastlePiece& p = g_Players[0].pieces[i];
    p.placement = MakePlacement(kind, 2, 2);
    p.hitPoints = static_cast<uint8_t>(hitPoints);
    p.state = 0;
    Piece_Link(0, i);
    // The kind count and the piece total are kept beside the linked list, so they are raised here
    // to agree with it.
    g_Players[0].categories[kinds::CountCategory(kind)][0]++;
    g_Players[0].pieceCount++;
    return i;
  }
  // SetOpen chooses the menu and the rebuild fills its rows. The rebuild gets 1 after a change of
  // menu; tests that refresh a menu already open pass 0.
  void Open(int menu) {
    Popup_SetOpen(menu);
    Popup_Rebuild(1);
  }
  // The castle pools are globals that outlive a test, so they are emptied to keep pieces of an
  // earlier test out of the rules.
  void SetUp() override { Castle_ResetPools(); }
  uitest::Fixture fixture;
};

TEST_F(PopupTest, CastlePopupWithNothingSelectedOffersOnlyTheBuildingRow) {
  InMatch();
  // 255 means no selection in both fields.
  ui::g_Ui.selectedPiece = 255;
  ui::g_Ui.selectedWeapon = 255;
  Open(4);
  // Row 12 drops entry 248, every later removal of a row past the end drops the last row again.
  EXPECT_EQ(ShownEntries(), std::vector<int>({154}));
}

TEST_F(PopupTest, CastlePopupForADamagedKeepOffersRepairAndTheInfoPage) {
  InMatch();
  AddPiece(kinds::kStonemason, 1);  // c20 > 0
  const uint8_t keep = AddPiece(kinds::kKeep, 1);
  ui::g_Ui.selectedPiece = keep;
  ui::g_Ui.selectedWeapon = 255;
  g_Players[0].gold = 100000;
  // Only the third limit goes up to 60. Minute 31 below therefore passes a limit of 30 but not
  // this one, and the rebuilt popup loses entries 154 and 153.
  Level_Current().phases[2] = 60;
  Open(4);
  EXPECT_EQ(ShownEntries(), std::vector<int>({154, 247, 214, 153}));
  // After the building time limit: no building pieces; row 11 lies past the eleven rows left
  // by then, so its removal drops the weapons row, as the cascade is written.
  g_Sim.tick = 16 * 60 * 31;
  Popup_Rebuild(0);
  EXPECT_EQ(ShownEntries(), std::vector<int>({247, 214}));
}

TEST_F(PopupTest, TheSendGoldPopupOffersOtherPlayersWithAKeepAndGreysWithoutGold) {
  InMatch();
  for (int p = 1; p < 4; ++p) {
    const uint8_t i = Piece_Alloc(p);
    g_Players[p].pieces[i].placement = MakePlacement(kinds::kKeep, 4, 4);
    g_Players[p].pieces[i].hitPoints = 10;
    Piece_Link(p, i);
    g_Players[p].categories[kinds::CountCategory(kinds::kKeep)][0]++;
  }
  g_Players[0].gold = 500;
  Open(20);
  EXPECT_EQ(ShownEntries(), std::vector<int>({226, 227, 228}));
  // The flags go by menu position and not by shown row. Too little gold only greys the three
  // entries; they stay in the list.
  for (int pos = 1; pos <= 3; ++pos) EXPECT_EQ(ui::g_Ui.enabled[pos], 0);
}

TEST_F(PopupTest, ResearchRowsFollowTheSpecialisationAndTheChain) {
  InMatch();
  LevelRecord& lv = Level_Current();
  // All twenty bits are set, so the level holds nothing back and the rows depend on the player's
  // own research.
  lv.researchOffered[0] = 0xFFFFF;
  PlayerRecord& r = g_Players[0];
  // Bit n stands for item 90 + n: item 100 is bit 10. It is the step from which the two
  // specialisations part.
  r.unlock = 1u << (100 - 90);
  r.gold = 100000;
  for (int spec = 0; spec < 2; ++spec) {
    r.researchScript = static_cast<uint8_t>(spec);
    Open(16);
    const auto ids = ShownEntries();
    // A research entry's id is its item plus 155: 103 gives 258, 101 gives 256 and 109 gives 264.
    const bool has103 = std::find(ids.begin(), ids.end(), 258) != ids.end();
    const bool has101 = std::find(ids.begin(), ids.end(), 256) != ids.end();
    EXPECT_EQ(has103, spec == 0);
    EXPECT_EQ(has101, spec == 1);
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 264), ids.end());  // 109 only after 108
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 14), ids.end());   // no research runs
  }
}

TEST_F(PopupTest, ProfileChoiceAndDeleteList) {
  // A slot with any coat but kFreeCoat is in use, so this fills all ten profiles.
  for (int i = 0; i < 10; ++i) g_Profile.coats[i] = static_cast<uint8_t>(i);
  g_Profile.currentProfile = 4;
  Open(3);
  EXPECT_EQ(ui::g_Ui.rowCount, 10);  // no free slot: no new-profile row
  Open(9);
  EXPECT_EQ(ui::g_Ui.rowCount, 12);  // the options' list keeps it
  g_Profile.coats[7] = kFreeCoat;
  Open(5);
  // Profile i has entry 31 + i. Missing are 35, the current profile 4, and 38, the slot 7 just
  // freed, which leaves eight of ten.
  EXPECT_EQ(ShownEntries(), std::vector<int>({31, 32, 33, 34, 36, 37, 39, 40}));
}

TEST_F(PopupTest, ChoosingAProfileMakesItCurrentAndGoesBackToTheRoot) {
  SetScreenTypeForTest(9);
  for (int i = 0; i < 10; ++i) g_Profile.coats[i] = static_cast<uint8_t>(i);
  Open(3);
  ui::g_Ui.highlightedRow = 3;  // profile 3
  EXPECT_EQ(Popup_Command(kPopupSelect), kPopupDone);
  EXPECT_EQ(g_Profile.currentProfile, 3);
  EXPECT_EQ(Popup_OpenMenu(), 0);
}

TEST_F(PopupTest, QuitConfirmationYesSetsTheRequestAndNoReopensTheRoot) {
  SetScreenTypeForTest(9);
  Popup_Command(kPopupToggle);
  ASSERT_EQ(Popup_OpenMenu(), 0);
  // The root's frame button leads to the quit confirmation, menu 13, where row 0 is yes and row 1
  // is no.
  EXPECT_EQ(Popup_OnFrameButton(nullptr), 1);
  ASSERT_EQ(Popup_OpenMenu(), 13);
  ui::g_Ui.highlightedRow = 0;
  Popup_Command(kPopupSelect);
  EXPECT_EQ(ui::g_Ui.quitRequest, 1);
  EXPECT_EQ(Popup_OpenMenu(), 13);
  // Yes leaves menu 13 open, so the same confirmation can be answered again. The request is
  // cleared by hand so that the last check shows that no does not raise it.
  ui::g_Ui.quitRequest = 0;
  ui::g_Ui.highlightedRow = 1;
  Popup_Command(kPopupSelect);
  EXPECT_EQ(Popup_OpenMenu(), 0);
  EXPECT_EQ(ui::ML_MenueTyp, 9);
  EXPECT_EQ(ui::g_Ui.quitRequest, 0);
}

TEST_F(PopupTest, BackOnTheOptionsAppliesThemAndBackOnTheRootKeepsIt) {
  SetScreenTypeForTest(9);
  Open(25);
  Popup_Command(kPopupBack);
  EXPECT_EQ(Popup_OpenMenu(), 0);
  // front() requires the options to be applied before any other recorded neighbour call.
  EXPECT_EQ(fixture.neighbours.calls.front(), "OptionsPopup_Apply");
  Popup_Command(kPopupBack);
  EXPECT_EQ(Popup_OpenMenu(), 0);
}

TEST_F(PopupTest, InAMatchBackClosesAtOnceAndAScreenSwitchGoesThroughTheReturnScreen) {
  InMatch();
  Popup_Command(kPopupToggle);
  ASSERT_EQ(Popup_OpenMenu(), 10);
  // In a match the popup has a screen type of its own, 1, and closing it returns to the view it
  // was opened from.
  EXPECT_EQ(ui::ML_MenueTyp, 1);
  Popup_Command(kPopupBack);
  EXPECT_EQ(Popup_OpenMenu(), -1);
  EXPECT_EQ(ui::ML_MenueTyp, 2);

  AddPiece(20, kinds::MaxHitPoints(kinds::kStonemason));
  // Full hit points leave nothing to repair, so the list differs from that of the damaged keep.
  ui::g_Ui.selectedPiece = AddPiece(20, kinds::MaxHitPoints(kinds::kStonemason));
  Popup_Command(kPopupCastle);
  ASSERT_EQ(ShownEntries(), std::vector<int>({154, 160, 153}));
  fixture.neighbours.calls.clear();
  ui::g_Ui.highlightedRow = 1;  // the maintenance page
  Popup_Command(kPopupSelect);
  EXPECT_EQ(ui::ML_MenueTyp, 7);
  EXPECT_EQ(Popup_OpenMenu(), -1);
  // The popup closes to the castle view before screen 7 opens, so the view remembered for the way
  // back is 2 and not the popup's own screen.
  EXPECT_EQ(ui::g_Ui.lastGameView, 2);
}

TEST_F(PopupTest, StaleAndGreyedRowsDoNothing) {
  InMatch();
  Open(10);
  ASSERT_EQ(ui::g_Ui.rowCount, 1);
  ui::g_Ui.highlightedRow = 3;  // a row the panel no longer has
  // A row number past the list gets the same answer as a greyed row, and the menu stays open.
  EXPECT_EQ(Popup_Command(kPopupSelect), kPopupGreyed);
  EXPECT_EQ(Popup_OpenMenu(), 10);
  // The flag belongs to a menu position, so row 0 has to be looked up in rowList first.
  ui::g_Ui.enabled[ui::g_Ui.rowList[0]] = 0;
  ui::g_Ui.highlightedRow = 0;
  EXPECT_EQ(Popup_Command(kPopupSelect), kPopupGreyed);
}

TEST_F(PopupTest, SpellRowsCastAtOnceOrOpenTheTargetChoice) {
  InMatch();
  PlayerRecord& r = g_Players[0];
  // Bit n is spell 110 + n, and its entry is 202 + n, hence 202 and 206 below. Entry 15 is the
  // learn row.
  r.spellsLearnt = (1u << 0) | (1u << 4);  // 110 and 114
  r.gold = 100000;
  g_Sim.tick = 16 * 600;
  Open(15);
  ASSERT_EQ(ShownEntries(), std::vector<int>({202, 206, 15}));
  ui::g_Ui.highlightedRow = 1;
  Popup_Command(kPopupSelect);
  // Row 1 is spell 114, which needs a target: the choice opens screen 10 and the spell waits in
  // pendingSpellItem.
  EXPECT_EQ(ui::ML_MenueTyp, 10);
  EXPECT_EQ(ui::g_Ui.pendingSpellItem, 114);
}

TEST_F(PopupTest, LearningASpellIsAnOrderOfTheSimulation) {
  InMatch();
  PlayerRecord& r = g_Players[0];
  r.spellsLearnt = 0xF;  // four learnt: the special spell of the specialisation
  r.researchScript = 2;
  r.gold = 100000;
  g_Sim.tick = 16 * 600;
  Popup_SetOpen(15);
  Popup_Rebuild(1);
  // n > 4 is not reached with four spells: the learn row is there.
  const auto ids = ShownEntries();
  ASSERT_EQ(ids.back(), 15);
  ui::g_Ui.highlightedRow = static_cast<uint8_t>(ids.size() - 1);
  Popup_Command(kPopupSelect);
  EXPECT_EQ(r.spellCountdown, 30);
  // The special spells start at 110 + 12 and the specialisation is added: 122 + 2 gives 124.
  EXPECT_EQ(r.spellItem, 110 + 12 + 2);
}

TEST_F(PopupTest, RemoveRowPastTheEndDropsTheLastRow) {
  ui::g_Ui.rowCount = 3;
  ui::g_Ui.rowList[0] = 0;
  ui::g_Ui.rowList[1] = 1;
  ui::g_Ui.rowList[2] = 2;
  Popup_RemoveRow(7);
  EXPECT_EQ(ui::g_Ui.rowCount, 2);
  Popup_RemoveRow(0);
  EXPECT_EQ(ui::g_Ui.rowCount, 1);
  EXPECT_EQ(ui::g_Ui.rowList[0], 1);
  // The first call empties the list; the second finds no row and must leave the count at 0 instead
  // of taking it below.
  Popup_RemoveRow(0);
  Popup_RemoveRow(0);
  EXPECT_EQ(ui::g_Ui.rowCount, 0);
}

TEST_F(PopupTest, AGoldChangeRebuildsAndKeepsTheHighlightedEntry) {
  InMatch();
  AddPiece(kinds::kSmithy, 10);
  AddPiece(kinds::kPowderFactory, 10);
  LevelRecord& lv = Level_Current();
  lv.weaponKinds[0] = 0xFFFFF;
  lv.researchOffered[0] = 0;
  g_Players[0].unlock = 0xFFFFF;
  g_Players[0].gold = 100000;
  Open(11);
  ui::g_Ui.highlightedRow = 2;
  // The menu position is remembered because a row number may name another entry after a rebuild.
  const int entry = ui::g_Ui.rowList[2];
  g_Players[0].gold = 0;
  Popup_Rebuild(0);
  EXPECT_EQ(ui::g_Ui.rowList[ui::g_Ui.highlightedRow], entry);
  for (int pos = 0; pos < 16; ++pos) EXPECT_EQ(ui::g_Ui.enabled[pos], 0);
  // Nothing changed: the highlighted row stays where it was put.
  ui::g_Ui.highlightedRow = 0;
  Popup_Rebuild(0);
  EXPECT_EQ(ui::g_Ui.highlightedRow, 0);
}

TEST_F(PopupTest, MainMenuPanelShowsSixRowsAndScrollsWithinTheList) {
  SetScreenTypeForTest(9);
  for (int i = 0; i < 10; ++i) g_Profile.coats[i] = static_cast<uint8_t>(i);
  g_Profile.coats[0] = kFreeCoat;
  Open(3);
  ASSERT_EQ(ui::g_Ui.rowCount, 10);
  EXPECT_EQ(ui::g_Ui.visibleRows, 6);
  EXPECT_EQ(widgets::Widget_Count(), 6 + 2);  // rows and arrows
  EXPECT_EQ(widgets::g_PopupPanel.rowWidgets[0]->y, 181);
  EXPECT_EQ(widgets::g_PopupPanel.rowWidgets[5]->y, 381);
  // A step is taken only when more than 0.2 s have passed since the last one, so the timer is set
  // forward before each call.
  widgets::g_PopupPanel.scrollTimer = 1.0f;
  for (int i = 0; i < 6; ++i) {
    Popup_OnScrollDown(nullptr);
    widgets::g_PopupPanel.scrollTimer = 1.0f;
  }
  // Ten rows with six visible leave 10 - 6 = 4 as the largest offset; the last two of the six
  // steps change nothing.
  EXPECT_EQ(ui::g_Ui.scrollOffset, 4);
  EXPECT_EQ(Popup_OnScrollDown(nullptr), 1);
  ui::g_Ui.scrollOffset = 2;
  widgets::g_PopupPanel.scrollTimer = 1.0f;
  Popup_OnScrollUp(nullptr);
  widgets::g_PopupPanel.scrollTimer = 0.1f;
  EXPECT_EQ(Popup_OnScrollUp(nullptr), 1);  // within 0.2 s of the last step
  // The step up took the offset from 2 to 1 and the second one was refused, so row widget 2 shows
  // list row 1 + 2 = 3.
  widgets::g_PopupPanel.rowWidgets[2]->hover(widgets::g_PopupPanel.rowWidgets[2]);
  EXPECT_EQ(ui::g_Ui.highlightedRow, 3);
  EXPECT_EQ(widgets::g_PopupPanel.frameButton, nullptr);  // the profile choice has no frame button
  Open(13);
  // The short confirmation is centred in the height: (600 - 38 - 120) / 2 = 221.
  EXPECT_EQ(widgets::g_PopupPanel.rowWidgets[0]->y, (600 - 38 - 120) / 2);
}

}  // namespace
}  // namespace ui
