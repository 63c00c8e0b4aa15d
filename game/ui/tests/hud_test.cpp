// The head-up display's worked values: layout, status bar, countdowns, castle plan, event
// message fade, aiming drums, reload and cost, target marker, status panel, compass, game time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/sim/frontend_hooks.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/build_cursor.h"
#include "game/ui/castle_plan.h"
#include "game/ui/command_handlers.h"
#include "game/ui/compass.h"
#include "game/ui/event_log.h"
#include "game/ui/frame_ui.h"
#include "game/ui/hud_draw.h"
#include "game/ui/info_panels.h"
#include "game/ui/maintenance_panel.h"
#include "game/ui/popup_commands.h"
#include "game/ui/screen_switch.h"
#include "game/ui/side_column.h"
#include "game/ui/status_panel.h"
#include "game/ui/tests/hud_test_support.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/ui/ui_install.h"
#include "game/ui/weapon_bar.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

namespace {

using uitest::g_Recorded;

// Looks for an exact match and returns the first one in drawing order, so a text drawn twice
// yields its earlier copy. The pointer leads into g_Recorded.texts: it holds until more is
// recorded or the recording is replaced. A null result means the text was not drawn, which some
// tests below expect.
const uitest::DrawnText* FindText(const std::string& text) {
  for (const auto& t : g_Recorded.texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

// Widths match exactly and not by range: 1100 lies between two known widths, yet takes index 0
// with the half width 320 and height 480 of the 640 layout. The six listed widths give indexes 0
// to 5 in ascending order.
TEST(HudLayoutTest, WidthsPickTheirColumnAndHalfWidth) {
  uitest::Fixture f;
  const struct {
    int width, index, half, height;
  } cases[] = {{640, 0, 320, 480},   {800, 1, 400, 600},   {1024, 2, 512, 768},
               {1280, 3, 640, 1024}, {1600, 4, 800, 1200}, {2048, 5, 1024, 1536},
               {1100, 0, 320, 480}};
  for (const auto& c : cases) {
    g_Display.width = c.width;
    EXPECT_EQ(widgets::Hud_LayoutIndex(), c.index) << c.width;
    EXPECT_EQ(widgets::Hud_HalfWidth(), c.half) << c.width;
    EXPECT_EQ(widgets::Hud_Height(), c.height) << c.width;
  }
}

// Positions hang on the half width, so each expected x is written as half minus an offset. The
// offsets come in two sets: 186 and 160 up to 800 wide, 248 and 200 from 1024 on.
TEST(HudStatusBarTest, IconsAndFiguresSitByLayout) {
  const struct {
    int width;
    int icon0x, icon0y, goldX, textY;
  } cases[] = {{640, 320 - 186, 10, 320 - 160, 8},
               {800, 400 - 186, 10, 400 - 160, 8},
               {1024, 512 - 248, 5, 512 - 200, 14},
               {2048, 1024 - 248, 5, 1024 - 200, 14}};
  for (const auto& c : cases) {
    // The fixture is built anew for each width because rects[0] must be this width's first sprite.
    // Left-over rectangles from the previous pass would shift the index.
    uitest::Fixture f;
    hudtest::SetScreen(c.width);
    g_Players[0].gold = 1200;
    // The shown gold is the sum of both fields: 1200 + (-200) = 1000, with the tax rate in
    // brackets behind it. Reserved gold is therefore stored as a negative number.
    g_Players[0].reserved = -200;
    g_Players[0].taxRate = 30;
    ui::Hud_DrawStatusBar();
    // An ASSERT and not an EXPECT, since the next lines index the vector and would read past its
    // end if nothing had been drawn.
    ASSERT_GE(g_Recorded.rects.size(), 3u);
    EXPECT_EQ(g_Recorded.rects[0].dstX, c.icon0x) << c.width;
    EXPECT_EQ(g_Recorded.rects[0].dstY, c.icon0y) << c.width;
    const auto* gold = FindText("1000 (30%)");
    ASSERT_NE(gold, nullptr) << c.width;
    EXPECT_EQ(gold->x, c.goldX);
    EXPECT_EQ(gold->y, c.textY);
  }
}

// White changes to red when the count reaches the limit, not when it passes it: 9 of 10 is white,
// 10 of 10 and 11 of 10 are red. The third row has too many people but weapons to spare, which
// shows that the two figures are coloured independently.
TEST(HudStatusBarTest, PeopleAndWeaponsTurnRedAtTheLimit) {
  const struct {
    int people, cap, weapons, limit;
    uint32_t peopleColour, weaponColour;
  } cases[] = {{9, 10, 3, 4, 0xFFFFFFFFu, 0xFFFFFFFFu},
               {10, 10, 4, 4, 0xFFF03232u, 0xFFF03232u},
               {11, 10, 2, 4, 0xFFF03232u, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    g_Players[0].population = static_cast<int16_t>(c.people);
    g_Players[0].populationCap = static_cast<int16_t>(c.cap);
    g_Players[0].weaponCount = static_cast<uint8_t>(c.weapons);
    g_Players[0].weaponLimit = static_cast<uint8_t>(c.limit);
    ui::Hud_DrawStatusBar();
    // The two figures are told apart by their text alone, so a row must not use the same count and
    // limit for people and weapons. FindText would then return the first figure for both.
    const std::string people = std::to_string(c.people) + " (" + std::to_string(c.cap) + ")";
    const std::string weapons = std::to_string(c.weapons) + " (" + std::to_string(c.limit) + ")";
    const auto* p = FindText(people);
    const auto* w = FindText(weapons);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(p->colour, c.peopleColour) << people;
    EXPECT_EQ(p->x, 400 - 6);
    EXPECT_EQ(w->colour, c.weaponColour) << weapons;
    EXPECT_EQ(w->x, 400 + 142);
  }
}

// Time runs at 16 ticks a second. The bar compares the seconds left with the value kept in
// g_Hud.lastCountdown and beeps when the number has dropped to a new value of ten or less, so
// drawing several frames within one second stays quiet.
TEST(HudStatusBarTest, PeriodCountdownBeepsOncePerValueFromTenDown) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  g_Sim.chapter = 5;
  g_Sim.level = 9;
  // The last shown value outlives a single draw. Without this reset a value left by an earlier
  // test could suppress or cause a beep here.
  ui::g_Hud = ui::HudState{};
  // 30-second periods: at 20 s remaining no beep, then one beep per value from 10 down.
  g_Sim.tick = 10 * 16;
  ui::Hud_DrawStatusBar();
  EXPECT_TRUE(f.sound.samples.empty());
  // 20 seconds into a 30-second period leaves 10, the first value that beeps.
  g_Sim.tick = 20 * 16;
  ui::Hud_DrawStatusBar();
  ui::Hud_DrawStatusBar();  // the same value again: no second beep
  ASSERT_EQ(f.sound.samples.size(), 1u);
  EXPECT_EQ(f.sound.samples[0], kSampleCountdown);
  // One second later 9 are left. That differs from the stored 10, so a second sample is played.
  g_Sim.tick = 21 * 16;
  ui::Hud_DrawStatusBar();
  EXPECT_EQ(f.sound.samples.size(), 2u);
  EXPECT_EQ(ui::g_Hud.lastCountdown, 9);
  // A new period starts: the value rises, no beep.
  g_World.turnCounter = 1;
  ui::Hud_DrawStatusBar();
  EXPECT_EQ(f.sound.samples.size(), 2u);
  // With the counter at 1 the period ends at 2 * 30 = 60 seconds, and 21 have passed: 60 - 21 =
  // 39. The value is stored although it made no sound, which prepares the comparison for the next
  // frame.
  EXPECT_EQ(ui::g_Hud.lastCountdown, 39);
}

// The dial is square and sits equally far from the left and top edges, so one number serves for
// both. The figure's x is the dial's centre, and its y lies above the centre by 12 for side 50 and
// by 20 for side 80: at width 800, 16 + 25 = 41 and 41 - 12 = 29.
TEST(HudStatusBarTest, CountdownDialSitsByLayout) {
  const struct {
    int width, x, side, textX, textY;
  } cases[] = {{640, 12, 50, 37, 25},  {800, 16, 50, 41, 29},  {1024, 20, 80, 60, 40},
               {1280, 25, 80, 65, 45}, {1600, 32, 80, 72, 52}, {2048, 40, 80, 80, 60}};
  for (const auto& c : cases) {
    uitest::Fixture f;
    hudtest::SetScreen(c.width);
    ui::Hud_DrawCountdown(7, 0xFF00FF00u);
    ASSERT_EQ(g_Recorded.rects.size(), 1u);
    EXPECT_EQ(g_Recorded.rects[0].dstX, c.x);
    EXPECT_EQ(g_Recorded.rects[0].dstY, c.x);
    EXPECT_EQ(g_Recorded.rects[0].width, c.side);
    const auto* t = FindText("7");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, c.textX);
    EXPECT_EQ(t->y, c.textY);
    EXPECT_EQ(t->colour, 0xFF00FF00u);
    EXPECT_EQ(t->mode, 3);
  }
}

// Both 255 and 0 count as not running, otherwise 0 would win as the smallest. Players 1 and 3 tie
// at 40, and the lower player number supplies the colour.
TEST(HudStatusBarTest, BuildingCountdownShowsTheSmallestLiveValue) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  ui::g_Hud = ui::HudState{};
  g_Sim.superweaponCountdown[0] = 255;
  g_Sim.superweaponCountdown[1] = 40;
  g_Sim.superweaponCountdown[2] = 0;
  g_Sim.superweaponCountdown[3] = 40;
  ui::Hud_DrawStatusBar();
  const auto* t = FindText("40");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->colour, widgets::Hud_PlayerColour(1));
  EXPECT_EQ(FindText("255"), nullptr);
}

