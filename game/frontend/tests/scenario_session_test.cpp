// Scripted sessions on the whole program through the set-up screens, headless with the real
// renderer library on the sample data: from the main menu to the scenario select page, three
// computer opponents and a map, on to the scenario set-up screen and its start, and the match
// runs with what was chosen; and from the multiplayer menu to the hotseat set-up, whose match of
// two players passes the view from one to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/core/session_services.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/program_script.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/info_panels.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_state.h"
#include "game/widgets/widget_list.h"
#include "platform/archive/archive.h"
#include "platform/window/window.h"

namespace fe {
namespace {

using fetest::ClickWidget;
using fetest::PopupRowShowing;
using fetest::WidgetWithId;

constexpr int kProfileEntry = 100;  // profile 0 of the profile popup
constexpr int kScenarioEntry = 21;  // the scenario select page of the root popup
constexpr int kMapRow = 3;          // the third map of the list
constexpr int kTicksToWatch = 64;   // four seconds of play

// Used profiles with these names (profile 0 current), so the profile popup offers them.
ProfileBlock Profiles(const std::vector<const char*>& names) {
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  p.commentaryLevel = 4;
  p.currentProfile = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    p.coats[i] = static_cast<uint8_t>(i);
    std::memset(p.names[i], 0, kProfileNameSize);
    std::strcpy(p.names[i], names[i]);
  }
  return p;
}

// What the match holds of the set-up, taken while it runs.
struct MatchView {
  uint32_t tick = 0;
  uint8_t gameEnd = 0;
  int map = -1;
  int16_t windAngle = 0;  // kept from the record file the match was built on
  int rulesType = -1;
  struct Side {
    int kind, team, skill, script, startGold;
  };
  std::vector<Side> sides;  // by slot, for the slots that play
  std::vector<Side> expected;
  bool settingsEqual = false;
};

// The wind angle of each scenario record of the sample set (levels 1-4 of chapter 8), by the
// rules game type that reads it; empty without sample data.
std::vector<int16_t> ScenarioWindAngles() {
  std::vector<int16_t> angles;
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  if (arc_AppendArchive(container, path.c_str()) == 1) {
    for (int level = 1; level <= 4; ++level) {
      LevelRecord r{};
      if (Level_ReadRecordFile(container, 8, level, 1, &r) == kLevelOk)
        angles.push_back(r.windAngle);
    }
  }
  arc_ReleaseContainer(container);
  return angles;
}

class ScenarioScript : public fetest::ProgramScript {
 public:
  MatchView view;
  int expectedMap = -1;
  uint32_t endedAt = 0;  // tick at which the match ended, 0 while it runs

  uint32_t SleepTime(uint32_t ms) const override {
    // In the match a frame's sleep stands for a 20 ms frame, so ticks come at a steady pace.
    if (g_Sim.matchRunning) return ms < 20 ? 20 : ms;
    return ProgramScript::SleepTime(ms);
  }

  void Act() override {
    const bool menu = Screen_CurrentType() == kScreenMainMenu;
    switch (step) {
      case 0:  // the profile popup at start
        if (!menu || ui::Popup_OpenMenu() != 3 || !PopupRowShowing(kProfileEntry)) return;
        trail.push_back("profiles");
        ClickWidget(PopupRowShowing(kProfileEntry));
        Next(1);
        return;
      case 1:
        if (!menu || ui::Popup_OpenMenu() != 0 || !PopupRowShowing(kScenarioEntry)) return;
        trail.push_back("root");
        ClickWidget(PopupRowShowing(kScenarioEntry));
        Next(2);
        return;
      case 2:
      case 3:  // two more opponents: the opponents' plus button
        if (ui::g_Ui.mainMenuSubScreen != 5 || !g_ScenarioPage.built) return;
        if (step == 2) trail.push_back("select page");
        fetest::Click(88 + 11, 224 + 13);
        Next(step + 1);
        return;
      case 4: {
        if (g_QuickMatch.computerOpponents != 3) return;
        trail.push_back("three opponents");
        DropDownList* maps = g_ScenarioLists[1];
        if (!maps || !maps->header) return;
        ClickWidget(maps->header);
        Next(5);
        return;
      }
      case 5: {
        DropDownList* maps = g_ScenarioLists[1];
        if (OpenDropList() != maps || maps->rows.empty()) return;
        const int index = kMapRow - maps->list.first;
        if (index < 0 || index >= static_cast<int>(maps->rows.size())) return;
        ClickWidget(maps->rows[index]);
        Next(6);
        return;
      }
      case 6: {
        if (g_MapChoice != kMapRow - 1 || OpenDropList() != nullptr) return;
        trail.push_back("map " + std::to_string(g_MapChoice));
        const UiWidget* next = WidgetWithId(392);
        if (!next) return;
        ClickWidget(next);
        Next(7);
        return;
      }
      case 7: {
        if (Screen_CurrentType() != 20) return;
        const UiWidget* start = g_Setup.startOrReadyButton;
        if (!start || (start->state & 0xFF) != kWidgetNormal) return;
        trail.push_back("set-up");
        expectedMap = SetupPanel_MapOfRow(static_cast<int>(g_Setup.mapChoice));
        ClickWidget(start);
        Next(8);
        return;
      }
      case 8:
        if (!g_Sim.matchRunning) return;
        trail.push_back("match");
        Next(9, 0);
        return;
      case 9:
        if (g_Sim.gameEnd != kGameRunning && endedAt == 0) endedAt = g_Sim.tick ? g_Sim.tick : 1;
        if (endedAt == 0 && g_Sim.tick < kTicksToWatch) return;
        Take();
        fetest::Post(WM_CLOSE, 0, 0);
        Next(10);
        return;
      default: return;
    }
  }

