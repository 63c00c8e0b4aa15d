// The Direct3D batch's merge and flush rules, the back buffer's state cache and 2D drawing,
// and the pixel-centre calibration, on a headless screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/device_caps.h"
#include "renderer/core/render_state.h"
#include "renderer/core/screen.h"
#include "renderer/core/tests/screen_fixture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"
#include "renderer/core/video_screen.h"
#include "renderer/scene/fog.h"
#include "tools/datakit/tga_writer.h"

namespace prs_test {
namespace {

using prs::BatchVertex;

// Opens a real screen for each test and leaves the batch empty, so the byte streams expected below
// hold just what the test itself appended.
class BatchTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure here keeps the test body from running without a screen.
    ASSERT_NE(Open(640, 480, 32, 1), nullptr);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs::Batch_Flush();
  }
  // Copies the bytes out of the batch, so a stream saved earlier can be compared after more
  // commands were added.
  std::vector<uint8_t> Stream() const {
    const prs::BatchView v = prs::Batch_View();
    return std::vector<uint8_t>(v.stream, v.stream + v.streamLength);
  }
  // Emits a strip of three corners, (0, 0), (10, 0) and (20, 10), which adds three vertices, three
  // indices and one triangle to the current command.
  static void Triangle() {
    BatchVertex v[3] = {};
    for (int i = 0; i < 3; ++i) {
      v[i].x = float(i * 10);
      v[i].y = float(i == 2 ? 10 : 0);
      v[i].z = 1.0f;
      v[i].rhw = 1.0f;
    }
    BatchVertex* p[3] = {&v[0], &v[1], &v[2]};
    prs::Batch_EmitStrip(3, p);
  }
};

// A triangle command is the byte 3 and a one-byte count. The count stops at 255, so triangle 256
// opens a second command with count 1. Vertices are not shared: 256 x 3 = 768.
TEST_F(BatchTest, TwoHundredFiftySixTrianglesMakeTwoCommands) {
  for (int i = 0; i < 256; ++i) Triangle();
  EXPECT_EQ(Stream(), (std::vector<uint8_t>{3, 255, 3, 1}));
  EXPECT_EQ(prs::Batch_View().vertexCount, 768);
  EXPECT_EQ(prs::Batch_View().indexCount, 768);
}

// The quad is two triangles, and 254 + 2 = 256 would not fit the count byte. Its fill also puts
// the "no texture" command, 4 with id 0xFFFF, ahead of its own 3, 2.
TEST_F(BatchTest, AQuadAfter254TrianglesStartsANewCommand) {
  for (int i = 0; i < 254; ++i) Triangle();
  prs_FillSolidRect(0, 0, 10, 10);
  EXPECT_EQ(Stream(), (std::vector<uint8_t>{3, 254, 4, 0xFF, 0xFF, 3, 2}));
  // After a flush the texture command is written again, and the two quads then merge into one
  // command of 2 + 2 = 4 triangles.
  prs::Batch_Flush();
  prs_FillSolidRect(0, 0, 10, 10);
  prs_FillSolidRect(0, 0, 10, 10);
  EXPECT_EQ(Stream(), (std::vector<uint8_t>{4, 0xFF, 0xFF, 3, 4}));
}

// Repeating a Z write value adds no bytes, while each Z mode call appends its pair 15, 0 even when
// the mode is the same. The setters for Z write and fog return the previous value.
TEST_F(BatchTest, StateCommandsOnlyOnChangeZModeAlways) {
  prs_SetZWrite(1);
  const std::vector<uint8_t> first = Stream();
  prs_SetZWrite(1);
  EXPECT_EQ(Stream(), first);
  EXPECT_EQ(prs_SetZWrite(0), 1);
  prs_SetZBufferMode(0);
  prs_SetZBufferMode(0);
  std::vector<uint8_t> s = Stream();
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(std::vector<uint8_t>(s.end() - 5, s.end()), (std::vector<uint8_t>{12, 15, 0, 15, 0}));
  prs::Batch_SetTexture(5);
  prs::Batch_SetTexture(5);
  // One texture command is three bytes, the opcode and the id with its high byte first; the
  // repeated id adds nothing.
  EXPECT_EQ(Stream().size(), s.size() + 3);
  // The flush forgets the last texture, so the same id has to be sent again into the new stream.
  prs::Batch_Flush();
  prs::Batch_SetTexture(5);
  EXPECT_EQ(Stream(), (std::vector<uint8_t>{4, 0, 5}));
  // Ids outside the table become "no texture".
  prs::Batch_SetTexture(20000);
  EXPECT_EQ(Stream(), (std::vector<uint8_t>{4, 0, 5, 4, 0xFF, 0xFF}));
  EXPECT_EQ(prs_EnableFog(1), 0);
  EXPECT_EQ(prs_EnableFog(1), 1);
}