// A piece's colour index is its health scaled to 255 and kept at 1 or above: 40 of 40 gives 255,
// 20 of 40 gives 127, 0 gives 1. A weapon uses the part of its host's health above one half, so on
// a host with 20 of 40 it is already at the lowest index. The crater has a fixed red whatever its
// hit points.
TEST(HudCastlePlanTest, PiecesTakeTheirHealthColourAndWeaponsTheirHostsUpperHalf) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  const int full = hudtest::AddPiece(0, kinds::kSmallWallCross, 2, 3, 40);
  const int broken = hudtest::AddPiece(0, kinds::kSmallWallCross, 4, 3, 0);
  hudtest::AddPiece(0, kinds::kLavaCrater, 6, 3, 8);
  hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 20);  // half health
  hudtest::AddWeapon(0, 34, 8, 3);
  (void)full;
  (void)broken;
  SetScreenTypeForTest(kScreenCastleView);
  ui::Hud_DrawCastlePlan();
  int32_t gx, gy;
  ui::Hud_PlanSquare(0, &gx, &gy);
  // The grid starts four cells below the square's top edge, and a cell is 3 pixels at this width.
  gy += 4 * 3;
  auto colourAt = [&](int x, int z, int kind = 0) -> uint32_t {
    // A filled block covers its footprint less one pixel, which leaves a line between neighbours:
    // one cell gives 2 pixels, two cells give 5.
    const int size = kinds::Footprint(kind) * 3 - 1;
    // Searching from the back finds what was painted last, which is what stays visible where fills
    // overlap. The width test separates blocks of different footprint that share a corner.
    for (auto it = g_Recorded.fills.rbegin(); it != g_Recorded.fills.rend(); ++it) {
      if (it->x == gx + 1 + x * 3 && it->y == gy + 1 + z * 3 && it->width == size)
        return it->colour;
    }
    return 0;
  };
  EXPECT_EQ(colourAt(2, 3), widgets::Hud_PieceRamp(255));
  EXPECT_EQ(colourAt(4, 3), widgets::Hud_PieceRamp(1));
  EXPECT_EQ(colourAt(6, 3, 16), 0xFFF00000u);
  EXPECT_EQ(colourAt(8, 3), widgets::Hud_PieceRamp(127));
  EXPECT_EQ(colourAt(8, 3, 34),
            widgets::Hud_WeaponRamp(1));  // the weapon drawn over its half-health host
}

// The pulse swings from 255 down to 127 at half a period and back to 255. The frame belongs to
// screen 2 with a piece under the cursor; on screen 3 the same piece and cursor give none.
TEST(HudCastlePlanTest, CursorFramePulsesOnlyOverAPieceAndNotOnPlacement) {
  hudtest::FillSine();
  EXPECT_EQ(ui::Hud_CursorPulseGrey(0.0f), 255u);
  EXPECT_EQ(ui::Hud_CursorPulseGrey(0.5f), 127u);
  EXPECT_EQ(ui::Hud_CursorPulseGrey(1.0f), 255u);
  for (int screen : {2, 3}) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    hudtest::AddPiece(0, kinds::kSmallWallCross, 5, 5, 40);
    SetScreenTypeForTest(static_cast<uint8_t>(screen));
    ui::g_Ui.cellX = 5;
    ui::g_Ui.cellZ = 5;
    // The animation clock stands at 0 without a world: the pulse is at its brightest.
    ui::Hud_DrawCastlePlan();
    int frames = 0;
    for (const auto& fill : g_Recorded.fills) {
      // The frame consists of four separate bars, each 2 pixels thick. One-cell blocks are 2
      // pixels wide as well, so pure white is what tells a bar from a piece.
      if (fill.colour == 0xFFFFFFFFu && (fill.width == 2 || fill.height == 2)) ++frames;
    }
    EXPECT_EQ(frames, screen == 2 ? 4 : 0) << screen;
  }
  // Off a piece: no frame.
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  SetScreenTypeForTest(kScreenCastleView);
  ui::g_Ui.cellX = 5;
  ui::g_Ui.cellZ = 5;
  ui::Hud_DrawCastlePlan();
  // With no piece under the cursor no white fill of whatever size may appear, a stricter check
  // than counting bars.
  for (const auto& fill : g_Recorded.fills) EXPECT_NE(fill.colour, 0xFFFFFFFFu);
}

