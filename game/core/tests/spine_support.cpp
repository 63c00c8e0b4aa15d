/*
 * Holds what the spine tests share: one call log, one fake time, and the scoped installing of
 * fakes and working folder. Once InstallFakeClock has set the time, Advance and the sleep callback
 * move it, so a wait made through the callback ends at once. The scoped classes undo their work in
 * destructors, which also run when a test returns early.
 */
#include "game/core/tests/spine_support.h"

#include <filesystem>
#include <system_error>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/sim/action_pool.h"
#include "game/sim/sim_state.h"
#include "game/widgets/widget_list.h"
#include "platform/window/clock.h"
#include "platform/window/window.h"
#include "tools/testkit/screen_type.h"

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
  Session_ClearSlots();
  ui::g_Ui = ui::UiState{};
  g_UiMouse = UiMouseState{};
  g_WidgetList = WidgetListState{};
  SetScreenTypeForTest(0);
  Input_ResetState();
  // Set after Input_ResetState, so that these values stand whatever it leaves.
  g_Input.awaitedKey = -1;
  g_Input.anyInput = 0;
  Input_ClearTypedChars();
  Action_ResetPool();
  // Last, so that calls recorded during the resets above are dropped too.
  SpineCallLog().clear();
}

ScopedServices::ScopedServices(RecordingWorld* world, RecordingUi* ui, RecordingFrontend* frontend,
                               RecordingSound* sound, RecordingSession* session) {
  World_Install(world);
  World_InstallHooks(world);
  Ui_Install(ui);
  Ui_InstallHooks(ui);
  Frontend_Install(frontend);
  Frontend_InstallHooks(frontend);
  Sound_Install(sound);
  Sound_InstallHooks(sound);
  Session_Install(session);
  Session_InstallHooks(session);
}

// Passes null, not what was installed before, so the end of a nested object also takes out the
// outer one's fakes.
ScopedServices::~ScopedServices() {
  World_Install(nullptr);
  World_InstallHooks(nullptr);
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  Frontend_Install(nullptr);
  Frontend_InstallHooks(nullptr);
  Sound_Install(nullptr);
  Sound_InstallHooks(nullptr);
  Session_Install(nullptr);
  Session_InstallHooks(nullptr);
}

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder_.Path());
}

// The body runs before folder_ is destroyed, so the working folder is left before the scratch
// folder goes. The error_code form reports a failed change without throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

void UseHeadlessVideo() { win_UseHeadlessVideo(); }

}  // namespace spine
