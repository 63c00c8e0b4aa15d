// The talking head in the real program draws the same whatever 2D state the head-up display
// left behind: the subsystems are installed as the game program installs them, the head's
// texture is handed over as the level start hands it, and the head is drawn through the
// interface's call after each of a table of leftover states.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/sound_services.h"
#include "game/frontend/frontend_install.h"
#include "game/program/program_install.h"
#include "game/session/session_install.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sound/sound_install.h"
#include "game/sound/speech_lines.h"
#include "game/ui/ui_install.h"
#include "game/widgets/interface_neighbours.h"
#include "game/world/world_install.h"
#include "tools/testkit/headless_renderer.h"
#include "tools/testkit/screen_type.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kHead = 80;  // the head's square at 640 x 480

// The head's pixels on the screen: its square where the 640 layout puts it.
std::vector<uint32_t> HeadOnScreen(const testkit::ScratchFolder& dir, const std::string& name) {
  const std::string base = dir.File(name);
  if (prs_GrabScreen(6, base.c_str()) == 0) return {};
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = testkit::TgaPixels(base + ".tga", &w, &h);
  std::vector<uint32_t> square;
  if (w != kWidth || h != kHeight) return square;
  const snd::HeadPlacement at = snd::Speech_HeadPlacement(kWidth, 0);
  for (int y = at.y; y < at.y + at.size; ++y) {
    for (int x = at.x; x < at.x + at.size; ++x) {
      square.push_back(pixels[static_cast<size_t>(y * w + x)]);
    }
  }
  return square;
}

TEST(TalkingHead, DrawsTheSameAfterAnyStateTheHudLeaves) {
  Program_InstallSubsystems();
  testkit::HeadlessRenderer renderer;
  renderer.Start();
  if (HasFatalFailure() || IsSkipped()) return;
  renderer.OpenScreen("head", kWidth, kHeight);
  if (HasFatalFailure()) return;
  prs_SetScreenDimensions(0, 0, kWidth, kHeight, 1.0f, 10000.0f);  // 2D in screen pixels
  const int layout = g_Display.modeIndex;
  g_Display.modeIndex = 0;  // the 640 x 480 layout
  testkit::ScratchFolder dir;

  // A head texture made as the level makes it, painted in bands of opaque colours.
  TextureHandle head = prs_CreateMemoryTexture(kHead, kHead, 0x1000043);
  ASSERT_NE(head, nullptr);
  TextureLockInfo lock{};
  ASSERT_NE(prs_LockTexture(head, &lock, 3), 0);
  for (int y = 0; y < kHead; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(lock.pixels + y * lock.pitch);
    for (int x = 0; x < kHead; ++x) {
      row[x] = 0xFF000000u | static_cast<uint32_t>((x * 3) << 16 | (y * 3) << 8 | ((x + y) & 0xFF));
    }
  }
  ASSERT_EQ(lock.bytesPerPixel, 4) << lock.format;
  prs_UnlockTexture(head);
  TextureHandle target = prs_CreateMemoryTexture(64, 64, 0x1000043);
  ASSERT_NE(target, nullptr);
  Speech_SetHeadResources(head, nullptr);
  SetScreenTypeForTest(1);  // the castle view, where the head shows

  struct Leftover {
    const char* name;
    int blend;
    uint32_t colour;
    bool otherTarget;
    int zMode;
    int textMode;
  };
  const Leftover leftovers[] = {
      {"as reset", 1, 0xFFFFFFFFu, false, 1, 1},
      {"additive blend", 3, 0xFFFFFFFFu, false, 1, 1},
      {"half-transparent red", 1, 0x80FF0000u, false, 1, 1},
      {"transparent black", 2, 0x00000000u, false, 1, 1},
      {"drawing into a texture", 1, 0xFFFFFFFFu, true, 1, 1},
      {"depth test on", 1, 0xFFFFFFFFu, false, 3, 3},
  };
  std::vector<uint32_t> first;
  for (const Leftover& l : leftovers) {
    SCOPED_TRACE(l.name);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
    prs_ClearBuffer(1, 0xFF204060u, 0);
    prs_SetBlendMode(l.blend);
    prs_SetConstantColor(l.colour);
    prs_SetZBufferMode(l.zMode);
    prs_SetTextMode(l.textMode);
    if (l.otherTarget) prs_SetRenderDest(target);
    snd::g_Speech.remaining = 1000;  // a line is running, with its clip
    snd::g_Speech.clipShown = 1;
    Speech_UpdateHeadClip();
    ASSERT_EQ(snd::g_Speech.headTexture, head);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
    const std::vector<uint32_t> square = HeadOnScreen(dir, "head");
    ASSERT_EQ(square.size(), static_cast<size_t>(kHead * kHead));
    if (first.empty()) {
      first = square;
      // The head's own corners (black, pale yellow), drawn opaque over the cleared screen.
      EXPECT_EQ(first[0], 0xFF000000u);
      EXPECT_EQ(first[kHead * kHead - 1] & 0xFFF0F000u, 0xFFE0E000u);
      continue;
    }
    int differing = 0;
    for (size_t i = 0; i < square.size(); ++i) differing += square[i] != first[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
  }
  // A line whose clip could not be opened leaves the screen as the HUD drew it.
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_ClearBuffer(1, 0xFF204060u, 0);
  snd::g_Speech.clipShown = 0;
  Speech_UpdateHeadClip();
  const std::vector<uint32_t> without = HeadOnScreen(dir, "without_clip");
  ASSERT_EQ(without.size(), static_cast<size_t>(kHead * kHead));
  int drawn = 0;
  for (uint32_t px : without) drawn += (px & 0xFFFFFFu) != 0x204060u ? 1 : 0;
  EXPECT_EQ(drawn, 0);
  Speech_SetHeadResources(nullptr, nullptr);
  snd::g_Speech.remaining = -1;
  SetScreenTypeForTest(0);
  g_Display.modeIndex = layout;
  renderer.Stop();
}

}  // namespace
