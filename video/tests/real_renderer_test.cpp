// The video library against the built renderer library: every name it binds is there, and a
// frame lands in a real memory texture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"
#include "video/tests/video_fixture.h"

namespace videotest {
namespace {

// The cast is unchecked, so Fn has to match the export; callers take it with decltype from the
// declaration in prismara.h.
template <typename Fn>
Fn Bound(WinLibrary lib, const char* name) {
  return reinterpret_cast<Fn>(win_GetProcAddress(lib, name));
}

TEST(RealRenderer, BindsEveryNameAndDrawsIntoAMemoryTexture) {
  // The last argument 0 keeps a driver already chosen in the environment. This has to come before
  // the renderer starts its hardware.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WinLibrary lib = win_LoadLibrary(ZW_PRISMARA);
  ASSERT_NE(lib, nullptr);
  // Recording starts before ZLV_Init so that a missing name ends up in the list checked below.
  win_RecordMessageBoxes(true);
  win_ClearRecordedMessageBoxes();
  EXPECT_EQ(ZLV_Init(lib), 0);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  win_RecordMessageBoxes(false);

  auto enableBoxes = Bound<decltype(&prs_EnableMessageBoxes)>(lib, "prs_EnableMessageBoxes");
  auto setArchive = Bound<decltype(&prs_SetArchive)>(lib, "prs_SetArchive");
  auto initHardware = Bound<decltype(&prs_InitHardware)>(lib, "prs_InitHardware");
  auto create = Bound<decltype(&prs_CreateMemoryTexture)>(lib, "prs_CreateMemoryTexture");
  auto lock = Bound<decltype(&prs_LockTexture)>(lib, "prs_LockTexture");
  auto unlock = Bound<decltype(&prs_UnlockTexture)>(lib, "prs_UnlockTexture");
  auto release = Bound<decltype(&prs_FreeMemoryTexture)>(lib, "prs_FreeMemoryTexture");
  auto shutDown = Bound<decltype(&prs_ShotDown)>(lib, "prs_ShotDown");
  // Checked together before the first call, because calling through a null pointer would crash the
  // test run.
  ASSERT_TRUE(enableBoxes && setArchive && initHardware && create && lock && unlock && release &&
              shutDown);
  enableBoxes(0);
  setArchive(nullptr);
  ASSERT_NE(initHardware(), 0);
  TextureHandle texture = create(32, 32, 0);
  ASSERT_NE(texture, nullptr);

  testkit::ScratchFolder scratch;
  datakit::ZlfClip clip;
  clip.framesPerSecond = 10;
  // Smaller than the 32 x 32 texture, so there are pixels to the right and below that the frame
  // must not reach.
  clip.frames.push_back(datakit::FlatJpegFrame(16, 16, 0xFFFF0000));
  const std::string path = scratch.File("red.zlf");
  std::string error;
  ASSERT_TRUE(datakit::WriteFileAtomic(path, datakit::WriteZlf(clip), &error)) << error;
  void* v = ZLV_InitVideo(path.c_str(), 0, 1050);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAGS_GAME, 0), 0);
  // This result also comes back when the texture cannot be locked, so the pixel checks further
  // down are the real proof of drawing.
  EXPECT_EQ(ZLV_RenderVideoFrame(v, texture), ZLV_FRAME_DRAWN);
  ZLV_CloseVideo(v);

  TextureLockInfo info{};
  // The pixel pointer belongs to this lock, so all reads come before the unlock.
  ASSERT_NE(lock(texture, &info, PRS_LOCK_READ), 0);
  auto at = [&](int x, int y) {
    // The pitch counts bytes and a pixel takes 4, so (15, 15) lies at 15 * pitch + 60.
    return *reinterpret_cast<const uint32_t*>(info.pixels + static_cast<ptrdiff_t>(y) * info.pitch +
                                              x * 4);
  };
  EXPECT_EQ(at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(15, 15), 0xFFFF0000u);
  // Column 16 and row 16 are the first ones outside the picture, 15 the last inside.
  EXPECT_NE(at(16, 0), 0xFFFF0000u);
  EXPECT_NE(at(0, 16), 0xFFFF0000u);
  unlock(texture);

  // The library is unloaded last, since release and shutDown point into it.
  release(texture);
  ZLV_ShutDown();
  shutDown();
  win_FreeLibrary(lib);
}

}  // namespace
}  // namespace videotest