// The frame takes the size the cursor refresh gave the build cursor: the footprint of the piece
// under the cursor, or of the weapon standing there (which may differ from its host's). It
// stands at the cursor's cell.
TEST(HudCastlePlanTest, CursorFrameTakesTheBuildCursorsFrameSize) {
  // The cursor cell is kept apart from the piece's corner because the frame starts at the cursor.
  // In the third case the farmhouse covers cells 6 and 7, the cursor stands on 7, and the two-cell
  // frame therefore covers 7 and 8.
  struct Case {
    const char* what;
    int pieceKind, pieceX, pieceZ;
    int weaponKind;  // -1 none; on the piece's cell
    int cursorX, cursorZ;
    int frame;  // cells
  };
  const Case cases[] = {
      {"a wall (1)", 0, 5, 5, -1, 5, 5, 1},
      {"a farmhouse (2)", 18, 6, 6, -1, 6, 6, 2},
      {"a farmhouse's lower right cell (2)", 18, 6, 6, -1, 7, 7, 2},
      {"a keep (4)", kinds::kKeep, 8, 8, -1, 8, 8, 4},
      {"a ballista on a wall (1)", 0, 5, 5, kinds::kBallista, 5, 5, 1},
      {"a cannon on a small tower (1)", 12, 5, 5, kinds::kCannon, 5, 5, 1},
      {"a trebuchet on its platform (3)", 31, 10, 10, kinds::kTrebuchet, 10, 10, 3},
      {"a catapult on a keep (3, not the keep's 4)", kinds::kKeep, 8, 8, kinds::kCatapult, 8, 8, 3},
  };
  hudtest::FillSine();
  // Two widths are used so that the frame is measured in plan cells, taken from Hud_PlanCell
  // below, and not in a fixed number of pixels.
  for (const int width : {800, 1024}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + " at " + std::to_string(width));
      uitest::Fixture f;
      hudtest::SetScreen(width);
      hudtest::ResetCastles();
      // The build cursor is global and keeps its frame size between cases. Resetting it makes sure
      // that the size checked below comes from this case's refresh.
      ui::Cursor_Reset();
      hudtest::AddPiece(0, k.pieceKind, k.pieceX, k.pieceZ, kinds::MaxHitPoints(k.pieceKind));
      if (k.weaponKind >= 0) hudtest::AddWeapon(0, k.weaponKind, k.pieceX, k.pieceZ);
      SetScreenTypeForTest(kScreenCastleView);
      ui::g_Ui.cellX = static_cast<uint8_t>(k.cursorX);
      ui::g_Ui.cellZ = static_cast<uint8_t>(k.cursorZ);
      // The order matters: pieces and cursor cell must be in place before the refresh, which looks
      // up what stands there and stores the frame size. The draw further down then uses the stored
      // size.
      ui::Cursor_Refresh();
      EXPECT_EQ(ui::g_BuildCursor.frameWidth, k.frame);
      EXPECT_EQ(ui::g_BuildCursor.frameHeight, k.frame);
      ui::Hud_DrawCastlePlan();
      int32_t ox, oy;
      ui::Hud_PlanSquare(0, &ox, &oy);
      const int c = widgets::Hud_PlanCell();
      ox += 1;
      oy += 4 * c + 1;
      // The frame lies just outside the block. With 3-pixel cells, a two-cell block at column 6
      // fills ox+18 to ox+22. The left bar covers ox+16 and ox+17, the right bar starts at ox + 8
      // * 3 - 1 = ox+23, and the side is 2 * 3 + 3 = 9, ending with ox+24.
      const int x = ox + k.cursorX * c - 2;
      const int y = oy + k.cursorZ * c - 2;
      const int side = k.frame * c + 3;
      // The animation clock stands at 0 without a world: the pulse is at its brightest.
      std::vector<uitest::DrawnFill> bars;
      for (const auto& fill : g_Recorded.fills) {
        if (fill.colour == 0xFFFFFFFFu) bars.push_back(fill);
      }
      ASSERT_EQ(bars.size(), 4u);
      // The order is top, bottom, left, right and must match the order of drawing, since the bars
      // are compared by index. The last member is a filler: colour was already used to select the
      // bars.
      const uitest::DrawnFill want[4] = {{x, y, side, 2, 0},
                                         {x, oy + (k.cursorZ + k.frame) * c - 1, side, 2, 0},
                                         {x, y, 2, side, 0},
                                         {ox + (k.cursorX + k.frame) * c - 1, y, 2, side, 0}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i].x, want[i].x) << i;
        EXPECT_EQ(bars[i].y, want[i].y) << i;
        EXPECT_EQ(bars[i].width, want[i].width) << i;
        EXPECT_EQ(bars[i].height, want[i].height) << i;
      }
    }
  }
}

// A grid byte below 200 is a piece index and is returned as it stands, even though no piece record
// was made here. Larger bytes are markers and give -1, as do a cell or a player outside the
// tables, so callers can test for a negative result.
TEST(HudCastlePlanTest, GridValuesOfTwoHundredAndAboveAreNoPiece) {
  uitest::Fixture f;
  hudtest::ResetCastles();
  for (uint8_t v : {uint8_t{200}, uint8_t{230}, kReservedCell, kNone}) {
    g_Players[0].pieceGrid[Castle_GridIndex(1, 1)] = v;
    // The conversion to int makes the failure message print a number; a uint8_t would be streamed
    // as a character.
    EXPECT_EQ(ui::Hud_PieceAt(0, 1, 1), -1) << int(v);
  }
  g_Players[0].pieceGrid[Castle_GridIndex(1, 1)] = 199;
  EXPECT_EQ(ui::Hud_PieceAt(0, 1, 1), 199);
  EXPECT_EQ(ui::Hud_PieceAt(0, 32, 0), -1);
  EXPECT_EQ(ui::Hud_PieceAt(7, 1, 1), -1);
}

// Alpha is 255 less half the age in ticks, rounded down: age 254 gives 128, 510 gives 0, 512 gives
// -1. A message is drawn while alpha is not negative. At tick 611 the age is 511, half of it is
// 255, and the text is still drawn with alpha 0; at 612 it is gone.
TEST(HudEventLogTest, TheNewestMessageFadesOutOver510Ticks) {
  EXPECT_EQ(ui::Hud_MessageAlpha(100, 100), 255);
  EXPECT_EQ(ui::Hud_MessageAlpha(100 + 254, 100), 128);
  EXPECT_EQ(ui::Hud_MessageAlpha(100 + 510, 100), 0);
  EXPECT_LT(ui::Hud_MessageAlpha(100 + 512, 100), 0);
  for (const auto& c : {std::pair{100u, true}, std::pair{611u, true}, std::pair{612u, false}}) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    ui::EventLog_Add("Nachricht", 100);
    g_Sim.tick = c.first;
    ui::Hud_DrawEventLog();
    EXPECT_EQ(FindText("Nachricht") != nullptr, c.second) << c.first;
  }
}

// The history switch makes the log list its entries. Lines are counted by their colour, which
// separates them from other text, and compared with the log's own live count; seven is the upper
// bound.
TEST(HudEventLogTest, HistoryShowsNoMoreLinesThanEntries) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  for (int i = 0; i < 3; ++i) ui::EventLog_Add(("Zeile " + std::to_string(i)).c_str(), 10 + i);
  ui::g_Hud.historySwitch = 1;
  ui::Hud_DrawEventLog();
  int lines = 0;
  for (const auto& t : g_Recorded.texts) {
    if (t.colour == 0xC8FFFFFFu) ++lines;
  }
  EXPECT_EQ(lines, ui::g_EventLog.live);
  EXPECT_LE(lines, 7);
}

