// Talvar: the game program. The exit code is 0 after a normal exit and 1 when start-up failed
// or a screen could not be opened.
#include "game/core/game_main.h"
#include "game/core/input_window.h"
#include "game/core/replay_mode.h"
#include "game/frontend/frontend_install.h"
#include "game/session/session_install.h"
#include "game/sound/sound_install.h"
#include "game/ui/ui_install.h"
#include "game/world/world_install.h"
#include "platform/window/window.h"

int main() {
  World_InstallSubsystem();
  Ui_InstallSubsystem();
  Frontend_InstallSubsystem();
  Sound_InstallSubsystem();
  Session_InstallSubsystem();
  App_SetNetworkDefaults();
  if (!Replay_StartFromEnvironment()) return 1;
  int result = 0;
  {
    CMainWnd window;
    result = Game_Main(window);
  }
  Replay_Stop();
  win_Shutdown();
  return result == 1 ? 0 : 1;
}
