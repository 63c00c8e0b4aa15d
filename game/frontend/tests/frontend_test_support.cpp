#include "game/frontend/tests/frontend_test_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/frontend/frontend_install.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/options_popup.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_record.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/ui/frontend_ui.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ui_install.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/popup_panel.h"
#include "game/widgets/widget_list.h"
#include "platform/window/clock.h"
#include "tools/testkit/screen_type.h"

namespace fetest {

RendererLog g_Log;
uint32_t g_Now = 1000;

namespace {

// The attribute lets the compiler check the arguments against the format string. It stands on a
// separate declaration because GCC does not accept it on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Output longer than 511 characters is cut, and the buffer is still terminated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

void Log(const std::string& line) { g_Log.calls.push_back(line); }

void SetScreenDimensions(int x, int y, int w, int h, float n, float f) {
  Log(Format("Screen %d %d %d %d %.1f %.1f", x, y, w, h, n, f));
}
TextureHandle SetRenderSource(TextureHandle t) {
  Log("Source " + TextureName(t));
  // Reports no previous source, so code that later restores the returned handle logs "Source "
  // with an empty name.
  return nullptr;
}
int DrawBitmapRect(int sx, int sy, int dx, int dy, int w, int h) {
  Log(Format("Draw %d %d %d %d %d %d", sx, sy, dx, dy, w, h));
  return 1;
}
int StretchBitmapRect(int sx, int sy, int dx, int dy, int sw, int sh, int dw, int dh) {
  Log(Format("Stretch %d %d %d %d %d %d %d %d", sx, sy, dx, dy, sw, sh, dw, dh));
  return 1;
}
uint32_t SetConstantColor(uint32_t c) {
  Log(Format("Colour %08X", c));
  // The colour is really kept, unlike the other render state here, so code that saves the old
  // colour and puts it back logs the true value.
  const uint32_t old = g_Log.colour;
  g_Log.colour = c;
  return old;
}
uint32_t GetConstantColor() { return g_Log.colour; }
int FillSolidRect(int x, int y, int w, int h) {
  Log(Format("Fill %d %d %d %d", x, y, w, h));
  return 1;
}
int DrawLine(float x1, float y1, float x2, float y2) {
  Log(Format("Line %.1f %.1f %.1f %.1f", x1, y1, x2, y2));
  return 1;
}
int SetZWrite(int on) {
  Log(Format("ZWrite %d", on));
  return 0;
}
float SetConstantZVal(float z) {
  Log(Format("Z %.1f", z));
  return 0.0f;
}
void Wait() { Log("Wait"); }
int SwapBuffer(int flags) {
  Log(Format("Swap %d", flags));
  ++g_Log.swaps;
  return 1;
}
int Flip() {
  Log("Flip");
  return 1;
}
TextureHandle LoadMemoryTexture(const char* name, uint32_t flags) {
  Log(Format("Load %s %X", name, flags));
  g_Log.loaded.push_back(name);
  // The name is already in the list, so the first texture gets handle 1 and null stays free to
  // mean no texture.
  return reinterpret_cast<TextureHandle>(static_cast<uintptr_t>(g_Log.loaded.size()));
}
TextureHandle FreeTexture(TextureHandle t) {
  // The name stays in loaded, so the handles given out before and after keep their meaning.
  g_Log.freed.push_back(TextureName(t));
  Log("FreeTexture " + TextureName(t));
  return nullptr;
}
FontHandle CreateKerning(const char*, TextureHandle t, int w, int h, int a, int b) {
  Log(Format("Kerning %s %d %d %d %d", TextureName(t).c_str(), w, h, a, b));
  // A font's handle is its texture's handle under another type, which lets SetFont and FreeFont
  // log the texture's name.
  return reinterpret_cast<FontHandle>(t);
}
FontHandle CreateProportional(const char*, TextureHandle t, int w, int h, int a, int b) {
  Log(Format("Proportional %s %d %d %d %d", TextureName(t).c_str(), w, h, a, b));
  return reinterpret_cast<FontHandle>(t);
}
void FreeFont(FontHandle f) { Log("FreeFont " + TextureName(reinterpret_cast<TextureHandle>(f))); }
FontHandle SetFont(FontHandle f) {
  Log("Font " + TextureName(reinterpret_cast<TextureHandle>(f)));
  return f;
}
int SetTextMode(int mode) {
  Log(Format("TextMode %d", mode));
  return 1;
}
void DrawText(int x, int y, const char* text) { Log(Format("Text %d %d %s", x, y, text)); }
// Ten pixels for each character, so expected widths can be worked out by hand: 14 letters measure
// 140.
int StrLen(const char* text) { return static_cast<int>(std::strlen(text)) * 10; }

uint32_t FakeTime() { return g_Now; }
// Sleeping is what moves the time, so a loop that sleeps until a moment ends at once in real time,
// while one that never sleeps sees the clock stand still.
void FakeSleep(uint32_t ms) { g_Now += ms; }

}  // namespace

// The range check covers null and also handles from before g_Log was replaced by a fresh log,
// whose loaded list starts empty again. Such an old handle gives "" until enough new textures are
// loaded to reuse its number.
std::string TextureName(TextureHandle handle) {
  const uintptr_t i = reinterpret_cast<uintptr_t>(handle);
  if (i == 0 || i > g_Log.loaded.size()) return "";
  return g_Log.loaded[i - 1];
}

std::vector<std::string> RendererLog::Since(const std::string& prefix) const {
  // The index is tested before it is lowered, so entry 0 is still visited and the unsigned value
  // is never used after wrapping. The matching call itself is left out: for the calls A, B, A, C,
  // asking for A returns only C.
  for (size_t i = calls.size(); i-- > 0;) {
    if (calls[i].rfind(prefix, 0) == 0)
      return {calls.begin() + static_cast<long>(i) + 1, calls.end()};
  }
  return calls;
}

// Counts by prefix, so "Draw 55" would also count a line that begins "Draw 550". A trailing space,
// as in "Text ", ends the match at the whole word.
int RendererLog::Count(const std::string& prefix) const {
  int n = 0;
  // With a start position of 0, rfind can match only at the beginning of the line, and the
  // comparison adds 1 or 0.
  for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
  return n;
}

Fixture::Fixture() {
  // Comes before g_WidgetList is overwritten below, so that widgets left by an earlier test are
  // freed while the list still knows them.
  widgets::Widget_ClearAll();
  g_UiMouse = UiMouseState{};
  g_WidgetList = WidgetListState{};
  ui::g_Ui = ui::UiState{};
  fe::g_QuickMatch = fe::QuickMatchSettings{};
  widgets::g_PopupPanel = widgets::PopupPanel{};
  SetScreenTypeForTest(kScreenMainMenu);
  g_Game = GameState{};
  g_Sim = SimState{};
  g_Clock = GameClock{};
  g_Settings = GameSettings{};
  g_Display.width = 800;
  g_Display.height = 600;
  std::memset(g_LevelRecords, 0, sizeof g_LevelRecords);
  Profile_SetDefaultsIn(&g_Profile);
  for (auto& slot : widgets::g_InterfaceTextures) slot = nullptr;
  widgets::g_MenuFonts = widgets::MenuFonts{};
  fe::g_MenuArt = fe::MenuArtState{};
  widgets::Art_Forget();
  fe::g_Setup = fe::SetupRecord{};
  fe::g_NewPlayer = fe::NewPlayerState{};
  fe::g_Options = fe::OptionsState{};
  Input_ResetState();
  g_Log = RendererLog{};
  // Starts from an empty table, so that a slot not filled below cannot keep a function from an
  // earlier test.
  g_RendererSlots = RendererSlots{};
  g_RendererSlots.prs_SetScreenDimensions = &SetScreenDimensions;
  g_RendererSlots.prs_SetRenderSource = &SetRenderSource;
  g_RendererSlots.prs_DrawBitmapRect = &DrawBitmapRect;
  g_RendererSlots.prs_StretchBitmapRect = &StretchBitmapRect;
  g_RendererSlots.prs_SetConstantColor = &SetConstantColor;
  g_RendererSlots.prs_GetConstantColor = &GetConstantColor;
  g_RendererSlots.prs_FillSolidRect = &FillSolidRect;
  g_RendererSlots.prs_DrawLine = &DrawLine;
  g_RendererSlots.prs_SetZWrite = &SetZWrite;
  g_RendererSlots.prs_SetConstantZVal = &SetConstantZVal;
  g_RendererSlots.prs_Wait = &Wait;
  g_RendererSlots.prs_SwapBuffer = &SwapBuffer;
  g_RendererSlots.prs_Flip = &Flip;
  g_RendererSlots.prs_LoadMemoryTexture = &LoadMemoryTexture;
  g_RendererSlots.prs_FreeTexture = &FreeTexture;
  g_RendererSlots.prs_MemoryFont_CreateKerning = &CreateKerning;
  g_RendererSlots.prs_MemoryFont_CreateProportional = &CreateProportional;
  g_RendererSlots.prs_FreeFont = &FreeFont;
  g_RendererSlots.prs_SetFont = &SetFont;
  g_RendererSlots.prs_SetTextMode = &SetTextMode;
  g_RendererSlots.prs_DrawText = &DrawText;
  g_RendererSlots.prs_StrLen = &StrLen;
  g_Now = 1000;
  // Set before the install calls below, so any time they read is already the fake one.
  win_SetClock(&FakeTime, &FakeSleep);
  // What a whole-program test leaves behind: the phrases it read and the message pump's
  // truncating rounding.
  Phrases_Load(nullptr);
  win_SetRoundingNearest();
  // The install calls come after the resets, which would otherwise wipe whatever these put into
  // the same globals.
  Frontend_InstallSubsystem();
  ui::FrontendUi_Install();
  Ui_InstallRead();
  Ui_InstallScreens();
  ui::Popup_Init();
}

Fixture::~Fixture() {
  widgets::Widget_ClearAll();
  g_RendererSlots = RendererSlots{};
  win_SetClock(nullptr, nullptr);
  win_SetRoundingNearest();
}

}  // namespace fetest