// Headings are in half degrees and run against the shown scale. The shown value is 360 - heading /
// 2 + (rotation - 2) * 90, brought into 0 to 359: heading 719 with rotation 3 gives 360 - 359 + 90
// = 91. The rolling drum moves in half digits and gives 20 - heading % 20, so 719 gives 1 and a
// multiple of 20 gives 20, not 0.
TEST(HudAimingTest, HeadingDrums) {
  const struct {
    int heading, rotation, shown, rolling;
  } cases[] = {{0, 2, 0, 20},    {1, 2, 0, 19},   {0, 0, 180, 20},
               {40, 2, 340, 20}, {719, 3, 91, 1}, {360, 2, 180, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(ui::Hud_DrumHeading(c.heading, c.rotation), c.shown)
        << c.heading << " " << c.rotation;
    EXPECT_EQ(ui::Hud_RollingDrumHalfDigits(c.heading), c.rolling) << c.heading;
  }
}

// Without a powder factory a shot costs half as much again, rounded down; with one the table price
// applies. In chapter 8 with game type 0 shots are free. Reload times come from the table in
// seconds and are returned in ticks, 16 to the second.
TEST(HudAimingTest, ReloadSpanAndShotCost) {
  uitest::Fixture f;
  hudtest::ResetCastles();
  g_Sim.chapter = 1;
  EXPECT_EQ(ui::Hud_ReloadSpan(34), kinds::Reload(34) * 16);
  EXPECT_EQ(ui::Hud_ShownShotCost(34), kinds::ShotCost(34) * 15 / 10);
  // The object count is written straight into the category table, so the price rule must read that
  // count and not search the piece list.
  g_Players[0].categories[kinds::CountCategory(kinds::kPowderFactory)][0] = 1;
  EXPECT_EQ(ui::Hud_ShownShotCost(34), kinds::ShotCost(34));
  g_Sim.chapter = 8;
  g_Sim.gameType = 0;
  g_Players[0].weaponCount = 6;
  EXPECT_EQ(ui::Hud_ShownShotCost(34), 0);
  // Multiplying by 7 before dividing by 7 loses nothing, so with six weapons the span equals the
  // one in chapter 1.
  EXPECT_EQ(ui::Hud_ReloadSpan(34), kinds::Reload(34) * 7 * 16 / 7);
}

TEST(HudAimingTest, PanelShowsDrumsHealthAndCost) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  // The weapon's health is derived from this host: 20 of 40 is exactly one half, which a weapon
  // shows as its minimum of 1%.
  hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 20);
  const int slot = hudtest::AddWeapon(0, 34, 8, 3);
  g_Players[0].rotation = 2;
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.w.power = 123;
  s.w.targetOrientation = 0;
  s.w.orientation = 0;
  g_Players[0].gold = 10;
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  SetScreenTypeForTest(kScreenAiming);
  ui::Hud_DrawAimingPanel();
  // Power drums: 1, 2, 3 below the strip's top.
  const widgets::SpriteRect& strip = widgets::Sprite_Small(20);
  // The value -1 marks a drum that was not drawn, which no expected offset below can match. The
  // first three places are the heading, the last three the power.
  int digits[6] = {-1, -1, -1, -1, -1, -1};
  const int xs[6] = {400 - 37, 400 - 25, 400 - 12, 400 + 2, 400 + 14, 400 + 26};
  for (const auto& r : g_Recorded.rects) {
    for (int i = 0; i < 6; ++i) {
      // A drum shows its digit by the source row it copies from the strip, so the distance from
      // the strip's top divided by the strip height is the digit.
      if (r.dstX == xs[i] && r.dstY == 600 - 100) digits[i] = r.srcY - strip.top;
    }
  }
  EXPECT_EQ(digits[0], 0);
  EXPECT_EQ(digits[1], 0);
  // Heading 0 gives 20 half digits on the rolling drum, that is ten strip heights. The last drum
  // thus shows the zero after the nine and not the one at the top.
  EXPECT_EQ(digits[2], strip.Height() * 10);
  EXPECT_EQ(digits[3], strip.Height() * 1);
  EXPECT_EQ(digits[4], strip.Height() * 2);
  EXPECT_EQ(digits[5], strip.Height() * 3);
  const auto* health = FindText(std::string(Phrase_Get(8 + 34)) + " (1%)");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->x, 400 + 60 + 53);
  const std::string cost = std::to_string(kinds::ShotCost(34) * 15 / 10) + " " + Phrase_Get(126);
  const auto* c = FindText(cost);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->colour, 0xFF980000u);  // more than the shown gold
}

// The turn button follows the difference between target and current orientation. A new weapon has
// both equal, so there is nothing to turn and the button is disabled; moving the target to 5 opens
// it again at the next draw.
TEST(HudAimingTest, ReachedAimGreysTheDrumsAndDisablesTurn) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
  const int slot = hudtest::AddWeapon(0, 34, 8, 3);
  UiWidget* turn = hudtest::AddWidget(1005);
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  SetScreenTypeForTest(kScreenAiming);
  ui::Hud_DrawAimingPanel();
  EXPECT_EQ(turn->state, kWidgetDisabled);
  g_Players[0].weapons[slot].w.targetOrientation = 5;
  // Starts a fresh recording so that the second draw is not mixed with the first.
  g_Recorded = uitest::RecordedRenderer{};
  ui::Hud_DrawAimingPanel();
  EXPECT_EQ(turn->state, kWidgetNormal);
}

// A weapon's state holds the reload ticks still to run. The bar shows the finished share: 106
// pixels less 106 * state / span, rounded down. With a span of 160 and 80 ticks left that is 106 -
// 53 = 53, and at state 0 it would be full.
TEST(HudAimingTest, ReloadingShowsTheRemainingBar) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
  const int slot = hudtest::AddWeapon(0, 34, 8, 3);
  const int span = ui::Hud_ReloadSpan(34);
  g_Players[0].weapons[slot].state = static_cast<uint16_t>(span / 2);
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  SetScreenTypeForTest(kScreenAiming);
  ui::Hud_DrawAimingPanel();
  bool half = false;
  for (const auto& r : g_Recorded.stretched) {
    if (r.dstX == 400 - 166 && r.width == 106 - 106 * (span / 2) / span) half = true;
  }
  EXPECT_TRUE(half);
  EXPECT_NE(FindText(Phrase_Get(142)), nullptr);
}

