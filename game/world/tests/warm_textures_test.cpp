// The warm-up pass the level start makes before its first frame, through the installed world:
// every texture the renderer holds is drawn once, so that none is first touched in a frame of
// the match.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/renderer_binding.h"
#include "game/core/world_services.h"
#include "game/world/tests/battlefield_fixture.h"
#include "renderer/include/prismara.h"

namespace {

constexpr uint32_t kSeed = 1234;

// What the pass asks of the renderer: how often each texture was the source of a drawn
// rectangle, and the rectangles' sizes; the calls go on to the real renderer.
struct Recorder {
  decltype(g_RendererSlots.prs_SetRenderSource) setSource = nullptr;
  decltype(g_RendererSlots.prs_DrawBitmapRect) draw = nullptr;
  TextureHandle source = nullptr;
  std::map<TextureHandle, int> drawn;
  int larger = 0;  // rectangles beyond one pixel
};
Recorder g_Recorder;

TextureHandle RecordSource(TextureHandle t) {
  g_Recorder.source = t;
  return g_Recorder.setSource(t);
}

int RecordDraw(int srcX, int srcY, int dstX, int dstY, int width, int height) {
  ++g_Recorder.drawn[g_Recorder.source];
  if (width > 1 || height > 1) ++g_Recorder.larger;
  return g_Recorder.draw(srcX, srcY, dstX, dstY, width, height);
}

TEST(WarmTextures, TheLevelStartDrawsEveryLoadedTextureOnceBeforeTheFirstFrame) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
  // The textures of the shared assets and the level as the level start leaves them.
  std::map<TextureHandle, int> loaded;
  for (TextureId id = 0; id < 2000; ++id) {
    if (TextureHandle t = prs_GetTexture(id)) loaded[t] = 1;
  }
  ASSERT_GE(loaded.size(), 50u) << "the shared and level textures are loaded";

  g_Recorder = Recorder{};
  g_Recorder.setSource = g_RendererSlots.prs_SetRenderSource;
  g_Recorder.draw = g_RendererSlots.prs_DrawBitmapRect;
  g_RendererSlots.prs_SetRenderSource = RecordSource;
  g_RendererSlots.prs_DrawBitmapRect = RecordDraw;
  Render_WarmTextures();  // the world's answer to the level start's call
  g_RendererSlots.prs_SetRenderSource = g_Recorder.setSource;
  g_RendererSlots.prs_DrawBitmapRect = g_Recorder.draw;

  EXPECT_EQ(g_Recorder.drawn, loaded) << "each loaded texture drawn once, and nothing else";
  EXPECT_EQ(g_Recorder.larger, 0) << "one pixel each: nothing a player would see";
  // The frame after it draws as before.
  field.Frame(0.05f);
}

}  // namespace
