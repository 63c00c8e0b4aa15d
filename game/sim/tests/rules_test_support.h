// Set-up of the world-rule, opponent and tutorial tests: a plain running match with recording
// interface and sound services.
#pragma once

#include <utility>
#include <vector>

#include "game/sim/local_view.h"
#include "game/sim/profile_file.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"

// Stamps one value of the view the rules read, as the shell does before a tick.
template <class T, class V>
void SetView(T LocalView::*field, V value) {
  LocalView v = g_LocalView;
  v.*field = static_cast<T>(value);
  View_Stamp(v);
}

class RulesUi : public UiHooks {
 public:
  std::vector<int> events;
  std::vector<int> screens;
  uint32_t taken = 0;  // the view's fields the rules handed over
  void EventLog_Post(int message, int, int, int) override { events.push_back(message); }
  void Screen_SetType(int type) override { screens.push_back(type); }
  void View_Take(const LocalView&, uint32_t fields) override { taken |= fields; }
  void Popup_Rebuild(int) override {}
  void Cursor_Refresh() override {}
  void Cursor_ValidatePlacement() override {}
};

class RulesSound : public SoundHooks {
 public:
  std::vector<int> lines;
  void Speech_Play(int entry) override { lines.push_back(entry); }
  void Comment_Say(int, const char*, int, int) override {}
  void Comment_Situation() override {}
  void Sound_UpdateTurnLoop(int, int) override {}
};

class RulesTest : public ::testing::Test {
 protected:
  RulesUi ui;
  RulesSound sound;
  void SetUp() override { Reset(PlainLevelRecord()); }
  void TearDown() override {
    Ui_InstallHooks(nullptr);
    Sound_InstallHooks(nullptr);
  }
  void Reset(const LevelRecord& record) {
    ResetShotWorld(record);
    WorldRules_Reset();
    g_Sim.gameEnd = kGameRunning;
    LocalView view;
    view.screen = kScreenCastleView;
    View_Stamp(view);
    Profile_SetDefaults();
    ui.events.clear();
    ui.screens.clear();
    ui.taken = 0;
    sound.lines.clear();
    Ui_InstallHooks(&ui);
    Sound_InstallHooks(&sound);
  }
  // Makes player p a computer player of the skill and personality.
  static void MakeComputer(int p, int skill, int personality = 0) {
    g_LevelRecords[0].skill[p] = g_LevelRecords[1].skill[p] = static_cast<uint8_t>(skill);
    g_Players[p].computerSkill = static_cast<uint8_t>(skill);
    g_Players[p].personality = static_cast<uint8_t>(personality);
  }
  static bool Posted(const std::vector<int>& v, int message) {
    for (int m : v) {
      if (m == message) return true;
    }
    return false;
  }
};
