// Talvar: the game program. The exit code is 0 after a normal exit, 1 when start-up failed
// (a bad environment value, no display, no data, no screen) or a replay waited for a peer
// program that had ended, and 2 for a bad command line.
#include "game/core/game_main.h"
#include "game/core/input_window.h"
#include "game/core/program_start.h"
#include "game/core/replay_mode.h"
#include "game/program/program_install.h"
#include "platform/window/window.h"

int main(int argc, char** argv) {
  if (const int code = Program_ParseArguments(argc, argv); code >= 0) return code;
  if (!Program_EnvironmentUsable()) return 1;
  if (!Program_HasDisplay() || !Program_DataReadable()) {
    win_Shutdown();
    return 1;
  }
  Program_InstallSubsystems();
  App_SetNetworkDefaults();
  if (!Replay_StartFromEnvironment()) return 1;
  int result = 0;
  {
    CMainWnd window;
    result = Game_Main(window);
  }
  const bool waitedInVain = Replay_WaitedForEndedPeer();
  Replay_Stop();
  win_Shutdown();
  return result == 1 && !waitedInVain ? 0 : 1;
}
