// The hotkeys: press and repeat timing, Ctrl steps, heading wrap, weapon numbers, the tax and
// unit-mode keys as orders, pause and resume, the chat line, the camera limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/sim/action_pool.h"
#include "game/sim/game_events.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/tests/event_capture.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/hotkeys.h"
#include "game/ui/screen_switch.h"
#include "game/ui/tests/hud_test_support.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/interface_neighbours.h"
#include "tools/testkit/screen_type.h"

namespace {

// Windows virtual-key codes. Digits and capital letters have their character as code, so the tests
// write keyDown['2'] directly.
constexpr int kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27, kCtrl = 0x11;

// What a and b carry depends on the setting: the tax order has the new rate in a, the unit-mode
// order the weapon slot in a, and the aim order the power in bits 16 to 23 of b.
struct SettingEvent {
  int player, setting, a, b;
};
struct SpellEvent {
  int player, target, spell, count;
};
// The setting and spell events handed to the session, read back.
class RecordingSession : public SessionHooks {
 public:
  std::vector<SettingEvent> events;
  std::vector<SpellEvent> spells;
  // Copies the event's bytes and sorts by the type in byte 4; events of other types are dropped,
  // so the counts in the tests cover setting and spell orders alone.
  void NetEvent_Send(const uint8_t* e, int size) override {
    const CapturedEvent c(e, e + size);
    if (c[4] == kEventPlayerSetting)
      events.push_back({c[9], c[8], EventI32(c, 12), EventI32(c, 16)});
    // A fire event counts as a spell when byte 5 is 1. The player is in the low three bits of byte
    // 6, and the target (byte 8) comes before the spell (byte 7) in the struct, not in byte order.
    if (c[4] == kActFire && c[5] == 1) spells.push_back({c[6] & 7, c[8], c[7], c[9]});
  }
};

class HotkeysTest : public ::testing::Test {
 protected:
  // Key timing, chat line and clock are globals that outlast a test, so they are set afresh here.
  // A frameTime of 1 makes one Hotkeys_Process call count as one millisecond, which the timing
  // test relies on.
  void SetUp() override {
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    Keys_SetDefaults();
    Input_ResetState();
    ui::g_Hotkeys = ui::HotkeyState{};
    ui::g_ChatLine = ui::ChatLine{};
    g_Sim.tick = 100;
    g_Clock.frameTime = 1;
  }
  void TearDown() override {
    // The recording session is a local of the test body and is already gone here, so its pointer
    // must not stay installed.
    Session_InstallHooks(nullptr);
    Input_ResetState();
  }
  // Places a weapon on a wall piece, selects it and shows the aiming screen; returns the slot.
  // With the default kind the up and down keys change the power, with kind 43 the elevation.
  int AimingWeapon(int kind = 34) {
    hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
    const int slot = hudtest::AddWeapon(0, kind, 8, 3);
    ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    SetScreenTypeForTest(kScreenAiming);
    return slot;
  }
  uitest::Fixture fixture;
};

// Calls the handler once per simulated millisecond and notes when the power moves. The first
// repeat comes at 251 because more than 250 ms must have passed; the next ones follow at 317 and
// 383.
TEST_F(HotkeysTest, PowerActsOnPressThenAfter250MsThenEvery66Ms) {
  const int slot = AimingWeapon();
  g_Players[0].weapons[slot].w.power = 100;
  g_Input.keyDown[kUp] = 1;
  std::vector<int> steps;
  int last = 100;
  for (int ms = 0; ms < 450; ++ms) {
    ui::Hotkeys_Process();
    const int power = g_Players[0].weapons[slot].w.power;
    if (power != last) steps.push_back(ms);
    last = power;
  }
  // Fatal, because the checks below index the first four steps.
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps[0], 0);
  EXPECT_EQ(steps[1], 251);
  EXPECT_EQ(steps[2] - steps[1], 66);
  EXPECT_EQ(steps[3] - steps[2], 66);
  // The total gain equals the number of noted steps, so the power rose by one at a time.
  EXPECT_EQ(last, 100 + static_cast<int>(steps.size()));
  EXPECT_EQ(ui::g_AimingView.aimIndicatorTime, 5.0f);
}

