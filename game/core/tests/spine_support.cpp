#include "game/core/tests/spine_support.h"

#include <filesystem>
#include <random>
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

ScratchFolder::ScratchFolder() {
  previous_ = std::filesystem::current_path().string();
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("zw_spine_" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) path_ = candidate.string();
  }
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void UseHeadlessVideo() { win_UseHeadlessVideo(); }

}  // namespace spine