// Octant 0 points towards negative z, and the numbers go clockwise, so positive x is 2. Kinds
// without an effect, among them 10 from the castle pieces, give radius 0 and flag 0 and not an
// error.
TEST(HudAimingTest, TargetOctantsAndEffects) {
  hudtest::FillSine();
  const struct {
    int dx, dz, octant;
  } cases[] = {{0, -10, 0}, {10, -10, 1}, {10, 0, 2},  {10, 10, 3},
               {0, 10, 4},  {-10, 10, 5}, {-10, 0, 6}, {-10, -10, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(ui::Hud_TargetOctant(c.dx, c.dz), c.octant) << c.dx << "," << c.dz;
  }
  const struct {
    int kind, radius, flag;
  } effects[] = {{34, 1024, 10}, {35, 800, 4},   {39, 0, 0},    {43, 0, 0}, {44, 400, 4},
                 {45, 320, 12},  {49, 1536, 48}, {51, 1152, 1}, {52, 0, 0}, {10, 0, 0}};
  for (const auto& e : effects) {
    EXPECT_EQ(ui::Hud_WeaponEffect(e.kind).radius, e.radius) << e.kind;
    EXPECT_EQ(ui::Hud_WeaponEffect(e.kind).flag, e.flag) << e.kind;
  }
  // The turn also mirrors the offset. For rotations 0 to 3 the pair (x, z) becomes (x, -z), (-z,
  // -x), (-x, z) and (z, x).
  const struct {
    int rotation, dx, dz, ox, oz;
  } turns[] = {{0, 3, 5, 3, -5}, {1, 3, 5, -5, -3}, {2, 3, 5, -3, 5}, {3, 3, 5, 5, 3}};
  for (const auto& t : turns) {
    // The function changes its arguments in place, so it works on copies. Where x and z trade
    // places it must have read both before writing either.
    int32_t dx = t.dx, dz = t.dz;
    ui::Hud_TurnByRotation(t.rotation, &dx, &dz);
    EXPECT_EQ(dx, t.ox);
    EXPECT_EQ(dz, t.oz);
  }
}

// The enemy castle's box decides the marker. (1600, 1500) lies within 1000 to 2000 on both axes
// and gives the disc, recorded as eight polygons; (1500, 5000) leaves the box along z alone, and
// that is enough for the arrow.
TEST(HudAimingTest, TargetMarkerIsAnArrowOutsideTheBoxAndADiscInside) {
  for (bool inside : {false, true}) {
    uitest::Fixture f;
    hudtest::FillSine();
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
    const int slot = hudtest::AddWeapon(0, 34, 8, 3);
    PlayerRecord& t = g_Players[1];
    t.boxXMin = 1000;
    t.boxXMax = 2000;
    t.boxZMin = 1000;
    t.boxZMax = 2000;
    g_Players[0].targetPlayer = 1;
    WeaponSlot& s = g_Players[0].weapons[slot];
    s.w.targetX = inside ? 1600 : 1500;
    s.w.targetZ = inside ? 1500 : 5000;
    ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    SetScreenTypeForTest(kScreenAiming);
    ui::Hud_DrawAimingPanel();
    bool arrow = false;
    for (const auto& r : g_Recorded.rects) {
      for (int o = 0; o < 8; ++o) {
        const widgets::SpriteRect& a = widgets::Sprite_Small(178 + o);
        // An arrow is recognised by its source area on the sprite sheet, because the recorder
        // keeps coordinates and not sprite numbers.
        if (r.srcX == a.left && r.srcY == a.top && r.width == a.Width()) arrow = true;
      }
    }
    EXPECT_EQ(arrow, !inside);
    EXPECT_EQ(g_Recorded.polyColours.size(), inside ? 8u : 0u);
  }
}

// The arrow outside the enemy box: its record is 178 + the octant of the offset turned by the
// target castle's rotation and by the plan's quarter turn, and it sits 15 cells from the plan's
// centre in that direction (0 up, then clockwise).
TEST(HudAimingTest, TargetArrowRecordAndPlaceFollowTheTurnedOctant) {
  // Rotation 1 turns (3000, 0) into (0, -3000), which is octant 0 and record 178. With rotation 0,
  // (0, 3000) also becomes (0, -3000), but the plan's three quarter turns add 6 octants, giving
  // record 184 on the left. For (3000, 0) octant 2 plus 6 wraps round to 0.
  const struct {
    int rotation;          // the target castle's
    int offsetX, offsetZ;  // target point from the box centre, world units
    int record;
    float ex, ey;  // direction from the plan's centre, screen
  } cases[] = {
      // Local castle at the origin, target box centre (1500, 0) straight along x: rotation 1
      // leaves the plan unturned, rotation 0 turns it by three quarters.
      {1, 3000, 0, 178, 0.0f, -1.0f},
      {1, 0, -3000, 180, 1.0f, 0.0f},
      {1, -3000, 0, 182, 0.0f, 1.0f},
      {1, 0, 3000, 184, -1.0f, 0.0f},
      {1, 3000, 3000, 185, -0.70710678f, -0.70710678f},
      {1, -3000, -3000, 181, 0.70710678f, 0.70710678f},
      {0, 0, 3000, 184, -1.0f, 0.0f},
      {0, 3000, 0, 178, 0.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.offsetX << "," << c.offsetZ);
    uitest::Fixture f;
    hudtest::FillSine();
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
    const int slot = hudtest::AddWeapon(0, 34, 8, 3);
    PlayerRecord& t = g_Players[1];
    t.boxXMin = 1000;
    t.boxXMax = 2000;
    t.boxZMin = -500;
    t.boxZMax = 500;
    t.rotation = static_cast<uint8_t>(c.rotation);
    g_Players[0].targetPlayer = 1;
    WeaponSlot& s = g_Players[0].weapons[slot];
    // The box centre is at (1500, 0) and reaches 500 to each side, so offsets of 3000 are well
    // outside it. The largest coordinate, 4500, fits the 16-bit field.
    s.w.targetX = static_cast<int16_t>(1500 + c.offsetX);
    s.w.targetZ = static_cast<int16_t>(c.offsetZ);
    ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    SetScreenTypeForTest(kScreenAiming);
    ui::Hud_DrawAimingPanel();
    const uitest::DrawnRect* arrow = nullptr;
    int arrows = 0;
    for (const auto& r : g_Recorded.rects) {
      for (int o = 0; o < 8; ++o) {
        const widgets::SpriteRect& a = widgets::Sprite_Small(178 + o);
        if (r.srcX == a.left && r.srcY == a.top && r.width == a.Width()) {
          ++arrows;
          // Arrows are counted whichever way they point, but the pointer is set for the expected
          // record alone. A wrong direction therefore shows as a count of one with a null pointer,
          // a doubled arrow as a count of two.
          if (o == c.record - 178) arrow = &r;
        }
      }
    }
    EXPECT_EQ(arrows, 1);
    ASSERT_NE(arrow, nullptr);
    const int32_t cell = widgets::Hud_PlanCell();
    int32_t sx, sy;
    ui::Hud_PlanSquare(1, &sx, &sy);
    const float reach = 15.0f * static_cast<float>(cell);
    // The centre is 16 cells into the 32-cell square, plus one pixel for the border. With 3-pixel
    // cells the reach is 45, and a diagonal step is 45 * 0.7071 = 31.8, cut to 31.
    const int32_t ax = sx + 16 * cell + 1 + static_cast<int32_t>(reach * c.ex);
    const int32_t ay = sy + 16 * cell + 1 + static_cast<int32_t>(reach * c.ey);
    // One pixel of tolerance covers the halving of an odd sprite size and the cut from float to
    // integer.
    EXPECT_NEAR(arrow->dstX + arrow->width / 2, ax, 1);
    EXPECT_NEAR(arrow->dstY + arrow->height / 2, ay, 1);
  }
}

// Percentages round down and do not fall below 1: 1 of 40 is 2.5 and shows 2, while 0 shows 1. A
// weapon counts the upper half of the health: 30 of 40 is 10 out of 20, or 50. The tax buttons
// close at the ends of the range, up at 80 and down at 0.
TEST(HudStatusPanelTest, PercentagesAndTaxButtons) {
  EXPECT_EQ(ui::Hud_PiecePercent(1, 40), 2);
  EXPECT_EQ(ui::Hud_PiecePercent(0, 40), 1);
  EXPECT_EQ(ui::Hud_PiecePercent(40, 40), 100);
  EXPECT_EQ(ui::Hud_WeaponPercent(20, 40), 1);
  EXPECT_EQ(ui::Hud_WeaponPercent(30, 40), 50);
  EXPECT_EQ(ui::Hud_WeaponPercent(40, 40), 100);
  uitest::Fixture f;
  // The buttons the castle screens build, found in the widget list by their ids.
  UiWidget* downWidget = widgets::Widget_Create();
  downWidget->id = ui::kTaxDownButton;
  widgets::Widget_Add(downWidget);
  UiWidget* upWidget = widgets::Widget_Create();
  upWidget->id = ui::kTaxUpButton;
  widgets::Widget_Add(upWidget);
  UiWidget& up = *upWidget;
  UiWidget& down = *downWidget;
  ui::Hud_UpdateTaxButtons(80);
  EXPECT_EQ(up.state, kWidgetDisabled);
  EXPECT_EQ(down.state, kWidgetNormal);
  ui::Hud_UpdateTaxButtons(75);
  EXPECT_EQ(up.state, kWidgetNormal);
  ui::Hud_UpdateTaxButtons(0);
  EXPECT_EQ(down.state, kWidgetDisabled);
  ui::Hud_UpdateTaxButtons(5);
  EXPECT_EQ(down.state, kWidgetNormal);
}

TEST(HudStatusPanelTest, APieceWithoutHitPointsShowsOnlyTaxAndCrest) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  // Every castle-piece kind has hit points; a record whose kind reads none (a weapon kind in the
  // piece list) takes the same path.
  const int kind = 40;
  // Guards the premise of the test: should the table give this kind hit points, the test stops
  // here instead of checking a different path.
  ASSERT_EQ(kinds::MaxHitPoints(kind), 0);
  ui::g_Ui.selectedPiece = static_cast<uint8_t>(hudtest::AddPiece(0, kind, 3, 3, 0));
  SetScreenTypeForTest(kScreenCastleView);
  ui::Hud_DrawStatusPanel();
  EXPECT_NE(FindText("30%"), nullptr);
  // A health figure stands in brackets and so ends in "%)", while the tax is a bare "30%".
  // Searching for the closing pair rules out health without catching the tax.
  for (const auto& t : g_Recorded.texts) EXPECT_EQ(t.text.find("%)"), std::string::npos);
}