// Ids 5, 7 and 9 follow each other with no drawing between them. Only the texture in force at the
// triangle gets a cache slot on replay, which spares the uploads of the other two.
TEST_F(BatchTest, RunOfTextureCommandsBindsOnlyTheLast) {
  TextureHandle t[3];
  const int ids[3] = {5, 7, 9};
  for (int i = 0; i < 3; ++i) {
    t[i] = prs_CreateTexture(16, 16, 0, ids[i]);
    ASSERT_NE(t[i], nullptr);
  }
  for (int id : ids) prs::Batch_SetTexture(id);
  // Gives the replay something to draw with the last texture.
  Triangle();
  prs::Batch_Flush();
  auto hw = [&](int i) {
    return static_cast<prs::CHardwareTexture*>(prs::Texture_FromHandle(t[i]));
  };
  EXPECT_EQ(hw(0)->cacheSlot, nullptr);
  EXPECT_EQ(hw(1)->cacheSlot, nullptr);
  EXPECT_NE(hw(2)->cacheSlot, nullptr);
  for (TextureHandle h : t) prs_FreeTexture(h);
}

// The depth passed is the bit pattern of 1.0f, yet the buffer must hold about 0.9999. The
// tolerance of 2 / 65535, about 0.00003, is small enough to tell the two apart, since 1.0 lies
// 0.0001 away.
TEST_F(BatchTest, ClearOfDepthWritesTheFixedValue) {
  prs_ClearBuffer(2, 0, 0x3F800000u);
  prs_ClearBuffer(0, 0, 0);
  EXPECT_EQ(Stream().size(), 20u);
  prs::Batch_Flush();
  zw::display::Surface* z = prs::Screen_Surfaces().zbuffer;
  ASSERT_NE(z, nullptr);
  zw::display::SurfaceDesc lk;
  ASSERT_EQ(z->Lock(nullptr, &lk, zw::display::DDLOCK_WAIT), zw::display::DD_OK);
  uint32_t value = 0;
  // The depth buffer may be 16 or 32 bits wide, so the first value is read at its own width and
  // then divided by that width's maximum.
  if (lk.pixelFormat.bitCount == 16) value = *static_cast<uint16_t*>(lk.surface);
  else value = *static_cast<uint32_t*>(lk.surface);
  z->Unlock(nullptr);
  const double max = lk.pixelFormat.bitCount == 16 ? 65535.0 : 4294967295.0;
  EXPECT_NEAR(value / max, 0.9999, 2.0 / 65535.0);
}

// 511 quads leave 2044 vertices waiting with no replay; the next one reaches 2048, and both the
// replay count and the empty batch show that the flush came from the append itself.
TEST_F(BatchTest, FlushRuleFlushesWhenTheVertexBufferFills) {
  const int replays = prs::Batch_ReplayCount();
  // Quads of four vertices: the 512th brings the count to 2048 and flushes.
  for (int i = 0; i < 511; ++i) prs::Batch_AddQuad();
  EXPECT_EQ(prs::Batch_View().vertexCount, 2044);
  EXPECT_EQ(prs::Batch_ReplayCount(), replays);
  prs::Batch_AddQuad();
  EXPECT_EQ(prs::Batch_View().vertexCount, 0);
  EXPECT_EQ(prs::Batch_ReplayCount(), replays + 1);
  EXPECT_EQ(prs::Batch_View().flushCounter, 32u);
  // A commit raises the counter by 32.
  for (int i = 0; i < 8; ++i) prs::Batch_AddQuad();
  EXPECT_EQ(prs::Batch_View().flushCounter, 64u);
}

