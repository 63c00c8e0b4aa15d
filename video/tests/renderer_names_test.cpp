/*
 * Checks the binding table and what ZLV_Init does with a complete renderer, with one that lacks
 * the texture lock and with no module, then which names the built video library exports. The
 * fixture records message boxes, so each missing name becomes a string to count and read. Slots
 * are globals that outlive a test, so a test that looks at them calls ZLV_Init first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "video/include/zelluva.h"
#include "video/renderer_names.h"
#include "video/tests/video_fixture.h"

namespace videotest {
namespace {

class RendererNames : public ::testing::Test {
 protected:
  void SetUp() override {
    win_RecordMessageBoxes(true);
    win_ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    // Runs even when an ASSERT ended the test early, so no module handle carries over to the next
    // test.
    ZLV_ShutDown();
    win_ClearRecordedMessageBoxes();
    win_RecordMessageBoxes(false);
  }
};

TEST_F(RendererNames, TableHoldsTheNamesInOrder) {
  // An ASSERT, because the fixed indexes below, up to 139, need a table of this size.
  ASSERT_EQ(kVideoRendererNameCount, 140);
  EXPECT_STREQ(g_VideoRendererBindings[0].name, "prs_3dLine");
  EXPECT_STREQ(g_VideoRendererBindings[137].name, "prs_UnlockTexture");
  EXPECT_STREQ(g_VideoRendererBindings[138].name, "prs_LockTexture");
  EXPECT_STREQ(g_VideoRendererBindings[139].name, "prs_GetTextureInfo");
  for (const RendererBinding& b : g_VideoRendererBindings) {
    // Strictly less, which leaves room for the terminating zero in the name array.
    EXPECT_LT(std::strlen(b.name), sizeof b.name);
    EXPECT_EQ(std::strncmp(b.name, "prs_", 4), 0) << b.name;
  }
}

TEST_F(RendererNames, AllFoundBindsQuietly) {
  WinLibrary lib = win_LoadLibrary(ZW_VIDEO_RENDERER);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(ZLV_Init(lib), 0);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  EXPECT_EQ(Video_RendererModule(), lib);
  for (const RendererBinding& b : g_VideoRendererBindings) {
    EXPECT_EQ(*b.slot, win_GetProcAddress(lib, b.name)) << b.name;
  }
  ZLV_ShutDown();
  EXPECT_EQ(Video_RendererModule(), nullptr);
  win_FreeLibrary(lib);
}

TEST_F(RendererNames, MissingNameIsReportedAndRendersNothing) {
  WinLibrary lib = win_LoadLibrary(ZW_VIDEO_RENDERER_NOLOCK);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(ZLV_Init(lib), 1);
  ASSERT_EQ(win_RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(win_RecordedMessageBoxes()[0].find("Missing Dll Entry: prs_LockTexture"),
            std::string::npos);
  // A failed ZLV_Init does not touch the handle, so null here relies on the shutdown that ended
  // the test before.
  EXPECT_EQ(Video_RendererModule(), nullptr);
  EXPECT_NE(g_VideoRendererSlots.prs_UnlockTexture, nullptr);  // the found names stay bound
  // The failed lookup writes null over whatever address an earlier test had bound.
  EXPECT_EQ(g_VideoRendererSlots.prs_LockTexture, nullptr);

  testkit::ScratchFolder scratch;
  const std::string path = scratch.File("clip.zlf");
  std::string error;
  ASSERT_TRUE(datakit::WriteFileAtomic(path, Clip(2, 10), &error)) << error;
  void* v = ZLV_InitVideo(path.c_str(), 0, 1050);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(ZLV_StartVideo(v, ZLV_FLAGS_GAME, 0), 0);
  // The null texture is never used: Video_LockTexture returns 0 at its empty slot, and the render
  // call still reports the frame as drawn.
  EXPECT_EQ(ZLV_RenderVideoFrame(v, nullptr), ZLV_FRAME_DRAWN);  // nothing to lock with
  ZLV_CloseVideo(v);
  win_FreeLibrary(lib);
}

TEST_F(RendererNames, NoModuleReportsEveryName) {
  EXPECT_EQ(ZLV_Init(nullptr), 1);
  const auto& boxes = win_RecordedMessageBoxes();
  // One box per table entry and in table order, so the first and last boxes name entries 0 and
  // 139.
  ASSERT_EQ(boxes.size(), 140u);
  EXPECT_NE(boxes.front().find("Missing Dll Entry: prs_3dLine"), std::string::npos);
  EXPECT_NE(boxes.back().find("Missing Dll Entry: prs_GetTextureInfo"), std::string::npos);
}

// Needs no fixture, as it binds nothing and only looks names up in the built library.
TEST(ZelluvaLibrary, ExportsOnlyTheZlvCalls) {
  WinLibrary lib = win_LoadLibrary(ZW_ZELLUVA);
  ASSERT_NE(lib, nullptr);
  for (const char* name : {"ZLV_Init", "ZLV_ShutDown", "ZLV_InitVideo", "ZLV_StartVideo",
                           "ZLV_RenderVideoFrame", "ZLV_CloseVideo", "ZLV_GetVideoInfos"}) {
    EXPECT_NE(win_GetProcAddress(lib, name), nullptr) << name;
  }
  // Names used inside the library must not be found from outside.
  for (const char* name : {"jpg_Init", "win_TimeGetTime", "Video_Now"}) {
    EXPECT_EQ(win_GetProcAddress(lib, name), nullptr) << name;
  }
  win_FreeLibrary(lib);
}

}  // namespace
}  // namespace videotest