// 100 * 1 / 40 is 2.5 and is cut to 2. The name comes from the phrase at 8 plus the piece kind,
// the same rule the aiming panel test uses with 8 + 34.
TEST(HudStatusPanelTest, APieceAtOneOfFortyShowsTwoPercent) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  ui::g_Ui.selectedPiece =
      static_cast<uint8_t>(hudtest::AddPiece(0, kinds::kSmallWallCross, 3, 3, 1));
  SetScreenTypeForTest(kScreenCastleView);
  ui::Hud_DrawStatusPanel();
  EXPECT_NE(FindText(std::string(Phrase_Get(8)) + " (2%)"), nullptr);
  bool bar = false;
  for (const auto& r : g_Recorded.stretched) {
    // Even at one hit point the bar keeps at least one pixel and stays short of the full 106.
    if (r.dstX == 400 - 166 && r.width >= 1 && r.width < 106) bar = true;
  }
  EXPECT_TRUE(bar);
}

// The centre's x is 71/80 of the width, rounded: 800 gives 710 and 1024 gives 909. The radii have
// two sizes, changing at 1024; in the smaller one marks and letters share the same circle.
TEST(HudCompassTest, CentresAndRadii) {
  const struct {
    int width, cx, cy, mark, letter;
  } cases[] = {{640, 568, 72, 60, 60},    {800, 710, 90, 60, 60},    {1024, 909, 111, 90, 96},
               {1280, 1136, 148, 90, 96}, {1600, 1420, 180, 90, 96}, {2048, 1818, 222, 90, 96}};
  for (const auto& c : cases) {
    uitest::Fixture f;
    hudtest::SetScreen(c.width);
    EXPECT_EQ(ui::Hud_CompassCentreX(), c.cx);
    EXPECT_EQ(ui::Hud_CompassCentreY(), c.cy);
    EXPECT_EQ(ui::Hud_CompassMarkRadius(), c.mark);
    EXPECT_EQ(ui::Hud_CompassLetterRadius(), c.letter);
  }
}

TEST(HudCompassTest, NoWindNoArrowsAndNoKeepNoMark) {
  for (int wind : {0, 3}) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    Level_Current().windStrength = static_cast<uint8_t>(wind);
    // Player 1 keeps its keep, players 2 and 3 have none.
    hudtest::AddPiece(1, kinds::kKeep, 10, 10, 200);
    g_Players[1].team = 1;
    // The keep is entered twice, as a piece for its position and in the category table for its
    // count. The expected number of marks below is derived from that count.
    g_Players[1].categories[kinds::CountCategory(kinds::kKeep)][0] = 1;
    SetScreenTypeForTest(kScreenCastleView);
    ui::Hud_DrawCompass();
    // The wind arrows are two polygons. At strength 0 they vanish, while the figure 0 is still
    // written.
    EXPECT_EQ(g_Recorded.polyColours.size(), wind ? 2u : 0u);
    EXPECT_NE(FindText(std::to_string(wind)), nullptr);  // the number stays
    int marks = 0;
    const widgets::SpriteRect& enemy = widgets::Sprite_Small(12);
    for (const auto& r : g_Recorded.rects) {
      if (r.srcX == enemy.left && r.srcY == enemy.top) ++marks;
    }
    EXPECT_EQ(marks, Castle_CountObjects(1, kinds::kKeep, 0) != 0 ? 1 : 0);
  }
}

// Hours are printed without padding and may take two digits; minutes and seconds have a leading
// zero. 3725 seconds are 3600 + 2 * 60 + 5.
TEST(HudInfoTest, GameTimeIsHoursMinutesSeconds) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{3725, "1h 02m 05s"}, {0, "0h 00m 00s"}, {59, "0h 00m 59s"}, {36000, "10h 00m 00s"}};
  for (const auto& c : cases) {
    char text[32];
    ui::Hud_FormatGameTime(c.seconds, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
  uitest::Fixture f;
  hudtest::SetScreen(800);
  g_Sim.chapter = 6;
  g_Sim.tick = 3725 * 16;
  ui::Hud_DrawGameInfoPanel();
  ASSERT_EQ(g_Recorded.texts.size(), 1u);  // the tutorial shows the time alone
  EXPECT_EQ(g_Recorded.texts[0].text, "1h 02m 05s");
  EXPECT_EQ(g_Recorded.texts[0].x, 400 - 200 + 400 - 110);
}

// A set-up whose switch n is on for odd n and whose counter n is 10 n.
class OddSwitches : public FrontendHooks {
 public:
  int Setup_GetSwitch(int n) override { return n & 1; }
  int Setup_GetCounter(int n) override { return 10 * n; }
};

TEST(HudInfoTest, TheLoadedLevelTakesTheSetUpsSettingsForTheInfoPage) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  OddSwitches setup;
  // The hooks point at a local object and are removed again right after the key. The values
  // checked later must therefore have been copied while the level-loaded key was handled; reading
  // them at draw time would find no front end.
  Frontend_InstallHooks(&setup);
  ui::Screen_OnKey(kScreenKeyLevelLoaded);  // the level is loaded
  Frontend_InstallHooks(nullptr);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(ui::g_MatchSettings.switches[n], n & 1) << n;
  for (int n = 0; n < 9; ++n) EXPECT_EQ(ui::g_MatchSettings.counters[n], 10 * n) << n;
  // Nine counters are taken over, numbers 0 to 8. The one after them stays 0 and not 90, which
  // shows where the copying stops.
  EXPECT_EQ(ui::g_MatchSettings.counters[9], 0);
  g_Sim.chapter = 8;
  g_Sim.gameType = 2;
  ui::Hud_DrawGameInfoPanel();
  EXPECT_NE(FindText("60 min " + std::string(Phrase_Get(429))), nullptr);               // counter 6
  EXPECT_NE(FindText(std::string(Phrase_Get(418)) + ": " + Phrase_Get(653)), nullptr);  // S3 on
  EXPECT_NE(FindText(std::string(Phrase_Get(417)) + ": " + Phrase_Get(652)), nullptr);  // S2 off
  // Without a front end nothing is known: every setting reads 0.
  ui::Screen_OnKey(kScreenKeyLevelLoaded);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(ui::g_MatchSettings.switches[n], 0) << n;
  for (int n = 0; n < 9; ++n) EXPECT_EQ(ui::g_MatchSettings.counters[n], 0) << n;
}

// Two panels are drawn in turn under different chapters. The briefing also sets the pause flag as
// a side effect of drawing, and it shows the turn counter less one: 3 becomes "2.".
TEST(HudInfoTest, ArcadeNetworkMatchShowsItsTextAndBriefingPauses) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  g_Sim.chapter = 7;
  g_Sim.gameType = 0;
  ui::Hud_DrawGameInfoPanel();
  EXPECT_EQ(FindText(std::string(Phrase_Get(399)) + ": " + Phrase_Get(109)), nullptr);
  g_Sim.chapter = 5;
  g_Sim.level = 9;
  g_World.turnCounter = 3;
  ui::Hud_DrawBriefingPanel();
  EXPECT_EQ(g_Game.pauseFlag, 1);
  EXPECT_NE(FindText(std::string(Phrase_Get(563)) + " 2."), nullptr);
}

TEST(HudDispatchTest, NoStatusBarOnMenusAndSpectator) {
  for (int screen : {9, 16, 2, 4, 17}) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    SetScreenTypeForTest(static_cast<uint8_t>(screen));
    ui::Hud_Draw();
    // The bar is recognised by its gold text. Either tax rate is accepted, so the result depends
    // on the bar being drawn and not on the rate.
    const bool bar = FindText("0 (30%)") != nullptr || FindText("0 (0%)") != nullptr;
    EXPECT_EQ(bar, screen != 9 && screen != 16) << screen;
  }
}

// The castles were just reset, so the page opened here has no building to describe. The draw call
// itself then changes the screen type back to the last game view, which callers must expect from
// Hud_Draw.
TEST(HudDispatchTest, APageWhoseBuildingIsLostGoesBack) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  SetScreenTypeForTest(7);
  ui::Hud_Draw();
  EXPECT_EQ(ui::ML_MenueTyp, ui::Screen_LastGameView());
}

}  // namespace