TEST_F(HotkeysTest, CtrlStepsByEightAndStopsAtTheLimits) {
  const int slot = AimingWeapon();
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.w.power = 250;
  g_Input.keyDown[kCtrl] = 1;
  g_Input.keyDown[kUp] = 1;
  // 250 + 8 would be 258; the power stops at 255. After the release, Down takes 8 off again and
  // gives 247.
  ui::Hotkeys_Process();
  EXPECT_EQ(s.w.power, 255);
  g_Input.keyDown[kUp] = 0;
  ui::Hotkeys_Process();
  g_Input.keyDown[kDown] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(s.w.power, 247);
  // The step functions clamp in the same way: 3 - 8 gives 0, 58 + 8 gives 60 and 2 - 8 gives 0.
  EXPECT_EQ(ui::Hotkeys_StepPower(3, -1, true), 0);
  EXPECT_EQ(ui::Hotkeys_StepElevation(58, 1, true), 60);
  EXPECT_EQ(ui::Hotkeys_StepElevation(2, -1, true), 0);
}

TEST_F(HotkeysTest, HeadingWrapsAt720) {
  const int slot = AimingWeapon();
  WeaponSlot& s = g_Players[0].weapons[slot];
  s.w.targetOrientation = 719;
  g_Input.keyDown[kLeft] = 1;
  ui::Hotkeys_Process();
  // The low ten bits of targetOrientation hold the heading, the bits above them the elevation,
  // hence the mask. Left counts up, so 719 + 1 wraps to 0, and Right takes it back to 719.
  EXPECT_EQ(s.w.targetOrientation & 0x3FF, 0);
  g_Input.keyDown[kLeft] = 0;
  ui::Hotkeys_Process();
  g_Input.keyDown[kRight] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(s.w.targetOrientation & 0x3FF, 719);
  // With Ctrl the step of 8 wraps as well: 715 + 8 = 723 becomes 3, and 4 - 8 = -4 becomes 716.
  EXPECT_EQ(ui::Hotkeys_StepHeading(715, 1, true), 3);
  EXPECT_EQ(ui::Hotkeys_StepHeading(4, -1, true), 716);
}

TEST_F(HotkeysTest, ElevationKindsMoveTheElevation) {
  const int slot = AimingWeapon(43);
  WeaponSlot& s = g_Players[0].weapons[slot];
  // Elevation 59 and heading 20 packed into one word. The first press reaches the limit of 60, the
  // second must stay there, and neither may disturb the heading bits.
  s.w.targetOrientation = (59 << 10) | 20;
  g_Input.keyDown[kUp] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(s.w.targetOrientation >> 10, 60);
  g_Input.keyDown[kUp] = 0;
  ui::Hotkeys_Process();
  g_Input.keyDown[kUp] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(s.w.targetOrientation >> 10, 60);
  EXPECT_EQ(s.w.targetOrientation & 0x3FF, 20);
}

TEST_F(HotkeysTest, ANumberKeySelectsItsWeaponOncePerPress) {
  hudtest::AddPiece(0, kinds::kSmallWallCross, 8, 3, 40);
  hudtest::AddWeapon(0, 53, 0, 0);  // the carrier is not counted
  const int first = hudtest::AddWeapon(0, 34, 8, 3);
  const int second = hudtest::AddWeapon(0, 36, 10, 3);
  SetScreenTypeForTest(kScreenCastleView);
  // The index counts from 0, so key '2' belongs to index 1. Which of the two weapons that is stays
  // open; the last check accepts either.
  const int two = ui::Weapon_NthOfLocal(1);
  g_Input.keyDown['2'] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_Ui.selectedWeapon, two);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 1);
  ui::Hotkeys_Process();  // still the same press
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 1);
  // Writing 1 again passes for a new press with no release in between, which works because the
  // handler clears the key once it has acted on it.
  g_Input.keyDown['2'] = 1;  // pressed again
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 2);
  g_Input.keyDown['5'] = 1;  // no fifth weapon
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_Ui.weaponSelectionCount, 2);
  EXPECT_TRUE(two == first || two == second);
}