  void Take() {
    view.tick = g_Sim.tick;
    view.gameEnd = g_Sim.gameEnd;
    view.map = Level_Current().map;
    view.windAngle = Level_Current().windAngle;
    view.rulesType = Setup_GetGameType();
    const LevelRecord& r = Level_Current();
    for (int s = 0; s < kPlayerSlots; ++s) {
      const SetupSlot& slot = g_Slots.slots[s];
      const int p = Net_Slots()[s].playerIndex;
      if (slot.slotKind == -1 || p < 0 || p > 3) continue;
      const PlayerRecord& pr = g_Players[p];
      view.sides.push_back(
          {slot.slotKind, g_Players[p].team, pr.computerSkill, pr.researchScript, r.startGold[p]});
      view.expected.push_back({slot.slotKind, slot.team, slot.slotKind >= 0 ? slot.slotKind + 1 : 0,
                               slot.factionChoice + 1, g_Setup.counters[5]});
    }
    bool equal = true;
    for (int i = 0; i < kSetupSwitches; ++i) {
      equal = equal && ui::g_MatchSettings.switches[i] == g_Setup.switches[i];
    }
    for (int i = 0; i < kSetupCounters; ++i) {
      equal = equal && ui::g_MatchSettings.counters[i] == g_Setup.counters[i];
    }
    view.settingsEqual = equal;
  }
};

bool operator==(const MatchView::Side& a, const MatchView::Side& b) {
  return a.kind == b.kind && a.team == b.team && a.skill == b.skill && a.script == b.script &&
         a.startGold == b.startGold;
}

void PrintTo(const MatchView::Side& s, std::ostream* os) {
  *os << "{kind " << s.kind << " team " << s.team << " skill " << s.skill << " script " << s.script
      << " gold " << s.startGold << "}";
}

TEST(ScenarioSession, SelectPageToSetUpStartsAMatchThatRunsWithTheChoices) {
  ScenarioScript script;
  bool skipped = false;
  const int result =
      fetest::RunProgram(script, Profiles({"tester"}), fetest::MenuSettings(), true, &skipped);
  if (skipped) GTEST_SKIP() << "no sample data";

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"profiles", "root",   "select page", "three opponents",
                                          "map 2",    "set-up", "match"};
  ASSERT_EQ(script.trail, trail) << "step " << script.step << " screen "
                                 << int(Screen_CurrentType()) << " popup " << ui::Popup_OpenMenu();
  EXPECT_EQ(script.endedAt, 0u) << "the match ended at tick " << script.endedAt;
  EXPECT_GE(script.view.tick, static_cast<uint32_t>(kTicksToWatch));
  EXPECT_EQ(script.view.gameEnd, kGameRunning);
  EXPECT_EQ(script.expectedMap, g_MapListOrder[kMapRow - 1]);
  EXPECT_EQ(script.view.map, script.expectedMap);
  ASSERT_EQ(script.view.sides.size(), 4u);  // the player and three computers
  EXPECT_EQ(script.view.sides, script.view.expected);
  EXPECT_EQ(script.view.sides[0].kind, -2);
  for (int s = 1; s < 4; ++s) EXPECT_EQ(script.view.sides[s].kind, 0) << "slot " << s;
  EXPECT_TRUE(script.view.settingsEqual);
  // The match was built on the scenario record of its rules game type (chapter 8, type + 1).
  const std::vector<int16_t> angles = ScenarioWindAngles();
  ASSERT_EQ(angles.size(), 4u);
  ASSERT_GE(script.view.rulesType, 0);
  ASSERT_LE(script.view.rulesType, 3);
  EXPECT_EQ(script.view.windAngle, angles[script.view.rulesType]);
  EXPECT_EQ(std::count(angles.begin(), angles.end(), script.view.windAngle), 1);
}

constexpr int kMultiplayerEntry = 43;  // the multiplayer menu of the root popup
constexpr int kHotseatEntry = 23;      // the hotseat set-up in the multiplayer menu
constexpr uint32_t kTurnTicks = 30 * 16;