namespace {

// The limit is a byte that may be far above the bar's size. The result is cut at 8 and can be used
// as a bound for the button array.
TEST(HudWeaponBarTest, PlacesAreTheLimitAtMostEight) {
  const struct {
    int limit, places;
  } cases[] = {{0, 0}, {4, 4}, {8, 8}, {9, 8}, {200, 8}, {255, 8}};
  for (const auto& c : cases) EXPECT_EQ(ui::WeaponBar_Places(c.limit), c.places) << c.limit;
}

// Buttons fall into three groups: those with a weapon, empty places up to the limit, and the rest.
// Empty places stay disabled buttons, while those beyond the limit become hot areas; both are
// marked hidden. A used button's id becomes the weapon's slot number.
TEST(HudWeaponBarTest, TwoWeaponsOfFourPlacesLeaveTwoEmptyAndHideTheRest) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  hudtest::AddWeapon(0, 53, 0, 0);  // the carrier takes no place
  const int a = hudtest::AddWeapon(0, 34, 4, 4);
  const int b = hudtest::AddWeapon(0, 36, 8, 4);
  g_Players[0].weaponLimit = 4;
  UiWidget buttons[ui::kWeaponBarButtons];
  ui::g_WeaponBar = ui::WeaponBarSlots{};
  for (int i = 0; i < ui::kWeaponBarButtons; ++i) {
    // Starting from disabled makes the check for the normal state meaningful: the update must have
    // switched the first two on.
    buttons[i].state = kWidgetDisabled;
    ui::g_WeaponBar.buttons[i] = &buttons[i];
  }
  ui::Hud_UpdateWeaponBar();
  // List order: the newest weapon first.
  const int first = ui::Weapon_NthOfLocal(0);
  const int second = ui::Weapon_NthOfLocal(1);
  EXPECT_TRUE((first == a && second == b) || (first == b && second == a));
  EXPECT_EQ(buttons[0].id, first);
  EXPECT_EQ(buttons[1].id, second);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(buttons[i].state, kWidgetNormal) << i;
    EXPECT_EQ(ui::g_WeaponBar.hidden[i], 0) << i;
  }
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(buttons[i].state, kWidgetDisabled) << i;
    EXPECT_EQ(buttons[i].kind, kWidgetButton) << i;
    EXPECT_EQ(ui::g_WeaponBar.hidden[i], 1) << i;
  }
  for (int i = 4; i < 8; ++i) {
    EXPECT_EQ(buttons[i].kind, kWidgetHotArea) << i;
    EXPECT_EQ(ui::g_WeaponBar.hidden[i], 1) << i;
  }
  // A limit past the bar never reaches past its eight buttons.
  g_Players[0].weaponLimit = 250;
  ui::Hud_UpdateWeaponBar();
  // The bar holds pointers to the local buttons. They must be dropped before the array goes out of
  // scope, or a later update would write through dangling pointers.
  ui::g_WeaponBar = ui::WeaponBarSlots{};
}

// Button i starts 16 ms * i after the opening and needs 256 ms; before that it rests at -113,
// afterwards at 0. Button 2 is thus done at 32 + 256, button 7 at 112 + 256 = 368. The reload
// length is the full length less the remaining share, cut at 0 when more remains than the total,
// and 0 for a total of 0, which avoids the division.
TEST(HudWeaponBarTest, SlideAndReloadBar) {
  hudtest::FillSine();
  EXPECT_EQ(ui::Slide_Opening(0, 0, 0, -113, 82), -113);
  EXPECT_EQ(ui::Slide_Opening(1, 10, 0, -113, 82), -113);  // starts 16 ms after the one before
  // Half-way through, the offset follows the sine table. The product is formed before the shift by
  // 12, which takes out the table's scale; shifting first would lose the fraction.
  EXPECT_EQ(ui::Slide_Opening(0, 128, 0, -113, 82), -113 + (Math_Sin(512) * 82 >> 12));
  EXPECT_EQ(ui::Slide_Opening(2, 32 + 256, 0, -113, 82), 0);
  EXPECT_EQ(ui::Slide_Opening(7, 400, 0, -113, 82), 0);
  EXPECT_EQ(ui::Slide_Closing(0, 400, 0, -113, 82), -113);
  EXPECT_EQ(ui::WeaponBar_ReloadLength(106, 0, 80), 106);
  EXPECT_EQ(ui::WeaponBar_ReloadLength(106, 40, 80), 53);
  EXPECT_EQ(ui::WeaponBar_ReloadLength(106, 200, 80), 0);
  EXPECT_EQ(ui::WeaponBar_ReloadLength(106, 5, 0), 0);
}

}  // namespace

namespace {

TEST(HudWeaponBarTest, LabelsShowTheReadyBarOrTheRemainingReload) {
  for (bool ready : {true, false}) {
    uitest::Fixture f;
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    const int slot = hudtest::AddWeapon(0, 34, 4, 4);
    const int span = ui::Hud_ReloadSpan(34);
    // State 0 means ready. Half a span gives a bar of about half length, another colour and no
    // ready mark.
    g_Players[0].weapons[slot].state = static_cast<uint16_t>(ready ? 0 : span / 2);
    UiWidget button;
    button.x = 0;
    button.y = 200;
    ui::g_WeaponBar = ui::WeaponBarSlots{};
    ui::g_WeaponBar.buttons[0] = &button;
    ui::Hud_DrawWeaponBarLabels();
    ASSERT_FALSE(uitest::g_Recorded.fills.empty());
    const auto& bar = uitest::g_Recorded.fills[0];
    // The bar is placed relative to its button, 5 to the right and 4 down, and must be the first
    // fill of the draw, since it is read by index.
    EXPECT_EQ(bar.x, 5);
    EXPECT_EQ(bar.y, 204);
    EXPECT_EQ(bar.height, 12);
    EXPECT_EQ(bar.width, ready ? 106 : 106 - 106 * (span / 2) / span);
    EXPECT_EQ(bar.colour, ready ? 0x80F1BF2Du : 0x80E0AA6Fu);
    EXPECT_EQ(uitest::g_Recorded.rects.size(), ready ? 1u : 0u);  // the ready mark
    ASSERT_EQ(uitest::g_Recorded.texts.size(), 1u);
    EXPECT_EQ(uitest::g_Recorded.texts[0].x, 25);
    // Releases the pointer to the local button before the next pass destroys it.
    ui::g_WeaponBar = ui::WeaponBarSlots{};
  }
}

}  // namespace

namespace {

// The update works on the widgets in the list by their ids, so they are added before it runs. The
// expected table states which are disabled, not which are open. Three rounds follow: one minute
// in, then with a stonemason and a weapon, then after eleven minutes.
TEST(HudSideColumnTest, ButtonsFollowTheRules) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  UiWidget* buttons[ui::kSideButtons];
  for (int i = 0; i < ui::kSideButtons; ++i)
    buttons[i] = hudtest::AddWidget(ui::kFirstSideButton + i);
  SetScreenTypeForTest(kScreenCastleView);
  g_Sim.chapter = 1;
  g_Sim.level = 1;
  // A reference to the current level's record, so the settings below take effect in the rules at
  // once.
  LevelRecord& lv = Level_Current();
  lv.phases[1] = 10;
  lv.phases[2] = 10;
  lv.weaponKinds[0] = 1;
  lv.buildable[0] = 0xFFFFFFFFu;
  g_Players[0].weaponLimit = 4;
  g_Sim.tick = 16 * 60;
  ui::Hud_UpdateSideButtons();
  const bool want[ui::kSideButtons] = {false, true,  false, true, true,
                                       true,  false, false, true, true};
  for (int i = 0; i < ui::kSideButtons; ++i) {
    EXPECT_EQ(buttons[i]->state == kWidgetDisabled, want[i]) << 1100 + i;
  }
  // A finished maintenance building and a weapon free two of them; past the build limit the
  // weapon and piece buttons close.
  g_Players[0].categories[kinds::CountCategory(kinds::kStonemason)][0] = 1;
  hudtest::AddWeapon(0, 34, 4, 4);
  ui::Hud_UpdateSideButtons();
  EXPECT_EQ(buttons[5]->state, kWidgetNormal);
  EXPECT_EQ(buttons[8]->state, kWidgetNormal);
  // Eleven minutes pass the ten set in the phases. Button 5, which the stonemason had just opened,
  // closes again: the time limit outweighs the finished building.
  g_Sim.tick = 16 * 60 * 11;
  ui::Hud_UpdateSideButtons();
  EXPECT_EQ(buttons[6]->state, kWidgetDisabled);
  EXPECT_EQ(buttons[7]->state, kWidgetDisabled);
  EXPECT_EQ(buttons[5]->state, kWidgetDisabled);
  // A label follows its button's state, so the two that just closed lose theirs while button 0
  // keeps its own.
  EXPECT_TRUE(ui::SideButton_LabelHidden(6));
  EXPECT_TRUE(ui::SideButton_LabelHidden(5));
  EXPECT_FALSE(ui::SideButton_LabelHidden(0));
}

}  // namespace

