// The popup tables as transcribed, the menu index built from them, and the thumbnail names.
#include <gtest/gtest.h>

#include "game/core/ui_services.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_tables.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/ui/ui_state.h"

namespace ui {
namespace {

TEST(PopupTables, TranscriptionChecksum) {
  // Any change to an entry, a symbol or the menu stream changes this value. (It changed when
  // the multiplayer menu took the hotseat entry, and when the root took the campaign, tutorial
  // and extras menus.)
  EXPECT_EQ(PopupTables_Checksum(), 444465548u);
}

TEST(PopupTables, TheMultiplayerMenuOffersTheHotseatSetUp) {
  uitest::Fixture fixture;
  // Host a game, the LAN browser, then the hotseat set-up (the entry the menu's command switches
  // to screen 8 for, listed in no menu of its own).
  ASSERT_EQ(Popup_MenuEntryCount(27), 3);
  EXPECT_EQ(Popup_EntryIdAt(27, 0), 45);
  EXPECT_EQ(Popup_EntryIdAt(27, 1), 44);
  EXPECT_EQ(Popup_EntryIdAt(27, 2), 23);
  EXPECT_EQ(Popup_EntrySymbol(23), 13);  // the hotseat picture
}

TEST(PopupTables, TheRootMenuOpensEveryMode) {
  uitest::Fixture fixture;
  // The campaign, the tutorial, the scenario page, the network menu, the extras and the options:
  // without the first two and the extras a player could not reach those menus at all.
  const int expected[] = {4, 42, 21, 43, 8, 46};
  ASSERT_EQ(Popup_MenuEntryCount(0), 6);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Popup_EntryIdAt(0, row), expected[row]) << row;
  EXPECT_EQ(Popup_Entry(4).target, 6);    // campaign
  EXPECT_EQ(Popup_Entry(42).target, 26);  // tutorial lessons
  EXPECT_EQ(Popup_Entry(8).target, 24);   // extras
  for (int menu : {6, 24, 26}) EXPECT_EQ(Popup_BackMenu(menu), 0) << menu;
}

TEST(PopupTables, SpotEntries) {
  struct Row {
    int id, kind, target, parameter, thumbnail, symbol;
  };
  const Row rows[] = {
      {1, 1, 1, 0, 33, 0},    {2, 1, 13, 0, 0, 32},   {21, 5, 5, 0, 33, 4},   {17, 2, 0, 0, 0, 1},
      {20, 2, 6, 3, 70, 29},  {58, 2, 9, 3, 37, 25},  {72, 2, 9, 32, 66, 25}, {105, 2, 0, 5, 0, 33},
      {117, 2, 1, 4, 2, 9},   {134, 2, 2, 8, 27, 10}, {239, 2, 5, 8, 8, 0},   {158, 6, 5, 0, 0, 0},
      {49, 2, 0, 17, 0, 0},   {192, 2, 7, 53, 0, 0},  {41, 2, 7, 117, 0, 0},  {211, 2, 4, 95, 0, 0},
      {209, 2, 1, 91, 0, 0},  {250, 2, 0, 94, 0, 0},  {228, 2, 0, 3, 0, 0},   {305, 7, 4, 2, 3, 1},
      {330, 7, 4, 27, 28, 0}, {335, 7, 0, 3, 74, 0},  {336, 3, 6, 1, 75, 0},  {349, 2, 0, 0, 75, 0},
      {7, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const PopupEntry& e = Popup_Entry(r.id);
    EXPECT_EQ(e.kind, r.kind) << r.id;
    EXPECT_EQ(e.target, r.target) << r.id;
    EXPECT_EQ(e.parameter, r.parameter) << r.id;
    EXPECT_EQ(e.thumbnail, r.thumbnail) << r.id;
    EXPECT_EQ(Popup_EntrySymbol(r.id), r.symbol) << r.id;
  }
  EXPECT_EQ(Popup_Entry(-1).kind, 0);
  EXPECT_EQ(Popup_Entry(350).kind, 0);
}

TEST(PopupTables, BuildIndexOffsetsAndCounts) {
  uitest::Fixture fixture;
  struct Menu {
    int id, start, count, back;
  };
  const Menu menus[] = {{0, 0, 6, -1},   {1, 8, 2, 0},   {2, 12, 4, -1},  {3, 18, 11, 0},
                        {4, 31, 12, -1}, {8, 0, 0, 0},   {15, 0, 18, -1}, {16, 0, 20, -1},
                        {28, 0, 0, 27},  {42, 0, 7, -1}, {48, 0, 1, 42}};
  for (const Menu& m : menus) {
    if (m.start || m.id < 5) {
      EXPECT_EQ(ui::g_Ui.menuStart[m.id], m.start) << m.id;
    }
    EXPECT_EQ(Popup_MenuEntryCount(m.id), m.count) << m.id;
    EXPECT_EQ(Popup_BackMenu(m.id), m.back) << m.id;
  }
  // Each start is the previous start + the previous count + 2, and the stream ends with menu 48.
  for (int m = 1; m < kPopupMenuCount; ++m) {
    EXPECT_EQ(ui::g_Ui.menuStart[m], ui::g_Ui.menuStart[m - 1] + ui::g_Ui.menuCount[m - 1] + 2);
  }
  EXPECT_EQ(ui::g_Ui.menuStart[48] + ui::g_Ui.menuCount[48] + 2, kPopupMenuDefLength);
  EXPECT_EQ(Popup_EntryIdAt(4, 11), 248);
  EXPECT_EQ(Popup_EntryIdAt(4, 12), -1);
  EXPECT_EQ(Popup_EntryIdAt(16, 19), 14);
  EXPECT_EQ(Popup_EntryIdAt(-1, 0), -1);
}

TEST(PopupTables, ThumbnailNames) {
  EXPECT_STREQ(Popup_ThumbnailName(0), "NO_IMAGE");
  EXPECT_STREQ(Popup_ThumbnailName(6), "ga06.jpg");
  EXPECT_STREQ(Popup_ThumbnailName(13), "wi12.jpg");
  EXPECT_STREQ(Popup_ThumbnailName(32), "Queen_3.jpg");
  EXPECT_STREQ(Popup_ThumbnailName(33), "LOGO");
  EXPECT_STREQ(Popup_ThumbnailName(43), "09");
  EXPECT_STREQ(Popup_ThumbnailName(66), "Movie_32.jpg");
  EXPECT_STREQ(Popup_ThumbnailName(70), "t03.jpg");
  // Entries 332-335 name thumbnails 71-74 and the menus of 33-48 name 75: past the names.
  EXPECT_STREQ(Popup_ThumbnailName(71), "NO_IMAGE");
  EXPECT_STREQ(Popup_ThumbnailName(75), "NO_IMAGE");
  EXPECT_STREQ(Popup_ThumbnailName(-1), "NO_IMAGE");
}

}  // namespace
}  // namespace ui