// Fog set on one screen must not leak into another. The null screen gets a different range, 1 to
// 2, so finding 10 to 50 after switching back proves that the values were stored with the screen.
TEST_F(BatchTest, StateShadowsAndFogTravelWithTheScreen) {
  ScreenHandle screen = reinterpret_cast<ScreenHandle>(prs::Screen_GetCurrent());
  prs_EnableFog(1);
  prs_SetFogLinear(10.0f, 50.0f);
  prs_SwitchActiveScreen(nullptr);
  EXPECT_EQ(prs_EnableFog(0), 0);  // the null screen's own state
  prs_SetFogLinear(1.0f, 2.0f);
  EXPECT_EQ(prs_SwitchActiveScreen(screen), 1);
  EXPECT_EQ(prs_EnableFog(1), 1);
  EXPECT_FLOAT_EQ(prs::Fog_Parameters().start, 10.0f);
  EXPECT_FLOAT_EQ(prs::Fog_Parameters().end, 50.0f);
  // A handle that names no screen is refused.
  int notAScreen = 0;
  EXPECT_EQ(prs_SwitchActiveScreen(reinterpret_cast<ScreenHandle>(&notAScreen)), 0);
}

// With the null screen current, a flush of a queued fill must not count as a replay.
TEST_F(BatchTest, NullScreenDropsWhatItFlushes) {
  prs_SwitchActiveScreen(nullptr);
  EXPECT_EQ(prs::Screen_GetCurrent(), prs::Screen_Null());
  const int replays = prs::Batch_ReplayCount();
  prs_FillSolidRect(0, 0, 4, 4);
  prs::Batch_Flush();
  EXPECT_EQ(prs::Batch_ReplayCount(), replays);
}

// The indexed calls take up to 10 corners and prs_2dPoly up to 8. One corner more is refused as a
// whole and adds no vertices, while the calls at the limit add 10 and then 8.
TEST_F(BatchTest, PolygonsWithTooManyCornersAreRefused) {
  PolyVertex v[12] = {};
  int32_t idx[12];
  for (int i = 0; i < 12; ++i) {
    // The points lie on a circle of radius 50 around (100, 100). Steps of 0.5 radians end at 5.5,
    // short of a full turn, so the outline doesn't cross itself.
    v[i] =
        PolyVertex{float(100 + 50 * std::cos(i * 0.5)), float(100 + 50 * std::sin(i * 0.5)), 5.0f};
    idx[i] = i;
  }
  const int before = prs::Batch_View().vertexCount;
  prs_2dPoly_indexed_dw(v, idx, 11);
  prs_3dPoly_indexed_dw(v, idx, 11);
  prs_2dPoly(v, 9);
  EXPECT_EQ(prs::Batch_View().vertexCount, before);
  prs_2dPoly_indexed_dw(v, idx, 10);
  EXPECT_EQ(prs::Batch_View().vertexCount, before + 10);
  prs_2dPoly(v, 8);
  EXPECT_EQ(prs::Batch_View().vertexCount, before + 18);
}

// A fill of zero width returns 0 and adds nothing. The second one would reach 90 + 20 = 110 and is
// cut at 100.
TEST_F(BatchTest, FillWithClipRectangleEmitsTheCutQuad) {
  prs_Set2dClippingMode(1);
  prs_SetClipRect(0, 0, 100, 100);
  EXPECT_EQ(prs_FillSolidRect(10, 10, 0, 5), 0);
  EXPECT_EQ(prs::Batch_View().vertexCount, 0);
  EXPECT_EQ(prs_FillSolidRect(90, 90, 20, 20), 1);
  const prs::BatchView v = prs::Batch_View();
  ASSERT_EQ(v.vertexCount, 4);
  // The offset is subtracted after the cut, so even the clipped edge lands at 100 - t. Vertices 0
  // and 2 are opposite corners.
  const float t = prs::D3D().fillOffset;
  EXPECT_FLOAT_EQ(v.vertices[0].x, 90 - t);
  EXPECT_FLOAT_EQ(v.vertices[0].y, 90 - t);
  EXPECT_FLOAT_EQ(v.vertices[2].x, 100 - t);
  EXPECT_FLOAT_EQ(v.vertices[2].y, 100 - t);
  // Turned off again because the mode is global state.
  prs_Set2dClippingMode(0);
}