class HotseatScript : public fetest::ProgramScript {
 public:
  std::vector<int> viewers;       // the local player at the match start and after each turn change
  std::vector<uint32_t> changes;  // ticks of the turn changes seen
  std::string names[4];
  int briefings = 0;
  int16_t windAngle = 0;
  int rulesType = -1;

  uint32_t SleepTime(uint32_t ms) const override {
    // One tick a frame in the match: the turns are half a minute of play.
    if (g_Sim.matchRunning) return ms < 62 ? 62 : ms;
    return ProgramScript::SleepTime(ms);
  }

  void Act() override {
    const bool menu = Screen_CurrentType() == kScreenMainMenu;
    switch (step) {
      case 0:
        if (!menu || ui::Popup_OpenMenu() != 3 || !PopupRowShowing(kProfileEntry)) return;
        ClickWidget(PopupRowShowing(kProfileEntry));
        Next(1);
        return;
      case 1:
        if (!menu || ui::Popup_OpenMenu() != 0 || !PopupRowShowing(kMultiplayerEntry)) return;
        ClickWidget(PopupRowShowing(kMultiplayerEntry));
        Next(2);
        return;
      case 2:
        if (!menu || ui::Popup_OpenMenu() != 27 || !PopupRowShowing(kHotseatEntry)) return;
        trail.push_back("multiplayer menu");
        ClickWidget(PopupRowShowing(kHotseatEntry));
        Next(3);
        return;
      case 3: {
        if (Screen_CurrentType() != 8) return;
        const UiWidget* start = g_Setup.startOrReadyButton;
        if (!start || (start->state & 0xFF) != kWidgetNormal) return;
        trail.push_back("hotseat set-up " + std::to_string(g_HotseatChosenProfiles[0]) + " " +
                        std::to_string(g_HotseatChosenProfiles[1]));
        ClickWidget(start);
        Next(4);
        return;
      }
      case 4:
        if (!g_Sim.matchRunning) return;
        trail.push_back("match " + std::to_string(g_Sim.chapter) + " " +
                        std::to_string(g_Sim.level));
        for (int p = 0; p < 4; ++p) names[p] = g_PlayerNames[p];
        windAngle = Level_Current().windAngle;
        rulesType = Setup_GetGameType();
        viewers.push_back(g_Sim.localPlayer);
        Next(5, 0);
        return;
      case 5:
        if (g_Sim.gameEnd != kGameRunning) {
          trail.push_back("ended at " + std::to_string(g_Sim.tick));
          Finish();
          return;
        }
        if (g_Sim.localPlayer != viewers.back()) {
          viewers.push_back(g_Sim.localPlayer);
          changes.push_back(g_Sim.tick);
        }
        // Each turn opens with the briefing, which holds the game until it is confirmed.
        if (Screen_CurrentType() == kScreenBriefing) {
          if (const UiWidget* ok = WidgetWithId(ui::kBriefingOkId)) {
            ++briefings;
            ClickWidget(ok);
            Wait(300);
            return;
          }
        }
        if (viewers.size() >= 3) Finish();
        return;
      default: return;
    }
  }
  void Finish() {
    fetest::Post(WM_CLOSE, 0, 0);
    Next(6);
  }
};

TEST(HotseatSession, TwoPlayersStartFromTheSetUpAndTheViewPassesBetweenThem) {
  HotseatScript script;
  script.maxSleeps = 20000;
  bool skipped = false;
  const int result = fetest::RunProgram(script, Profiles({"tester", "second"}),
                                        fetest::MenuSettings(), true, &skipped);
  if (skipped) GTEST_SKIP() << "no sample data";

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"multiplayer menu", "hotseat set-up 0 1", "match 5 9"};
  ASSERT_EQ(script.trail, trail) << "step " << script.step << " screen "
                                 << int(Screen_CurrentType()) << " tick " << g_Sim.tick;
  // Slot 0 plays player 1 and slot 1 player 2; the view goes to the other and comes back.
  EXPECT_EQ(script.viewers, std::vector<int>({1, 2, 1}));
  // Each change comes in the tick of the turn's half minute (the counter has then moved on by one).
  EXPECT_EQ(script.changes, std::vector<uint32_t>({kTurnTicks + 1, 2 * kTurnTicks + 1}));
  EXPECT_EQ(script.names[1], "tester");
  EXPECT_EQ(script.names[2], "second");
  EXPECT_GE(script.briefings, 3);  // the first turn's and each change's
  // Like the scenario set-up's match it is built on the scenario record of its rules type.
  const std::vector<int16_t> angles = ScenarioWindAngles();
  ASSERT_EQ(angles.size(), 4u);
  ASSERT_GE(script.rulesType, 0);
  ASSERT_LE(script.rulesType, 3);
  EXPECT_EQ(script.windAngle, angles[script.rulesType]);
}

}  // namespace
}  // namespace fe
