// Every file the scenario select page and the hotseat set-up open, and the level records their
// starts read, are in the sample set.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/profile_file.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/widget_list.h"
#include "platform/archive/archive.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/testkit/screen_type.h"

namespace fe {
namespace {

using fetest::g_Log;

TEST(SetupScreensSampleData, EveryFileThePageAndTheHotseatSetupOpenIsInTheSampleSet) {
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  fetest::Fixture fixture;
  Session_ClearSlots();
  g_Slots = SlotTable{};
  for (int depth : {16, 32}) {
    g_Settings.textureDepth = depth;
    ScenarioSelect_Build();
    for (int mode = 3; mode >= 0; --mode) {
      for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
        if (w->id == 388 + mode) w->press(w);
      }
    }
    for (int map = -1; map < 28; ++map) {
      g_MapChoice = static_cast<int8_t>(map);
      ScenarioSelect_Draw();
    }
    ScenarioSelect_Free();
    g_Profile.coats[0] = 0;
    g_Profile.coats[1] = 1;
    SetScreenTypeForTest(8);
    HotseatSetup_Build();
    for (int type = 0; type < 4; ++type) {
      g_Setup.gameType = type;
      Setup_LoadModePicture();
    }
    HotseatSetup_Free();
    widgets::Widget_ClearAll();
  }
  std::set<std::string> names(g_Log.loaded.begin(), g_Log.loaded.end());
  // The starts: the page's levels 1-4 of chapter 8, the set-up levels by game type, and the
  // hotseat's own record.
  for (int level = 1; level <= 4; ++level) names.insert(datakit::LevelRecordName(8, level, 1));
  names.insert(datakit::LevelRecordName(5, 9, 1));
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  for (const std::string& name : names) {
    ArcMember* member = arc_CreateFile(container, name.c_str());
    EXPECT_NE(member, nullptr) << name;
    if (member) arc_ReleaseFile(member);
  }
  arc_ReleaseContainer(container);
  EXPECT_GT(names.size(), 40u);
  g_MapChoice = -1;
  g_Setup = SetupRecord{};
  g_ModePicture = nullptr;
}

TEST(SetupScreensSampleData, TheSetUpMatchesRecordsMakeTheKeepVitalOutsideArcade) {
  // The set-up screens' matches keep the record's vital buildings; without them the first
  // victory check would find every other castle beaten.
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  for (int level = 1; level <= 4; ++level) {
    LevelRecord r{};
    ASSERT_EQ(Level_ReadRecordFile(container, 8, level, 1, &r), kLevelOk) << level;
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(r.vitalBuildings[p], level == 1 ? 0 : 1u << (29 - 18)) << level << " " << p;
    }
  }
  arc_ReleaseContainer(container);
}

}  // namespace
}  // namespace fe
