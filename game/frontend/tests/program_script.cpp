/*
 * Runs the whole program under the control of a script. RunProgram lays out a scratch folder,
 * installs the script's clock and calls Game_Main; each time the program sleeps, ScriptSleep moves
 * the clock on and calls Advance, which may call the script's Act. Act answers by posting messages
 * to the main window, which the program reads from its queue like real input. g_Script ties the
 * clock functions to the running script and must be set for as long as that clock is installed.
 */
#include "game/frontend/tests/program_script.h"
#include "game/sim/slot_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/session_services.h"
#include "game/core/ui_services.h"
#include "game/frontend/frontend_install.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_install.h"
#include "game/widgets/popup_panel.h"
#include "game/widgets/widget_list.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

namespace fetest {
namespace {

namespace fs = std::filesystem;

// Packs a point as mouse messages carry it, y in the high and x in the low 16 bits: (5, 5) gives
// 0x50005. The mask keeps a negative x from spilling into y.
intptr_t At(int x, int y) { return static_cast<intptr_t>((y << 16) | (x & 0xFFFF)); }
WinHandle Window() { return Input_MainWindow() ? Input_MainWindow()->Handle() : nullptr; }

// Not owned. ScriptTime and ScriptSleep use it unchecked, as the clock's functions take no context
// of their own.
ProgramScript* g_Script = nullptr;
uint32_t ScriptTime() { return g_Script->now; }
// The time moves first, so Advance compares its waits with the moment after the sleep.
void ScriptSleep(uint32_t ms) {
  g_Script->now += g_Script->SleepTime(ms);
  g_Script->Advance();
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Without a main window the message is dropped.
void Post(uint32_t message, uintptr_t w, intptr_t l) {
  if (Window()) win_PostMessage(Window(), message, w, l);
}
void Move(int x, int y) { Post(WM_MOUSEMOVE, 0, At(x, y)); }
// The pointer moves there first, so the program knows its place before the press. The 1 is the
// mask for a held left button, 0 once it is released.
void Click(int x, int y) {
  Move(x, y);
  Post(WM_LBUTTONDOWN, 1, At(x, y));
  Post(WM_LBUTTONUP, 0, At(x, y));
}
// Aims at the middle: x 166 and width 155 give 243. The widget must not be null, so check what the
// two finders below return.
void ClickWidget(const UiWidget* w) { Click(w->x + w->width / 2, w->y + w->height / 2); }
void Key(int key) {
  Post(WM_KEYDOWN, static_cast<uintptr_t>(key), 0);
  Post(WM_KEYUP, static_cast<uintptr_t>(key), 0);
}

// Only rows now scrolled into view are found: with scrollOffset 3 the widget at i = 2 shows
// rowList[5]. An entry outside the view gives null.
const UiWidget* PopupRowShowing(int entry) {
  for (int i = 0; i < widgets::kPanelVisibleRows; ++i) {
    const int row = ui::g_Ui.scrollOffset + i;
    if (row >= ui::g_Ui.rowCount) break;
    if (ui::Popup_EntryIdAt(ui::Popup_OpenMenu(), ui::g_Ui.rowList[row]) == entry) {
      return widgets::g_PopupPanel.rowWidgets[i];
    }
  }
  return nullptr;
}

const UiWidget* WidgetWithId(int id) {
  for (const UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}

// With live input a sleep of 0 still counts as 1 ms, so a program that polls without waiting
// cannot stop the clock.
uint32_t ProgramScript::SleepTime(uint32_t ms) const {
  // Picture shows run on time alone: their waits pass five times faster, so fewer frames are drawn.
  return g_Game.widgetInput == 0 ? ms * 5 : (ms ? ms : 1);
}

void ProgramScript::Advance() {
  // Counted before the window check, so a program that never opens a window is ended too.
  if (++sleeps > maxSleeps) g_Game.quitFlag = 1;
  if (std::getenv("ZW_SCRIPT_TRACE") && sleeps % 2000 == 0) {
    std::fprintf(stderr, "t %u step %d screen %d popup %d input %d sleeps %d\n", now, step,
                 Screen_CurrentType(), ui::Popup_OpenMenu(), g_Game.widgetInput, sleeps);
  }
  if (!Window()) return;
  // Picture shows end at a mouse button.
  if (g_Game.widgetInput == 0 && now - lastPoke > 200) {
    lastPoke = now;
    Post(WM_RBUTTONDOWN, 2, At(5, 5));
    Post(WM_RBUTTONUP, 0, At(5, 5));
  }
  // During a picture show Act stays silent even if its wait is over.
  if (now < waitUntil || g_Game.widgetInput == 0) return;
  Act();
}

GameSettings MenuSettings() {
  GameSettings settings;
  settings.resolutionX = settings.gameWidth = 800;
  settings.resolutionY = 600;
  return settings;
}

int RunProgram(ProgramScript& script, const ProfileBlock& profile, const GameSettings& settings,
               bool withSession, bool* skipped, std::vector<uint8_t>* savedProfile,
               std::string* savedSettings) {
  *skipped = false;
  const fs::path data = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  // The 0 returned here looks like a normal result, so callers have to look at *skipped, which
  // must not be null.
  if (!fs::exists(data)) {
    *skipped = true;
    return 0;
  }
  testkit::ScratchFolder folder("Data");
  fs::copy_file(data, folder.File("Data/Main.cpr"));
  // The loose files of the sample set (shading tables, music) lie beside the archive.
  for (const auto& entry : fs::directory_iterator(fs::path(ZW_DATA_DIR) / "Data")) {
    const fs::path name = entry.path().filename();
    // Main.cpr is already copied, and copying over an existing file would throw; Spieler.dat is
    // written from the given profile below.
    if (entry.is_regular_file() && name != "Main.cpr" && name != "Spieler.dat") {
      fs::copy_file(entry.path(), folder.File(("Data" / name).string()));
    }
  }
  EXPECT_TRUE(Profile_SaveTo(folder.File("Data/Spieler.dat"), profile));
  EXPECT_TRUE(Settings_SaveTo(folder.File("Settings.dat"), settings, profile));

  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  // Must come before win_SetClock, whose functions read it.
  g_Script = &script;
  win_UseHeadlessVideo();
  win_SetClock(&ScriptTime, &ScriptSleep);
  win_RecordMessageBoxes(true);
  Ui_InstallSubsystem();
  Frontend_InstallSubsystem();
  if (withSession) Session_InstallSubsystem();
  // A fresh program: nothing of an earlier run in this process carries over.
  g_Game = GameState{};
  // State that outlives a run needs a reset in this list, or a second run in the same process
  // starts with the first one's values.
  g_Sim = SimState{};
  ui::g_Ui = ui::UiState{};
  fe::g_QuickMatch = fe::QuickMatchSettings{};
  g_UiMouse = UiMouseState{};
  g_WidgetList = WidgetListState{};
  widgets::g_PopupPanel = widgets::PopupPanel{};
  session::g_Session = session::SessionState{};
  Session_ClearSlots();
  g_Slots = SlotTable{};
  fe::g_Setup = fe::SetupRecord{};
  fe::g_MenuArt = fe::MenuArtState{};
  SetScreenTypeForTest(0);
  int result = 0;
  {
    // The inner scope destroys the window while the hooks and the script's clock are still
    // installed.
    CMainWnd window;
    result = Game_Main(window, (std::string(ZW_BINARY_DIR) + "/bin/libprismara.so").c_str());
  }
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  if (withSession) {
    Session_Install(nullptr);
    Session_InstallHooks(nullptr);
  }
  // The clock goes before g_Script is cleared; the other way round, a late sleep would follow a
  // null pointer.
  win_SetClock(nullptr, nullptr);
  win_RecordMessageBoxes(false);
  fs::current_path(previous);
  g_Script = nullptr;
  if (savedProfile) *savedProfile = Bytes(folder.File("Data/Spieler.dat"));
  if (savedSettings) {
    const std::vector<uint8_t> text = Bytes(folder.File("Settings.dat"));
    // Copying by range keeps zero bytes, where a C string would end at the first.
    savedSettings->assign(text.begin(), text.end());
  }
  return result;
}

}  // namespace fetest
