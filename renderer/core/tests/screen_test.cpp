// Adapters and modes, opening and switching screens, presentation, grabs, blits, the cursor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/display/display_testing.h"
#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/library_frame.h"
#include "renderer/core/render_state.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/screen.h"
#include "renderer/core/tests/screen_fixture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/video_screen.h"
#include "tools/testkit/scratch_folder.h"

namespace prs_test {
namespace {

namespace dt = zw::display::testing;

TEST_F(ScreenTest, AdapterListHasEveryModeOnceWithItsRefreshRates) {
  dt::AdapterConfig a;
  a.description = "Test display";
  a.driverName = "testdrv";
  a.modes = {{800, 600, 16, {60, 75}}, {640, 480, 8, {60}}, {1024, 768, 32, {85}}};
  dt::SetAdapters({a});
  // SetUp has already started the hardware with the default adapters, so it is started again to
  // take in the list just set.
  ASSERT_NE(prs_InitHardware(), 0);
  AdapterInfo* list = nullptr;
  ASSERT_EQ(prs_GetAdapterInfos(&list), 1);
  ASSERT_NE(list, nullptr);
  // The text joins the description and the driver name with " - ", the same form that
  // prs_InitScreen takes as its adapter text.
  EXPECT_STREQ(list[0].description, "Test display - testdrv");
  // The 8-bit mode is left out; 800 x 600 x 16 is one entry with both rates.
  ASSERT_EQ(list[0].modeCount, 2);
  EXPECT_EQ(list[0].modes[0].width, 800);
  EXPECT_EQ(list[0].modes[0].height, 600);
  EXPECT_EQ(list[0].modes[0].bitsPerPixel, 16);
  ASSERT_EQ(list[0].modes[0].refreshCount, 2);
  EXPECT_EQ(list[0].modes[0].refreshRates[0], 60);
  EXPECT_EQ(list[0].modes[0].refreshRates[1], 75);
  EXPECT_EQ(list[0].modes[1].bitsPerPixel, 32);
  EXPECT_EQ(list[0].modes[1].refreshRates[0], 85);
}

TEST_F(ScreenTest, DefaultAdapterOffersTheUsualSizesAtBothDepths) {
  AdapterInfo* list = nullptr;
  ASSERT_GE(prs_GetAdapterInfos(&list), 1);
  int found = 0;
  for (int i = 0; i < list[0].modeCount; ++i) {
    const DisplayModeInfo& m = list[0].modes[i];
    if ((m.width == 640 && m.height == 480) || (m.width == 800 && m.height == 600) ||
        (m.width == 1024 && m.height == 768)) {
      EXPECT_TRUE(m.bitsPerPixel == 16 || m.bitsPerPixel == 32);
      ++found;
    }
  }
  // Three sizes at two depths make six, so a missing mode and a repeated one both fail.
  EXPECT_EQ(found, 6);
  prs_ShotDown();
  // After shutdown the call also overwrites the caller's pointer with null, so the earlier list is
  // not left in it.
  EXPECT_EQ(prs_GetAdapterInfos(&list), 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(ScreenTest, DefaultRecordOpensA640By480WindowedScreen) {
  // With neither an adapter text nor a mode given, the library's default record decides everything
  // checked below.
  ScreenHandle screen = prs_InitScreen(window, 0, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  auto* video = prs::Screen_CurrentVideo();
  // The public handle is the address of the current video screen object.
  ASSERT_EQ(static_cast<void*>(video), static_cast<void*>(screen));
  prs::ScreenModeRequest mode;
  video->GetMode(&mode);
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(mode.height, 480);
  EXPECT_EQ(mode.bitsPerPixel, 16);
  EXPECT_EQ(mode.fullScreen, 0);
  ASSERT_NE(prs::BackBuffer_Current(), nullptr);
  EXPECT_NE(prs::D3D().device, nullptr);
  EXPECT_TRUE(prs::Batch_Exists());
  // A windowed screen presents by blit: its flip says so.
  EXPECT_EQ(video->Flip(1), -1);
  // The display's present counter shows that the swap reached the window, which the return value
  // alone would not prove.
  const uint64_t shown = dt::PresentCount();
  EXPECT_EQ(prs_SwapBuffer(1), 0);
  EXPECT_GT(dt::PresentCount(), shown);
  prs_DestroyActiveScreen();
  // With no screen open, the current one is a null screen object rather than a null pointer.
  EXPECT_EQ(prs::Screen_GetCurrent(), prs::Screen_Null());
}

TEST_F(ScreenTest, ScreenOpensAgainInTheModeOfTheOneDestroyed) {
  for (int fullScreen : {1, 0}) {
    ASSERT_NE(Open(800, 600, 16, fullScreen), nullptr);
    prs_DestroyActiveScreen();
    // The second open asks for the mode that was just in use, and must still build new surfaces
    // instead of treating the mode as already set.
    ASSERT_NE(Open(800, 600, 16, fullScreen), nullptr) << fullScreen;
    EXPECT_NE(prs::BackBuffer_Current()->surface, nullptr);
    prs_DestroyActiveScreen();
  }
}

TEST_F(ScreenTest, UnknownAdapterTextFallsBackToThePrimaryDriver) {
  ScreenMode mode{640, 480, 16, 60};
  ScreenHandle screen = prs_InitScreen(window, 0, "No such adapter - none", &mode);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(prs::D3D().secondaryAdapter, 0);
  // The name is kept as it was given, even though the primary driver is used.
  EXPECT_STREQ(prs::Frame_AdapterName(), "No such adapter - none");
}

TEST_F(ScreenTest, AdapterTextTooLongIsRefusedWithItsMessage) {
  // With its terminator this text takes 1024 bytes, which is already too long.
  const std::string text(1023, 'a');
  EXPECT_EQ(prs_InitScreen(window, 0, text.c_str(), nullptr), nullptr);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(prs::Screen_GetCurrent(), prs::Screen_Null());
}

TEST_F(ScreenTest, DriverWithoutWindowedRenderingOpensFullScreen) {
  dt::AdapterConfig a = dt::DefaultAdapters()[0];
  // The request below asks for a window, so the full-screen flag in the resulting mode must come
  // from this capability. Flip then returns 0, where a windowed screen returns -1.
  a.canRenderWindowed = false;
  dt::SetAdapters({a});
  ASSERT_NE(prs_InitHardware(), 0);
  ASSERT_NE(Open(800, 600, 16, 0), nullptr);
  prs::ScreenModeRequest mode;
  prs::Screen_CurrentVideo()->GetMode(&mode);
  EXPECT_EQ(mode.fullScreen, 1);
  EXPECT_EQ(prs::Screen_CurrentVideo()->Flip(1), 0);
}

TEST_F(ScreenTest, RefusedModeLeavesTheNullScreenCurrent) {
  // Refuses just this size and depth, so the open fails at the mode change.
  dt::RefuseDisplayMode(1024, 768, 32);
  EXPECT_EQ(Open(1024, 768, 32, 1), nullptr);
  EXPECT_EQ(prs::Screen_GetCurrent(), prs::Screen_Null());
  EXPECT_FALSE(boxes.empty());
  // Drawing on the null screen does nothing and fails nothing.
  EXPECT_EQ(prs_FillSolidRect(0, 0, 10, 10), 0);
  EXPECT_EQ(prs_SwapBuffer(1), 0);
}

TEST_F(ScreenTest, SwitchScreenModeChangesOrPutsTheOldModeBack) {
  ASSERT_NE(Open(640, 480, 16, 1), nullptr);
  ScreenModeSize bigger{800, 600, 16};
  EXPECT_EQ(prs_SwitchScreenMode(&bigger), 1);
  prs::ScreenModeRequest mode;
  prs::Screen_CurrentVideo()->GetMode(&mode);
  EXPECT_EQ(mode.width, 800);
  // The refusal comes after the first switch has worked, so the mode to fall back to is 800 x 600
  // and not the 640 x 480 of the opening.
  dt::RefuseDisplayMode(1024, 768, 16);
  ScreenModeSize refused{1024, 768, 16};
  EXPECT_EQ(prs_SwitchScreenMode(&refused), 0);
  prs::Screen_CurrentVideo()->GetMode(&mode);
  EXPECT_EQ(mode.width, 800);
  // Going back to the old mode must also leave a usable back buffer.
  EXPECT_NE(prs::BackBuffer_Current(), nullptr);
}

TEST_F(ScreenTest, WrongModeAfterLosingTheSurfacesIsRetriedABoundedNumberOfTimes) {
  ASSERT_NE(Open(640, 480, 16, 1), nullptr);
  // Only the boxes raised by the recovery below are to be counted.
  boxes.clear();
  // Restoring the primary reports a wrong mode, and every new mode set fails.
  dt::InjectFailure(dt::Op::Restore, zw::display::DDERR_WRONGMODE, 1);
  // The count of 1000 is far more than the recovery uses up, so it cannot end by a mode set that
  // works. Only its own limit can stop it.
  dt::InjectFailure(dt::Op::SetDisplayMode, zw::display::DDERR_INVALIDMODE, 1000);
  // Setting the flag directly makes the next swap take the restore path without a real loss.
  prs::Screen_Surfaces().surfacesLost = true;
  prs_SwapBuffer(1);
  dt::ClearFailures();
  EXPECT_EQ(prs::Screen_GetCurrent(), prs::Screen_Null());
  // Three attempts, each with its display-mode failure and the mode message (whose box tries
  // the screen once more): a bounded number of boxes, then the null screen.
  int modeMessages = 0;
  for (const std::string& b : boxes) modeMessages += b.rfind("The current resolution", 0) == 0;
  EXPECT_EQ(modeMessages, 3);
  // Three attempts with three boxes each.
  EXPECT_EQ(boxes.size(), 9u);
}

TEST_F(ScreenTest, FullScreenIgnoresSizeAndMoveMessagesButPassesOthers) {
  // A lambda used as a plain function pointer cannot capture, so the counter is static. It is set
  // to 0 separately because a static is initialised only once, even if the test runs again in the
  // same process.
  static int passed = 0;
  passed = 0;
  // Installed before the screen opens, so that the screen's own handling sits in front of it. The
  // reply 7 shows that a message got through to this procedure, while the screen answers 0 for
  // those it keeps.
  win_SetWindowProc(window, [](WinHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t {
    ++passed;
    return 7;
  });
  ASSERT_NE(Open(640, 480, 16, 1), nullptr);
  EXPECT_EQ(win_SendMessage(window, WM_SIZE, 0, win_MakeLParam(10, 10)), 0);
  EXPECT_EQ(win_SendMessage(window, WM_SYSCOMMAND, 0xF010, 0), 0);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(win_SendMessage(window, WM_KEYDOWN, 0x41, 0), 7);
  EXPECT_EQ(passed, 1);
  // Activation marks the surfaces as lost, and the next swap restores them and clears the mark.
  win_SendMessage(window, WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(prs::Screen_Surfaces().surfacesLost);
  prs_SwapBuffer(1);
  EXPECT_FALSE(prs::Screen_Surfaces().surfacesLost);
  prs_DestroyActiveScreen();
  // The game's procedure is back in place.
  EXPECT_EQ(win_SendMessage(window, WM_SIZE, 0, 0), 7);
}

TEST_F(ScreenTest, LostSurfacesAreRestoredAndThePresentRetried) {
  ASSERT_NE(Open(640, 480, 16, 0), nullptr);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_ClearBuffer(1, 0xFF00FF00u, 0);
  // The fill is carried out before the loss, so no queued drawing is left over to meet the lost
  // surfaces.
  prs::Batch_Flush();
  dt::LoseAllSurfaces();
  const uint64_t shown = dt::PresentCount();
  // One call has to notice the loss, restore the surfaces and present again, so success and a
  // higher present count are both required.
  EXPECT_EQ(prs_SwapBuffer(0), 0);
  EXPECT_GT(dt::PresentCount(), shown);
  EXPECT_EQ(prs::Screen_Surfaces().primary->IsLost(), zw::display::DD_OK);
  // Drawing goes on after the restore.
  prs_ClearBuffer(1, 0xFF0000FFu, 0);
  EXPECT_EQ(BackPixel(3, 3), 0xFF0000FFu);
}

TEST_F(ScreenTest, LockedBackBufferReportsTheScreenDepthsPixelFormat) {
  for (int bits : {16, 32}) {
    ASSERT_NE(Open(640, 480, bits, 1), nullptr) << bits;  // full screen: the mode's depth
    prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
    ASSERT_NE(back, nullptr);
    zw::image::Image surface;
    // The surface is locked directly and then again through the public function, so the two
    // reported formats can be compared. The locks are released in reverse order.
    ASSERT_TRUE(back->LockSurface(&surface));
    TextureLockInfo lock{};
    ASSERT_TRUE(prs_LockTexture(PRS_TEXTURE_BACK_BUFFER_3D, &lock, 1)) << bits;
    // A depth of 16 gives 2 bytes and 32 gives 4.
    EXPECT_EQ(lock.bytesPerPixel, bits / 8);
    EXPECT_EQ(lock.format, surface.format);
    if (bits == 16) {
      EXPECT_TRUE(lock.format >= PRS_PIXEL_RGB565 && lock.format <= PRS_PIXEL_ARGB1555);
    } else {
      EXPECT_EQ(lock.format, PRS_PIXEL_ARGB8888);
    }
    // Rows may be padded, so the pitch is only required to be at least the row's bytes.
    EXPECT_GE(lock.pitch, lock.width * lock.bytesPerPixel);
    prs_UnlockTexture(PRS_TEXTURE_BACK_BUFFER_3D);
    back->UnlockSurface();
    prs_DestroyActiveScreen();
  }
}

TEST_F(ScreenTest, WindowedSizeMessageSetsTheDrawSize) {
  ASSERT_NE(Open(640, 480, 16, 0), nullptr);
  // Only the message is sent and the window itself is not resized, so the new draw size comes from
  // the message's parameter.
  win_SendMessage(window, WM_SIZE, 0, win_MakeLParam(320, 200));
  EXPECT_EQ(prs::BackBuffer_Current()->projection.screenWidth, 320);
  EXPECT_EQ(prs::BackBuffer_Current()->projection.screenHeight, 200);
}

TEST_F(ScreenTest, CursorIsScaledToTheLogicalScreen) {
  ASSERT_NE(Open(1280, 960, 16, 1), nullptr);
  win_SendMessage(window, WM_MOUSEMOVE, 0, win_MakeLParam(100, 50));
  // Starts from zeros, so the values below can only come from the call.
  CursorData data{0, 0, 0};
  EXPECT_EQ(prs_GetCursorData(&data), &data);
  // The logical screen is 640 x 480 by default: the scale is 2, cursor values scale by it.
  EXPECT_EQ(data.x, 200);
  EXPECT_EQ(data.y, 100);
  EXPECT_EQ(data.valid, 1);
}

TEST_F(ScreenTest, BltFromOriginToTenTenCopiesTheWholeRectangle) {
  ASSERT_NE(Open(640, 480, 32, 1), nullptr);
  TextureHandle source = prs_CreateTexture(100, 100, 0, 7);
  ASSERT_NE(source, nullptr);
  TextureLockInfo lock{};
  ASSERT_TRUE(prs_LockTexture(source, &lock, 2));
  for (int y = 0; y < 100; ++y) {
    // The pitch is in bytes and can be more than 400, so each row start is computed from it.
    auto* row = reinterpret_cast<uint32_t*>(lock.pixels + static_cast<size_t>(y) * lock.pitch);
    for (int x = 0; x < 100; ++x) row[x] = 0xFF203040u;
  }
  prs_UnlockTexture(source);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_SetRenderSource(source);
  prs_ClearBuffer(3, 0xFF000000u, 0);
  // Copies from (0, 0) to (10, 10), so the columns and rows 10 to 109 are filled.
  EXPECT_EQ(prs_Blt(0, 0, 10, 10, 100, 100, 0), 0);
  // Reading 120 x 120 leaves a margin on all sides, so an exact count of 10000 also rules out
  // pixels copied outside the target near its edges.
  const std::vector<uint32_t> px = ReadBackBuffer(120, 120);
  int copied = 0;
  for (uint32_t p : px) copied += p == 0xFF203040u;
  EXPECT_EQ(copied, 100 * 100);
  EXPECT_EQ(px[10 * 120 + 10], 0xFF203040u);
  EXPECT_EQ(px[109 * 120 + 109], 0xFF203040u);
  EXPECT_EQ(px[110 * 120 + 110], 0xFF000000u);
  // The back buffer onto itself at the same place does nothing.
  prs_SetRenderSource(PRS_TEXTURE_BACK_BUFFER_3D);
  EXPECT_EQ(prs_Blt(5, 5, 5, 5, 10, 10, 0), 0);
  // Nothing left after clipping.
  EXPECT_EQ(prs_Blt(0, 0, 700, 10, 10, 10, 0), -3);
  // The default clipper has no rectangles: Blt_RC copies nothing.
  prs_SetRenderSource(source);
  EXPECT_EQ(prs_Blt_RC(0), 0);
  // The source is deselected before it is freed, so the renderer does not keep a freed texture as
  // its source.
  prs_SetRenderSource(PRS_TEXTURE_NULL);
  prs_FreeTexture(source);
}

// Runs each test with a scratch folder as the current directory, because the tests give relative
// paths for the grabs and for the files they check.
class GrabTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Each test has a folder of its own: test runs go side by side.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(grabFolder_.Path());
  }
  void TearDown() override {
    // The old directory comes back before grabFolder_ is destroyed, so the scratch folder is no
    // longer in use when it is removed.
    std::filesystem::current_path(previous_);
    ScreenTest::TearDown();
  }
  testkit::ScratchFolder grabFolder_;
  std::filesystem::path previous_;
};

TEST_F(GrabTest, UnnamedGrabsAreNumberedAndNeverOverwrite) {
  ASSERT_NE(Open(640, 480, 16, 1), nullptr);
  // The folder must exist before the old grab can be written into it.
  std::filesystem::create_directories("grabs");
  // A grab left from earlier keeps its number: the next one takes the following.
  std::ofstream("grabs/Grab_0001.tga") << "old";
  // With 0001 taken, the three grabs get 0000, 0002 and 0003. Type 3 writes a TGA and type 2 a
  // BMP, and both share one numbering.
  EXPECT_EQ(prs_GrabScreen(3, nullptr), 1);
  EXPECT_EQ(prs_GrabScreen(3, nullptr), 1);
  EXPECT_EQ(prs_GrabScreen(2, nullptr), 1);
  EXPECT_TRUE(std::filesystem::exists("grabs/Grab_0000.tga"));
  // Three bytes are the text "old", so the earlier file was not overwritten.
  EXPECT_EQ(std::filesystem::file_size("grabs/Grab_0001.tga"), 3u);
  EXPECT_TRUE(std::filesystem::exists("grabs/Grab_0002.tga"));
  EXPECT_TRUE(std::filesystem::exists("grabs/Grab_0003.bmp"));
  // A given name gets the extension of its type; a JPEG quality between steps gets none.
  EXPECT_EQ(prs_GrabScreen(120, "shot"), 1);
  EXPECT_TRUE(std::filesystem::exists("shot.jpg"));
  EXPECT_EQ(prs_GrabScreen(115, "x"), 1);
  EXPECT_TRUE(std::filesystem::exists("x"));
  // A name that does not fit is refused.
  const std::string longName(1020, 'n');
  // The name and the four characters of ".tga" already make 1024, before any terminator.
  EXPECT_EQ(prs_GrabScreen(3, longName.c_str()), 0);
}

TEST_F(GrabTest, WithoutAScreenNothingIsSaved) {
  // A grab without a screen must report 0 and must not leave an empty file under the name it would
  // have used.
  EXPECT_EQ(prs_GrabScreen(3, "none"), 0);
  EXPECT_FALSE(std::filesystem::exists("none.tga"));
}

}  // namespace
}  // namespace prs_test