// The constant 0.5 lies in front of the near plane at 1, and the templates take depth 2 with rhw 1
// / 2 = 0.5. The setter hands back the 0.5 it was given, not the clamped depth, and setting it
// again must not rebuild the templates.
TEST_F(BatchTest, TemplatesTakeTheClampedConstantDepth) {
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 32769.0f);
  prs_SetConstantZVal(0.5f);
  EXPECT_FLOAT_EQ(prs::Batch_QuadTemplate()[0].z, 2.0f);
  EXPECT_FLOAT_EQ(prs::Batch_QuadTemplate()[3].rhw, 0.5f);
  EXPECT_FLOAT_EQ(prs::Batch_Line2DTemplate()[1].z, 2.0f);
  const int refreshes = prs::Render_TemplateRefreshCount();
  EXPECT_FLOAT_EQ(prs_SetConstantZVal(0.5f), 0.5f);
  EXPECT_EQ(prs::Render_TemplateRefreshCount(), refreshes);
}

// stateCalls counts what reaches the device: two equal mip settings cost one call, and Z mode 7
// changes neither the cache nor the device.
TEST_F(BatchTest, StateCacheSendsOnlyChanges) {
  prs::CVideoOffscreenTexture* back = prs::BackBuffer_Current();
  ASSERT_NE(back, nullptr);
  int calls = prs::D3D().stateCalls;
  back->SetMaxMipLevel(1, 3);
  back->SetMaxMipLevel(1, 3);
  EXPECT_EQ(prs::D3D().stateCalls, calls + 1);
  calls = prs::D3D().stateCalls;
  const uint32_t zFunc = back->cache.zFunc;
  back->SetZMode(7);
  EXPECT_EQ(back->cache.zFunc, zFunc);
  EXPECT_EQ(prs::D3D().stateCalls, calls);
  back->SetAlphaTestMode(2);
  back->RestoreDeviceStates();
  uint32_t enable = 0, func = 0, ref = 0;
  // Read from the device and not from the cache, so this shows that the alpha test really arrived
  // there.
  prs::D3D().device->GetRenderState(zw::display::D3DRENDERSTATE_ALPHATESTENABLE, &enable);
  prs::D3D().device->GetRenderState(zw::display::D3DRENDERSTATE_ALPHAFUNC, &func);
  prs::D3D().device->GetRenderState(zw::display::D3DRENDERSTATE_ALPHAREF, &ref);
  EXPECT_EQ(enable, 1u);
  EXPECT_EQ(func, zw::display::D3DCMP_GREATER);
  EXPECT_EQ(ref, 4u);
  // Modulate twice without the device's support is the plain alpha blend.
  prs::Device_Caps().modulateTwiceSupported = false;
  back->SetDeviceBlendMode(4);
  EXPECT_EQ(back->cache.srcBlend, 5u);
  EXPECT_EQ(back->cache.dstBlend, 6u);
  EXPECT_EQ(back->cache.stage[0].colorOp, 3u);  // no device texture: the diffuse colour
}

