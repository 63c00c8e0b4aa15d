// The LAN browser listing one game and the lobby with two players and a chat line, drawn by the
// real renderer library on a headless 800 x 600 screen over the sample data and compared with
// golden pictures. After an intended change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/frontend_tests --gtest_filter='NetworkGolden*'
#include <gtest/gtest.h>

#include <cstdio>

#include "game/core/settings_file.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_chat.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/setup_record.h"
#include "game/frontend/tests/fake_session.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/ui/tests/golden_fixture.h"
#include "game/widgets/widget_list.h"

namespace fe {
namespace {

class NetworkGoldenTest : public uitest::GoldenTest {
 protected:
  fetest::SessionRecord sessionRecord;
  void SetUp() override {
    GoldenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenMenuScreen("network golden", 800, 600));
    sessionRecord.record = {};
    g_Slots = SlotTable{};
    g_Setup = SetupRecord{};
    g_LobbyHost = 0;
    g_Settings = GameSettings{};  // the screens' own art in the default depth, whatever ran before
  }
  void TearDown() override {
    LanBrowser_Free();
    if (g_LobbyOpen) Lobby_Free();
    widgets::Widget_ClearAll();
    g_LobbyHost = 0;
    g_Sim.sessionRole = 0;
    GoldenTest::TearDown();
  }
  void Player(int s, const char* name) {
    SetupSlot& slot = g_Slots.slots[s];
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
    sessionRecord.record.slots[s].inUse = 0;
    slot.occupied = 1;
    slot.slotKind = -2;
    slot.team = static_cast<uint8_t>(s);
  }
  static void OpenSlot(int s) {
    SetupSlot& slot = g_Slots.slots[s];
    std::snprintf(slot.name, sizeof slot.name, "Niemand");
    slot.slotKind = -1;
    slot.computerNameChoice = 0;
    slot.team = static_cast<uint8_t>(s);
  }

  fetest::FakeSession session;
};

TEST_F(NetworkGoldenTest, LanBrowserListingOneGame) {
  const int at = fetest::PutInfoBlock(session.results, 0, 100, "Gunhilds Spiel");
  fetest::PutEndMark(session.results, at);
  session.gamesFound = 1;
  LanBrowser_Build();
  g_LanBrowser.list->highlightedRow = 0;
  Frame_Begin();
  LanBrowser_Draw();
  Compare("lan_browser_800.tga");
}

TEST_F(NetworkGoldenTest, LobbyWithTwoPlayersAndAChatLine) {
  g_Sim.sessionRole = 1;
  g_LobbyHost = 1;
  Player(0, "Gunhild");
  Player(1, "Bertram");
  OpenSlot(2);
  OpenSlot(3);
  Lobby_Build();
  Lobby_AppendChatLine("Bertram", "Seid gegr\xfc\xdft, ich bin bereit!");
  Frame_Begin();
  Lobby_Draw();
  Compare("lobby_800.tga");
}

}  // namespace
}  // namespace fe
