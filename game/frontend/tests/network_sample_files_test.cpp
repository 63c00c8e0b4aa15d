// Every file the network screens open is in the sample set, and so is the level record of every
// game type a network match plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/core/settings_file.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/fake_session.h"
#include "game/frontend/tests/frontend_test_support.h"
#include "game/sim/level_record.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "platform/archive/archive.h"

namespace fe {
namespace {

// The frontend's loads are recorded in fetest::g_Log while the screens are built, and the recorded
// names are then looked up in the real archive. So the list of files comes from the code itself
// and follows it when a screen starts to open something new.
TEST(NetworkSampleData, EveryFileTheNetworkScreensOpenIsInTheSampleSet) {
  const std::string path = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no sample data at " << path;
  fetest::Fixture fixture;
  fetest::FakeSession session;
  Session_ClearSlots();
  g_Slots = SlotTable{};
  // Both texture depths are built because art paths can depend on the depth, as the 32Bit folder
  // in a name checked below shows.
  for (int depth : {16, 32}) {
    g_Settings.textureDepth = depth;
    MainMenu_LoadArt();
    LanBrowser_Build();
    LanBrowser_Free();
    // The lobby is built once as host and once as guest, and each time the pictures of game types
    // 0 to 3 are loaded while it is still open.
    for (uint32_t host : {1u, 0u}) {
      g_LobbyHost = host;
      Lobby_Build();
      for (int type = 0; type < 4; ++type) {
        g_Setup.gameType = type;
        Setup_LoadModePicture();
      }
      Lobby_Free();
    }
  }
  // The set drops repeats, since the loops load many files more than once.
  std::set<std::string> names(fetest::g_Log.loaded.begin(), fetest::g_Log.loaded.end());
  ArcContainer* container = arc_CreateContainerEx("Talvar", 0);
  ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1);
  for (const std::string& name : names) {
    ArcMember* member = arc_CreateFile(container, name.c_str());
    EXPECT_NE(member, nullptr) << name;
    if (member) arc_ReleaseFile(member);
  }
  // These two names prove that loads were recorded at all; with an empty log the loop above would
  // pass without checking anything.
  EXPECT_TRUE(names.count("images/MenuItems/32Bit/mainbuttons04.tga"));
  EXPECT_TRUE(names.count("images/MenuItems/multiplayer_bck.jpg"));
  // A network match of game type g reads level g + 1 of chapter 7.
  for (int level = 1; level <= 4; ++level) {
    LevelRecord record;
    EXPECT_EQ(Level_ReadRecordFile(container, 7, level, 1, &record), kLevelOk) << level;
  }
  arc_ReleaseContainer(container);
  g_Setup = SetupRecord{};
  g_LobbyHost = 0;
}

}  // namespace
}  // namespace fe