namespace {

// The page's rows are the rules' maintenance rows: the platforms take the weapons' row.
TEST(HudMaintenanceTest, EveryPieceKindHasTheRowOfTheRules) {
  // Kinds without maintenance give -1. The last entry and the bare -1 lie one step outside the
  // kind range at either end and must give -1 as well, not read beyond the table.
  const struct {
    int kind, row;
  } rows[] = {{kinds::kKeep, 0},           {kinds::kSmallWallCross, 1},
              {kinds::kCastleGate, 1},     {kinds::kFarmhouse, 2},
              {kinds::kStonemason, 2},     {kinds::kTavern, 3},
              {kinds::kWizardTower, 3},    {kinds::kThrowerPlatform, 4},
              {kinds::kHeavyPlatform, 4},  {kinds::kLavaCrater, -1},
              {kinds::kSuperweapon, -1},   {kinds::kNoModel23, -1},
              {kinds::kStatue, -1},        {kinds::kCarrierShape, -1},
              {kinds::kZeppelinShape, -1}, {-1, -1},
              {kinds::kPieceKindCount, -1}};
  for (const auto& r : rows) EXPECT_EQ(Upgrades_RowOfKind(r.kind), r.row) << r.kind;
}

// Opened through the installed interface, the page edits the levels the rules keep (row 4 read
// at the thrower platform) and counts the platforms in no group: the weapons row counts weapons.
TEST(HudMaintenanceTest, TheInstalledPageShowsTheRulesLevelsAndCountsWeaponsNotPlatforms) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  hudtest::AddPiece(0, kinds::kKeep, 12, 10, kinds::MaxHitPoints(kinds::kKeep));
  hudtest::AddPiece(0, kinds::kThrowerPlatform, 4, 2, kinds::MaxHitPoints(kinds::kThrowerPlatform));
  hudtest::AddPiece(0, kinds::kHeavyPlatform, 8, 2, kinds::MaxHitPoints(kinds::kHeavyPlatform));
  hudtest::AddWeapon(0, 34, 4, 2);
  const uint8_t levels[5] = {1, 2, 3, 0, 2};
  Upgrades_StoreRows(0, levels);
  for (int k : {kinds::kThrowerPlatform, kinds::kHeavyPlatform}) {
    // Levels are packed two bits to a kind, 16 kinds to a word: kind 20 would sit in word 1 at
    // bits 8 and 9. A level is therefore 0 to 3. Storing row 4 has to reach both platforms, or
    // they would disagree on the weapons' level.
    EXPECT_EQ((g_Players[0].maintLevels[k / 16] >> (2 * (k % 16))) & 3, 2u) << k;
  }
  // The interface must be installed before the screen changes, since the global Screen_SetType
  // reaches the page through it. Opening the page is what fills the edit copy checked below.
  Ui_InstallSubsystem();
  ::Screen_SetType(kScreenMaintenance);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenMaintenance);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(ui::g_UpgradeEdit[r], levels[r]) << r;
  ui::Hud_DrawMaintenancePanel();
  const int counts[5] = {1, 0, 0, 0, 1};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(ui::g_MaintenanceGroups[r].count, counts[r]) << r;
  // The installed interface is global. Taking it out again keeps the following tests from running
  // through it.
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  ui::FrameUi_Uninstall();
  widgets::FrontendUi_Install(nullptr);
}

// Health is averaged on a scale of 255. The walls give (255 + 127 + 255) / 3 = 212. In row 4 the
// weapon on the intact wall has 255 and the unit of kind 52 with one hit has three quarters, 191,
// so the average is 223. Kind 53 is left out, and an empty group has health 0 instead of a
// division by zero.
TEST(HudMaintenanceTest, GroupsCountTheirObjectsAndAverageTheirHealth) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  hudtest::AddPiece(0, kinds::kKeep, 12, 10, kinds::MaxHitPoints(kinds::kKeep));  // the keep
  hudtest::AddPiece(0, kinds::kSmallWallCross, 2, 2, 40);
  hudtest::AddPiece(0, kinds::kSmallWallCross, 3, 2, 20);
  hudtest::AddPiece(0, kinds::kThrowerPlatform, 4, 2, 10);  // auxiliary pieces are not counted
  hudtest::AddPiece(0, kinds::kSmallWallCross, 6, 6, 40);
  hudtest::AddWeapon(0, 34, 6, 6);
  const int unit = hudtest::AddWeapon(0, 52, 0, 0);
  g_Players[0].weapons[unit].u.hitCounter = 1;
  hudtest::AddWeapon(0, 53, 0, 0);
  ui::Maintenance_Count();
  EXPECT_EQ(ui::g_MaintenanceGroups[0].count, 1);
  EXPECT_EQ(ui::g_MaintenanceGroups[0].health, 255);
  EXPECT_EQ(ui::g_MaintenanceGroups[1].count, 3);
  EXPECT_EQ(ui::g_MaintenanceGroups[1].health, (255 + 127 + 255) / 3);
  EXPECT_EQ(ui::g_MaintenanceGroups[2].count, 0);
  EXPECT_EQ(ui::g_MaintenanceGroups[2].health, 0);
  EXPECT_EQ(ui::g_MaintenanceGroups[4].count, 2);
  EXPECT_EQ(ui::g_MaintenanceGroups[4].health, (255 + 3 * 255 / 4) / 2);
}

// The first row is placed from half the screen height and the others follow at a fixed pitch. At
// 800 by 600 the rows start at 226, 250, 274, 298 and 322.
TEST(HudMaintenanceTest, RowsSitAtTheirPitch) {
  const struct {
    int width, pitch, firstY;
  } cases[] = {{640, 24, 240 - 74},   {800, 24, 300 - 74},   {1024, 32, 384 - 119},
               {1280, 32, 512 - 119}, {1600, 36, 600 - 159}, {2048, 40, 768 - 225}};
  for (const auto& c : cases) {
    uitest::Fixture f;
    hudtest::SetScreen(c.width);
    hudtest::ResetCastles();
    ui::Hud_DrawMaintenancePanel();
    std::vector<int> stripes;
    for (const auto& fill : g_Recorded.fills) {
      // Stripes come in two greys and both must be collected. They are compared in drawing order,
      // so the rows have to be drawn from top to bottom.
      if (fill.colour == 0x50C8C8C8u || fill.colour == 0x50969696u) stripes.push_back(fill.y);
    }
    ASSERT_GE(stripes.size(), 5u) << c.width;
    for (int r = 0; r < 5; ++r) EXPECT_EQ(stripes[r], c.firstY + r * c.pitch) << c.width;
    const auto* keep = FindText(Phrase_Get(224));
    ASSERT_NE(keep, nullptr);
  }
}

}  // namespace
