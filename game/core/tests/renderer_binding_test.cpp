// The renderer binding against libraries built by the tests: the recording stand-in, one that
// lacks the last export, one that is not a renderer, and one that does not exist.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/renderer_binding.h"
#include "platform/window/library.h"
#include "platform/window/message_box.h"

namespace {

class RendererBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win_RecordMessageBoxes(true);
    win_ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    Renderer_Unload();
    win_RecordMessageBoxes(false);
    win_ClearRecordedMessageBoxes();
  }
};

TEST_F(RendererBindingTest, TableHas184UniqueNamesEndingWithDrawShadedRect) {
  EXPECT_STREQ(g_RendererBindings[0].name, "prs_DrawTalvarMesh");
  EXPECT_STREQ(g_RendererBindings[kRendererExportCount - 1].name, "prs_DrawShadedRect");
  for (int i = 0; i < kRendererExportCount; ++i) {
    for (int j = i + 1; j < kRendererExportCount; ++j) {
      ASSERT_STRNE(g_RendererBindings[i].name, g_RendererBindings[j].name);
      ASSERT_NE(g_RendererBindings[i].slot, g_RendererBindings[j].slot);
    }
  }
}

TEST_F(RendererBindingTest, FullLibraryBindsEverySlotWithoutABox) {
  void* module = Renderer_Load(ZW_FAKE_RENDERER);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Renderer_BoundHandle(), module);
  EXPECT_EQ(Renderer_ModuleHandle(), module);
  for (const RendererBinding& b : g_RendererBindings) EXPECT_NE(*b.slot, nullptr) << b.name;
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  // A call-through reaches the library.
  prs_DrawShadedRect();
  auto log = reinterpret_cast<const char* (*)()>(win_GetProcAddress(module, "fake_CallLog"));
  ASSERT_NE(log, nullptr);
  EXPECT_NE(std::string(log()).find("prs_DrawShadedRect"), std::string::npos);
}

TEST_F(RendererBindingTest, LibraryLackingTheLastExportShowsOneBox) {
  EXPECT_EQ(Renderer_Load(ZW_SHORT_RENDERER), nullptr);
  ASSERT_EQ(win_RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(win_RecordedMessageBoxes()[0], "Missing Dll Entry: prs_DrawShadedRect");
  EXPECT_EQ(Renderer_ModuleHandle(), nullptr);
  EXPECT_EQ(Renderer_BoundHandle(), nullptr);
  // No slot is left pointing into the released library.
  for (const RendererBinding& b : g_RendererBindings) EXPECT_EQ(*b.slot, nullptr) << b.name;
}

TEST_F(RendererBindingTest, LibraryThatIsNotTheRendererShows184BoxesInTableOrder) {
  EXPECT_EQ(Renderer_Load(ZW_NOT_RENDERER), nullptr);
  const auto& boxes = win_RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), static_cast<size_t>(kRendererExportCount));
  for (int i = 0; i < kRendererExportCount; ++i) {
    EXPECT_EQ(boxes[i], std::string("Missing Dll Entry: ") + g_RendererBindings[i].name);
  }
}

TEST_F(RendererBindingTest, MissingLibraryEndsWithoutABox) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Renderer_Load("/nonexistent/libprismara.so"), nullptr);
  EXPECT_EQ(Renderer_Load("libzw_no_such_renderer.so"), nullptr);
  // Standard error says what failed and where it looked.
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot load the renderer library /nonexistent/libprismara.so: "),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find(win_ProgramFolder() + "libzw_no_such_renderer.so"), std::string::npos)
      << errors;
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
  EXPECT_EQ(Renderer_ModuleHandle(), nullptr);
}

TEST_F(RendererBindingTest, BareNamesAreLookedUpOnlyInTheProgramFolder) {
  // The test libraries are built beside the test program.
  WinLibrary own = win_LoadLibrary(ZW_NOT_RENDERER_NAME);
  EXPECT_NE(own, nullptr);
  win_FreeLibrary(own);
  // A library that only the search path knows is not found.
  EXPECT_EQ(win_LoadLibrary("libc.so.6"), nullptr);
}

TEST_F(RendererBindingTest, UnloadCallsShotDownOnceAndTwiceIsHarmless) {
  void* module = Renderer_Load(ZW_FAKE_RENDERER);
  ASSERT_NE(module, nullptr);
  // Keep the library loaded past the unload to read what it recorded.
  WinLibrary keep = win_LoadLibrary(ZW_FAKE_RENDERER);
  auto log = reinterpret_cast<const char* (*)()>(win_GetProcAddress(keep, "fake_CallLog"));
  auto reset = reinterpret_cast<void (*)()>(win_GetProcAddress(keep, "fake_Reset"));
  ASSERT_NE(log, nullptr);
  reset();
  Renderer_Unload();
  EXPECT_EQ(std::string(log()), "prs_ShotDown\n");
  EXPECT_EQ(Renderer_BoundHandle(), nullptr);
  EXPECT_EQ(Renderer_ModuleHandle(), nullptr);
  Renderer_Unload();
  EXPECT_EQ(std::string(log()), "prs_ShotDown\n");
  // With nothing bound the call-throughs do nothing and answer 0.
  EXPECT_EQ(prs_InitHardware(), 0);
  EXPECT_EQ(prs_InitScreen(nullptr, 1, nullptr, nullptr), nullptr);
  win_FreeLibrary(keep);
}

}  // namespace
