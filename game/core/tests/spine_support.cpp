#include "game/core/tests/spine_support.h"

#include <filesystem>
#include <system_error>

#include "game/core/action_pool.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/sim_state.h"
#include "platform/window/clock.h"
#include "platform/window/window.h"

std::vector<std::string>& SpineCallLog() {
  static std::vector<std::string> log;
  return log;
}

namespace spine {

namespace {

uint32_t g_Now = 0;

uint32_t FakeTime() { return g_Now; }
void FakeSleep(uint32_t milliseconds) { g_Now += milliseconds; }

}  // namespace

uint32_t Now() { return g_Now; }
void Advance(uint32_t milliseconds) { g_Now += milliseconds; }

void InstallFakeClock(uint32_t start) {
  g_Now = start;
  win_SetClock(&FakeTime, &FakeSleep);
}

void RemoveFakeClock() { win_SetClock(nullptr, nullptr); }

void ResetProgramState() {
  g_Game = GameState{};
  g_Sim = SimState{};
  g_Clock = GameClock{};
  g_Session = SessionState{};
  g_Ui = UiState{};
  g_UiMouse = UiMouseState{};
  ML_MenueTyp = 0;
  Input_ResetState();
  g_Input.awaitedKey = -1;
  g_Input.anyInput = 0;
  Input_ClearTypedChars();
  Action_ResetPool();
  SpineCallLog().clear();
}

ScopedServices::ScopedServices(WorldServices* world, UiServices* ui, FrontendServices* frontend,
                               SoundServices* sound, SessionServices* session) {
  World_Install(world);
  Ui_Install(ui);
  Frontend_Install(frontend);
  Sound_Install(sound);
  Session_Install(session);
}

ScopedServices::~ScopedServices() {
  World_Install(nullptr);
  Ui_Install(nullptr);
  Frontend_Install(nullptr);
  Sound_Install(nullptr);
  Session_Install(nullptr);
}

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder_.Path());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

void UseHeadlessVideo() { win_UseHeadlessVideo(); }

}  // namespace spine
