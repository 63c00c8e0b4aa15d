// Screenshots and captured frames go to the first free number and never over a picture that
// is there already.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/renderer_binding.h"
#include "game/core/screen_capture.h"
#include "game/core/tests/spine_support.h"
#include "platform/window/library.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class ScreenCapture : public ::testing::Test {
 protected:
  // The renderer has to be loaded first, because Call looks up the fake's controls by name through
  // its module handle.
  void SetUp() override {
    ASSERT_NE(Renderer_Load(ZW_FAKE_RENDERER), nullptr);
    module_ = Renderer_ModuleHandle();
    Call("fake_Reset");
  }
  // Call needs the module still loaded, so the fake is reset before the unload. The capture switch
  // is a global that outlives the fixture, and left at 1 it would let the next test's frames
  // through.
  void TearDown() override {
    Call("fake_Reset");
    Renderer_Unload();
    g_FrameCaptureSwitch = 0;
  }
  void Call(const char* name) { reinterpret_cast<void (*)()>(win_GetProcAddress(module_, name))(); }
  static void Write(const char* name, const char* text) { std::ofstream(name) << text; }
  spine::ScratchFolder folder_;
  void* module_ = nullptr;
};

TEST_F(ScreenCapture, NextFreeNumberAndGapsFirst) {
  fs::create_directory("Screenshots");
  Write("Screenshots/Picture_001.bmp", "first");
  Write("Screenshots/Picture_002.bmp", "second");
  Capture_Screenshot();
  EXPECT_TRUE(fs::exists("Screenshots/Picture_003.bmp"));
  EXPECT_EQ(testkit::ReadAll("Screenshots/Picture_001.bmp"), "first");
  EXPECT_EQ(testkit::ReadAll("Screenshots/Picture_002.bmp"), "second");
  fs::remove("Screenshots/Picture_001.bmp");
  // Numbers 2 and 3 are taken and 1 has just been freed, so the search has to start from the
  // bottom again and fill 1 instead of going on to 4.
  Capture_Screenshot();
  EXPECT_TRUE(fs::exists("Screenshots/Picture_001.bmp"));
  EXPECT_FALSE(fs::exists("Screenshots/Picture_004.bmp"));
}

TEST_F(ScreenCapture, CreatesTheFolderAndDropsTheNameOfAFailedGrab) {
  reinterpret_cast<void (*)(const char*)>(win_GetProcAddress(module_, "fake_FailCall"))(
      "prs_GrabScreen");
  // The folder appears even though the grab fails, but no file may stay behind under the number
  // picked for it.
  Capture_Screenshot();
  EXPECT_TRUE(fs::is_directory("Screenshots"));
  EXPECT_TRUE(fs::is_empty("Screenshots"));
}

TEST_F(ScreenCapture, FramesOnlyWhileTheSwitchIsOn) {
  Capture_VideoFrame();
  // With the switch at 0 not even the folder is made.
  EXPECT_FALSE(fs::exists("VideoStream"));
  g_FrameCaptureSwitch = 1;
  Capture_VideoFrame();
  Capture_VideoFrame();
  EXPECT_TRUE(fs::exists("VideoStream/Picture_0001.bmp"));
  EXPECT_TRUE(fs::exists("VideoStream/Picture_0002.bmp"));
}

}  // namespace