TEST_F(HotkeysTest, TaxKeysOrderTheRateAndNeverWriteItInANetworkGame) {
  SetScreenTypeForTest(kScreenCastleView);
  g_Players[0].taxRate = 75;
  // 0x6B and 0x6D are the numpad's plus and minus. The rate goes from 75 to 80, stays at 80 on the
  // second plus, as that is the ceiling, and drops back to 75.
  const struct { int key, expected; } steps[] = {{0x6B, 80}, {0x6B, 80}, {0x6D, 75}};
  for (const auto& s : steps) {
    g_Input.keyDown[s.key] = 1;
    ui::Hotkeys_Process();
    g_Input.keyDown[s.key] = 0;
    ui::Hotkeys_Process();
    EXPECT_EQ(g_Players[0].taxRate, s.expected);
  }
  EXPECT_EQ(ui::Tax_Down(5), 0);
  EXPECT_EQ(ui::Tax_Down(0), 0);
  RecordingSession session;
  Session_InstallHooks(&session);
  // In a network game the press must leave the local rate at 75 and send the wanted 80 as an order
  // instead.
  g_Sim.sessionRole = 2;
  g_Input.keyDown[0x6B] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Players[0].taxRate, 75);
  ASSERT_EQ(session.events.size(), 1u);
  EXPECT_EQ(session.events[0].setting, kSettingTax);
  EXPECT_EQ(session.events[0].a, 80);
}

TEST_F(HotkeysTest, AimAndUnitModeKeysAreOrdersInANetworkGame) {
  RecordingSession session;
  Session_InstallHooks(&session);
  g_Sim.sessionRole = 1;
  const int slot = AimingWeapon();
  g_Players[0].weapons[slot].w.power = 100;
  g_Input.keyDown[kUp] = 1;
  ui::Hotkeys_Process();
  // The local power stays at 100 while the order carries 101.
  EXPECT_EQ(g_Players[0].weapons[slot].w.power, 100);
  ASSERT_EQ(session.events.size(), 1u);
  EXPECT_EQ(session.events[0].setting, kSettingAim);
  EXPECT_EQ((session.events[0].b >> 16) & 0xFF, 101);
  // Drops the held Up key, so that the next frame sees End alone and adds exactly one event.
  Input_ResetState();
  const int unit = hudtest::AddWeapon(0, 52, 0, 0);
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(unit);
  SetScreenTypeForTest(kScreenSpecialWeapon);
  g_Input.keyDown[0x23] = 1;  // End: the unit mode
  ui::Hotkeys_Process();
  // Bit 0x1000 must still be clear: the mode change is ordered, not applied on the spot.
  EXPECT_EQ(g_Players[0].weapons[unit].unitWord & 0x1000, 0);
  ASSERT_EQ(session.events.size(), 2u);
  EXPECT_EQ(session.events[1].setting, kSettingUnitMode);
  EXPECT_EQ(session.events[1].a, unit);
}

// On the target choice, the confirm key casts the spell chosen in the spell menu at the target
// player, as the panel's confirm button does, and goes back to the castle view.
TEST_F(HotkeysTest, TheConfirmKeyOfTheTargetChoiceCastsTheChosenSpell) {
  RecordingSession session;
  Session_InstallHooks(&session);
  g_Sim.sessionRole = 1;  // a network game: the cast is an event the test can see
  g_Players[0].targetPlayer = 2;
  ui::g_Ui.pendingSpellItem = 115;
  // Screen 10 is the target choice; the target player and the chosen spell have to be set before
  // the key is handled.
  SetScreenTypeForTest(10);
  g_Input.keyDown[0x20] = 1;  // Space
  ui::Hotkeys_Process();
  ASSERT_EQ(session.spells.size(), 1u);
  EXPECT_EQ(session.spells[0].player, 0);
  EXPECT_EQ(session.spells[0].target, 2);
  EXPECT_EQ(session.spells[0].spell, 115);
  EXPECT_EQ(session.spells[0].count, 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  // The choice lives in the global interface state, so it is cleared by hand.
  ui::g_Ui.pendingSpellItem = 0;
}

TEST_F(HotkeysTest, PauseWaitsForTheReleaseAndResumesOnTheNextKey) {
  SetScreenTypeForTest(kScreenBriefing);
  g_Input.keyDown['P'] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Game.pauseFlag, 0);  // not on the briefing
  g_Input.keyDown['P'] = 0;
  ui::Hotkeys_Process();
  SetScreenTypeForTest(kScreenCastleView);
  g_Input.keyDown['P'] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Game.pauseFlag, 1);
  // Screen 22 is the page shown during a pause.
  EXPECT_EQ(ui::ML_MenueTyp, 22);
  ui::Hotkeys_Process();  // still held: stays paused
  EXPECT_EQ(g_Game.pauseFlag, 1);
  g_Input.keyDown['P'] = 0;
  // This frame lets the handler see P released; until then no key may resume, or the press that
  // paused would end the pause at once.
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Game.pauseFlag, 1);
  g_Input.keyDown['X'] = 1;  // any key after the release
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Game.pauseFlag, 0);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
}

