/*
 * Lists the build, draw and leave functions of the front end's menu screens in one constant table
 * and hands it to the screen table. The table is checked at compile time against the screens this
 * owner has to fill, so a missing or foreign row stops the build. Until Frontend_InstallScreens
 * has run, none of these rows has been passed on.
 */
#include "game/frontend/frontend_install.h"

#include "game/frontend/hotseat_setup.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/scenario_setup.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_table.h"

namespace fe {

namespace {

void LeaveLanBrowser() { LanBrowser_Free(); }
// The client is started and the lobby slots are reset before the browser's widgets are built;
// LeaveLanBrowser is the counterpart when the screen is left.
void BuildLanBrowser() {
  Net_StartClient();
  Net_ResetLobbySlots();
  LanBrowser_Build();
}

using widgets::ScreenRow;

// The front end's menu screens.
// clang-format off
constexpr ScreenRow kRows[] = {
  // type                  leave            build                draw                         over lobby, match
  {kScreenHotseatSetup,    nullptr,         HotseatSetup_Build,  MenuFrame_DrawHotseatSetup,  false, false},
  {kScreenLanBrowser,      LeaveLanBrowser, BuildLanBrowser,     nullptr,                     false, false},
  {kScreenLobby,           nullptr,         Lobby_Build,         nullptr,                     false, false},
  {kScreenHostGame,        HostGame_Exit,   HostGame_Build,      nullptr,                     false, false},
  {kScreenMessage,         nullptr,         MessageScreen_Build, MessageScreen_Draw,          false, false},
  {kScreenNewPlayer,       nullptr,         NewPlayer_Build,     MenuFrame_DrawNewPlayer,     true,  false},
  {kScreenScenarioSetup,   nullptr,         ScenarioSetup_Build, MenuFrame_DrawScenarioSetup, false, false},
};
// clang-format on
static_assert(widgets::Screens_Problem(kRows, widgets::ScreenOwner::kFrontend) == nullptr,
              "the front end fills exactly the rows of its own menu screens");

}  // namespace
}  // namespace fe

void Frontend_InstallScreens() {
  widgets::Screens_Fill(widgets::ScreenOwner::kFrontend, fe::kRows);
}
