// Talvar: the game program. The exit code is 0 after a normal exit and 1 when start-up failed
// or a screen could not be opened.
#include "game/core/game_main.h"
#include "game/core/input_window.h"
#include "game/sound/sound_subsystem.h"
#include "platform/window/window.h"

int main() {
  App_SetNetworkDefaults();
  Sound_InstallSubsystem();
  int result = 0;
  {
    CMainWnd window;
    result = Game_Main(window);
  }
  win_Shutdown();
  return result == 1 ? 0 : 1;
}