// F1 opens the help screen over a paused match, and, as the screen says any key continues, its
// next press closes it again, as any other key does.
TEST_F(HotkeysTest, TheHelpKeyOpensTheHelpScreenAndClosesItAgain) {
  constexpr int kF1 = 0x70;
  // int{'X'} gives both list elements the type int, which the braced list needs to deduce its
  // type.
  for (int closer : {kF1, int{'X'}}) {
    SCOPED_TRACE(closer);
    ui::g_Hotkeys = ui::HotkeyState{};
    Input_ResetState();
    SetScreenTypeForTest(kScreenCastleView);
    g_Game.pauseFlag = 0;
    g_Input.keyDown[kF1] = 1;
    ui::Hotkeys_Process();
    EXPECT_EQ(ui::ML_MenueTyp, kScreenHelp);
    EXPECT_EQ(g_Game.pauseFlag, 1);
    ui::Hotkeys_Process();  // still held: the help stays
    EXPECT_EQ(ui::ML_MenueTyp, kScreenHelp);
    // The release separates the two presses. Without it F1 would still count as the press that
    // opened the help.
    g_Input.keyDown[kF1] = 0;
    ui::Hotkeys_Process();
    EXPECT_EQ(ui::ML_MenueTyp, kScreenHelp);
    g_Input.keyDown[closer] = 1;
    ui::Hotkeys_Process();
    EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
    EXPECT_EQ(g_Game.pauseFlag, 0);
    g_Input.keyDown[closer] = 0;
    ui::Hotkeys_Process();
    EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);  // the press that closed it opens nothing
  }
}

// A key pressed earlier in the match leaves a resume request behind; the pages that lie over a
// paused match and close by their own buttons stay open, the help screen of the pause resumes.
TEST_F(HotkeysTest, AnEarlierKeyResumesOnlyThePauseNotTheBriefingOrTheTutorialPage) {
  // A page opened over a paused match, with the pause flag and the screen expected two frames
  // later.
  struct Case {
    int screen;
    int pausedAfter;
    int screenAfter;
  };
  for (const Case c : {Case{kScreenTutorial, 1, kScreenTutorial},
                       Case{kScreenBriefing, 1, kScreenBriefing}, Case{22, 0, kScreenCastleView}}) {
    ui::g_Hotkeys = ui::HotkeyState{};
    Input_ResetState();
    SetScreenTypeForTest(kScreenCastleView);
    g_Game.pauseFlag = 0;
    g_Input.keyDown[' '] = 1;  // a shot, long before
    // Handled while the match runs, this press leaves the resume request behind that the later
    // frames must ignore or obey.
    ui::Hotkeys_Process();
    g_Input.keyDown[' '] = 0;
    ui::Hotkeys_Process();
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));  // opened paused by its button
    g_Game.pauseFlag = 1;
    // No key is down in these two frames, so a resume can come from the earlier press alone.
    ui::Hotkeys_Process();
    ui::Hotkeys_Process();
    EXPECT_EQ(g_Game.pauseFlag, c.pausedAfter) << c.screen;
    EXPECT_EQ(ui::ML_MenueTyp, c.screenAfter) << c.screen;
  }
  g_Game.pauseFlag = 0;
}

TEST_F(HotkeysTest, TheChatLineTakesAtMost63CharactersAndItsWidth) {
  g_Sim.sessionRole = 1;
  SetScreenTypeForTest(kScreenCastleView);
  g_Input.keyDown[0x0D] = 1;
  ui::Hotkeys_Process();
  ASSERT_EQ(ui::g_ChatLine.open, 1);
  // The recording renderer measures 10 pixels a character: 406 pixels hold 40.
  for (int i = 0; i < 70; ++i) g_Input.typedChars.push_back('a');
  ui::Hotkeys_Process();
  // 40 characters take 400 pixels; a 41st would need 410 and is refused.
  EXPECT_EQ(ui::g_ChatLine.length, 40);
  g_Input.typedChars.push_back('\b');
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_ChatLine.length, 39);
  hudtest::SetScreen(1024);  // 730 pixels: the 63-character limit holds first
  // 730 pixels would hold 73 characters, so of these 70 just 24 are taken: 39 + 24 = 63.
  for (int i = 0; i < 70; ++i) g_Input.typedChars.push_back('b');
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_ChatLine.length, 63);
  // Enter opened the line as a key, but closes it as a typed character.
  g_Input.typedChars.push_back('\r');
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_ChatLine.open, 0);
}