// A checkerboard of single pixels shows the smallest error: a shift by one pixel inverts it, and
// filtering turns it grey.
TEST_F(BatchTest, CalibrationKeepsHalfAPixelOnThisDevice) {
  // The device samples at integer pixel centres, so a texture drawn 1:1 matches with its quad
  // half a pixel up and left: the calibration settles on 0.5 for both offsets.
  EXPECT_TRUE(prs::D3D().calibrated);
  EXPECT_FLOAT_EQ(prs::D3D().fillOffset, 0.5f);
  EXPECT_FLOAT_EQ(prs::D3D().textureOffset, 0.5f);
  TextureHandle checker = prs_CreateTexture(64, 64, 0, 11);
  ASSERT_NE(checker, nullptr);
  TextureLockInfo lock{};
  ASSERT_TRUE(prs_LockTexture(checker, &lock, 2));
  for (int y = 0; y < 64; ++y) {
    // The pitch is in bytes, so the row address is computed before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<uint32_t*>(lock.pixels + static_cast<size_t>(y) * lock.pitch);
    for (int x = 0; x < 64; ++x) row[x] = ((x ^ y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
  }
  prs_UnlockTexture(checker);
  prs_SetBlendMode(0);
  prs_SetRenderSource(checker);
  prs_ClearBuffer(3, 0xFF808080u, 0);
  prs_DrawBitmapRect(0, 0, 0, 0, 64, 64);
  // One pixel more than the texture in each direction is read, so that (64, 64) can show the quad
  // did not spill over its edge.
  const std::vector<uint32_t> px = ReadBackBuffer(65, 65);
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      wrong += px[y * 65 + x] != (((x ^ y) & 1) ? 0xFFFFFFFFu : 0xFF000000u);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(px[64 * 65 + 64], 0xFF808080u);
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  prs_FreeTexture(checker);
}

TEST_F(BatchTest, TiledSourceIsDrawnTileByTile) {
  // 384 x 256 is tiled in 128 x 128 tiles: three columns, two rows.
  AddFile("wide.tga", datakit::WriteTga32(384, 256, std::vector<uint32_t>(384 * 256, 0xFF336699u)));
  TextureHandle wide = prs_LoadMemoryTexture("wide.tga", 0);
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(prs::Texture_FromHandle(wide)->kind, prs::kKindTiled);
  prs_SetRenderSource(wide);
  prs::Batch_Flush();
  // Halves the size, so each 128-pixel tile becomes 64 pixels wide and high. Six tiles of four
  // vertices make the 24 expected below.
  EXPECT_EQ(prs_StretchBitmapRect(0, 0, 0, 0, 384, 256, 192, 128), 1);
  const prs::BatchView v = prs::Batch_View();
  ASSERT_EQ(v.vertexCount, 24);
  for (int q = 0; q < 6; ++q) {
    const BatchVertex* c = v.vertices + q * 4;
    EXPECT_FLOAT_EQ(c[2].x - c[0].x, 64.0f * 1.0f) << q;
    EXPECT_FLOAT_EQ(c[2].y - c[0].y, 64.0f) << q;
  }
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  prs_FreeTexture(wide);
}

// The view runs from depth 1 to 100. Both ends of the first line are nearer than 1 and both ends
// of the second are beyond 100, so neither leaves a vertex.
TEST_F(BatchTest, ThreeDimensionalLinesAreCutToTheViewAndTheScreen) {
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
  PolyVertex behindA{0, 0, 0.5f}, behindB{1, 1, 0.2f};
  PolyVertex farA{0, 0, 150.0f}, farB{1, 1, 120.0f};
  prs_3dLine(&behindA, &behindB);
  prs_3dLine(&farA, &farB);
  EXPECT_EQ(prs::Batch_View().vertexCount, 0);
  // From far left of the view to its centre: the line starts at X = 0.
  PolyVertex left{-20, 0, 5.0f}, centre{0, 0, 5.0f};
  prs_3dLine(&left, &centre);
  const prs::BatchView v = prs::Batch_View();
  ASSERT_EQ(v.vertexCount, 2);
  // The ends are sorted because the test does not depend on which one is emitted first. The centre
  // of the view falls on 640 / 2 = 320.
  const float x0 = std::min(v.vertices[0].x, v.vertices[1].x);
  const float x1 = std::max(v.vertices[0].x, v.vertices[1].x);
  EXPECT_FLOAT_EQ(x0, 0.0f);
  EXPECT_FLOAT_EQ(x1, 320.0f);
}

// Opens no screen, so its tests run without a batch.
class NoScreenTest : public RendererTest {};

// Each call must return quietly when there is no batch to append to, and the grab must report 0.
TEST_F(NoScreenTest, AppendsAndSettersWithoutABatchDoNothing) {
  EXPECT_FALSE(prs::Batch_Exists());
  prs_SetZWrite(1);
  prs_SetZBufferMode(3);
  prs_EnableFog(1);
  prs_FillSolidRect(0, 0, 10, 10);
  prs_ClearBuffer(3, 0, 0);
  prs::Batch_AddQuad();
  prs::Batch_SetTexture(4);
  prs::Batch_Flush();
  EXPECT_EQ(prs::Batch_View().streamLength, 0);
  EXPECT_EQ(prs_GrabScreen(3, "nothing"), 0);
}

}  // namespace
}  // namespace prs_test
