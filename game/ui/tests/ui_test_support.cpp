/*
 * Replaces the renderer's function slots with local functions that write into g_Recorded, and puts
 * the interface, widget and simulation globals back to a known start for each test. A Fixture does
 * both on construction and withdraws its fakes on destruction. The recorded state calls matter as
 * much as the drawing ones: colour, text mode and source stay in force until changed, and each
 * draw copies the ones it needs into its record. A test therefore sees the state as it was at the
 * moment of the draw.
 */
#include "game/ui/tests/ui_test_support.h"

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "game/ui/event_log.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_install.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "tools/testkit/screen_type.h"

using ui::g_Ui;
using ui::UiState;

namespace uitest {

RecordedRenderer g_Recorded;

namespace {

// Prefers texels, then otherTexels, and returns 0 without touching out when both are empty. The
// lock is counted before that choice, so a refused lock also raises locks. The ARGB pitch comes
// from the width: 64 texels give 256 bytes a row.
int LockTexture(TextureHandle, TextureLockInfo* out, int) {
  ++g_Recorded.locks;
  RecordedRenderer& r = g_Recorded;
  if (!r.texels.empty()) {
    *out = TextureLockInfo{reinterpret_cast<uint8_t*>(r.texels.data()),
                           nullptr,
                           r.texelWidth,
                           r.texelHeight,
                           r.texelWidth * 4,
                           4,
                           PRS_PIXEL_ARGB8888};
    return 1;
  }
  if (r.otherTexels.empty()) return 0;
  *out = TextureLockInfo{r.otherTexels.data(), r.texelPalette,       r.texelWidth, r.texelHeight,
                         r.texelPitch,         r.texelBytesPerPixel, r.texelFormat};
  return 1;
}
int UnlockTexture(TextureHandle) {
  ++g_Recorded.unlocks;
  return 1;
}
// Returns the colour it replaces, so a caller can put the old one back afterwards.
uint32_t SetConstantColor(uint32_t c) {
  const uint32_t old = g_Recorded.colour;
  g_Recorded.colour = c;
  return old;
}
uint32_t GetConstantColor() { return g_Recorded.colour; }
int SetTextMode(int m) {
  g_Recorded.textMode = m;
  return m;
}
int StrLen(const char* t) { return static_cast<int>(std::strlen(t)) * 10; }
void DrawText(int x, int y, const char* t) {
  g_Recorded.texts.push_back({x, y, t, g_Recorded.colour, g_Recorded.textMode});
}
TextureHandle g_Source = nullptr;
TextureHandle SetRenderSource(TextureHandle t) {
  TextureHandle old = g_Source;
  g_Source = t;
  return old;
}
int DrawBitmapRect(int sx, int sy, int dx, int dy, int w, int h) {
  g_Recorded.rects.push_back({sx, sy, dx, dy, w, h, g_Source});
  return 0;
}
int StretchBitmapRect(int sx, int sy, int dx, int dy, int, int, int dw, int dh) {
  g_Recorded.stretched.push_back({sx, sy, dx, dy, dw, dh, g_Source});
  return 0;
}

int FillSolidRect(int x, int y, int w, int h) {
  g_Recorded.fills.push_back({x, y, w, h, g_Recorded.colour});
  return 0;
}
// These vertices bring no colour into the record, so the constant colour stands for the polygon;
// PolyCol takes its first vertex's colour instead and needs at least one vertex.
int Poly(const PolyVertex*, int) {
  g_Recorded.polyColours.push_back(g_Recorded.colour);
  return 0;
}
int PolyCol(const PolyVertexCOL* v, int) {
  g_Recorded.polyColours.push_back(v[0].color);
  return 0;
}

// The name is pushed before the size is read, so the first load yields 0x1001 and the second
// 0x1002. The handles are distinct and not null, but no texture lies behind them and they must not
// be dereferenced.
TextureHandle LoadMemoryTexture(const char* name, uint32_t) {
  g_Recorded.loaded.push_back(name);
  return reinterpret_cast<TextureHandle>(static_cast<intptr_t>(0x1000 + g_Recorded.loaded.size()));
}
TextureHandle FreeTexture(TextureHandle) {
  ++g_Recorded.freed;
  return nullptr;
}

}  // namespace

void InstallRecordingRenderer() {
  // Slots not assigned below keep the defaults of RendererSlots.
  g_Recorded = RecordedRenderer{};
  g_RendererSlots = RendererSlots{};
  g_RendererSlots.prs_LockTexture = &LockTexture;
  g_RendererSlots.prs_UnlockTexture = &UnlockTexture;
  g_RendererSlots.prs_SetConstantColor = &SetConstantColor;
  g_RendererSlots.prs_GetConstantColor = &GetConstantColor;
  g_RendererSlots.prs_SetTextMode = &SetTextMode;
  g_RendererSlots.prs_StrLen = &StrLen;
  g_RendererSlots.prs_DrawText = &DrawText;
  g_RendererSlots.prs_SetRenderSource = &SetRenderSource;
  g_RendererSlots.prs_DrawBitmapRect = &DrawBitmapRect;
  g_RendererSlots.prs_StretchBitmapRect = &StretchBitmapRect;
  g_RendererSlots.prs_FillSolidRect = &FillSolidRect;
  g_RendererSlots.prs_2dPoly = &Poly;
  g_RendererSlots.prs_2dPoly_COL = &PolyCol;
  g_RendererSlots.prs_LoadMemoryTexture = &LoadMemoryTexture;
  g_RendererSlots.prs_FreeTexture = &FreeTexture;
}

void RemoveRecordingRenderer() { g_RendererSlots = RendererSlots{}; }

// The order matters: the widgets are cleared before the list state is overwritten, and Popup_Init
// follows the reset of g_Ui, which would otherwise discard what it writes there. The renderer goes
// in after the resets, so the record starts empty for the test.
Fixture::Fixture() {
  widgets::Widget_ClearAll();
  g_UiMouse = UiMouseState{};
  g_WidgetList = WidgetListState{};
  ui::g_Ui = ui::UiState{};
  widgets::g_PopupPanel = widgets::PopupPanel{};
  ui::g_AimingView = ui::AimingViewTimers{};
  SetScreenTypeForTest(kScreenMainMenu);
  g_Game = GameState{};
  g_Sim = SimState{};
  std::memset(&g_World, 0, sizeof g_World);
  g_Clock = GameClock{};
  g_Display.width = 800;
  g_Display.height = 600;
  std::memset(g_Players, 0, sizeof g_Players);
  std::memset(g_LevelRecords, 0, sizeof g_LevelRecords);
  Profile_SetDefaultsIn(&g_Profile);
  // The handles are dropped without a FreeTexture call, since those from the recording loader own
  // nothing.
  for (auto& slot : widgets::g_InterfaceTextures) slot = nullptr;
  ui::Popup_Init();
  ui::EventLog_Reset();
  ui::ChatTicker_Reset();
  InstallRecordingRenderer();
  // The hooks receive the addresses of this object's members, so a Fixture must stay where it was
  // built while they are installed.
  Sound_InstallHooks(&sound);
  UiNeighbours_Install(&neighbours);
  Ui_InstallScreens();
}

// The sound and neighbour members die right after this body, so their hooks are withdrawn here,
// before the pointers would dangle. The simulation records keep the test's values until the next
// Fixture clears them.
Fixture::~Fixture() {
  widgets::Widget_ClearAll();
  ui::g_Ui = ui::UiState{};
  UiNeighbours_Install(nullptr);
  Sound_InstallHooks(nullptr);
  RemoveRecordingRenderer();
}

}  // namespace uitest