TEST_F(HotkeysTest, CameraDistanceStopsAtTheLimitOfAValidMap) {
  const struct { int map, player; } odd[] = {{99, 0}, {-1, 0}, {27, 3}, {0, 4}, {255, 255}};
  // Numbers that fit no map or player, such as map -1 or player 255, must give the ordinary limit
  // of 220.
  for (const auto& c : odd) EXPECT_EQ(ui::Hotkeys_DistanceLimit(c.map, c.player), 220.0f);
  // The maps whose castles stand near the edge keep the camera closer.
  const struct {
    int map, player;
    float limit;
  } near[] = {{18, 3, 180.0f}, {18, 2, 220.0f}, {20, 2, 155.0f}, {20, 3, 155.0f},
              {23, 0, 125.0f}, {23, 1, 160.0f}, {23, 2, 125.0f}, {23, 3, 125.0f},
              {27, 1, 155.0f}, {27, 0, 220.0f}, {0, 0, 220.0f}};
  // The limit belongs to the pair of map and player: on map 18 player 3 gets 180, while player 2
  // keeps 220.
  for (const auto& c : near) {
    EXPECT_EQ(ui::Hotkeys_DistanceLimit(c.map, c.player), c.limit) << c.map << " " << c.player;
  }
  SetScreenTypeForTest(kScreenCastleView);
  HudCameraOrbit* o = Ui_FallbackOrbit();
  *o = HudCameraOrbit{};
  o->distance = 210.0f;
  g_Clock.frameSeconds = 0.5f;
  // Goes through the binding table, which SetUp filled with the defaults, rather than a fixed key
  // code. Half a second of movement from 210 overshoots, so the distance is cut to 220 while
  // previousDistance keeps 210.
  g_Input.keyDown[g_KeyBindings[92]] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(o->distance, 220.0f);
  EXPECT_EQ(o->previousDistance, 210.0f);
  g_Input.keyDown[g_KeyBindings[92]] = 0;
  g_Input.keyDown[g_KeyBindings[91]] = 1;
  // Ten frames of half a second are enough to travel from 220 down to the near limit of 60, where
  // the distance must stay.
  for (int i = 0; i < 10; ++i) ui::Hotkeys_Process();
  EXPECT_EQ(o->distance, 60.0f);
  g_Clock.frameSeconds = 0.0f;
}

// Two frames with the key held take the music from 125 to 126 and no further, and the effects from
// 1 to 0 and no lower.
TEST_F(HotkeysTest, DebugVolumesStepWhileHeld) {
  SetScreenTypeForTest(0);
  g_Profile.musicVolume = 125;
  g_Input.keyDown['1'] = 1;
  ui::Hotkeys_Process();
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Profile.musicVolume, 126);
  g_Input.keyDown['1'] = 0;
  g_Profile.effectVolume = 1;
  g_Input.keyDown['4'] = 1;
  ui::Hotkeys_Process();
  ui::Hotkeys_Process();
  EXPECT_EQ(g_Profile.effectVolume, 0);
}

}  // namespace

namespace {

// The view lasts as long as the key is held: pressing sets the mode and a time of 5 seconds, and
// the first frame after the release clears the mode and sets the time to -1.
TEST_F(HotkeysTest, WeaponViewKeyHoldsTheOneWeaponViewMode) {
  AimingWeapon();
  const int key = g_KeyBindings[107];
  g_Input.keyDown[key] = 1;
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_Ui.shotView, 1);
  EXPECT_FLOAT_EQ(ui::g_AimingView.weaponViewTime, 5.0f);
  g_Input.keyDown[key] = 0;
  ui::Hotkeys_Process();
  EXPECT_EQ(ui::g_Ui.shotView, 0);
  EXPECT_FLOAT_EQ(ui::g_AimingView.weaponViewTime, -1.0f);
}

TEST_F(HotkeysTest, PlacementBackKeyCancelsThroughTheCursor) {
  SetScreenTypeForTest(kScreenPlacement);
  ui::g_Ui.cursorMode = ui::kCursorAllowed;
  const int key = g_KeyBindings[1];
  g_Input.keyDown[key] = 1;
  ui::Hotkeys_Process();
  // Checks that the placement screen was left, not which screen follows it.
  EXPECT_NE(ui::ML_MenueTyp, kScreenPlacement);
}

}  // namespace
