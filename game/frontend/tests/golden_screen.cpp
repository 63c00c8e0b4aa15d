/*
 * Prepares a headless screen with the main menu's art and a begun frame for each golden test, and
 * takes it down afterwards; a comparison checks text contrast first, then the picture.
 */
#include "game/frontend/tests/golden_screen.h"

#include "game/core/settings_file.h"
#include "game/frontend/menu_frame.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/text_contrast.h"

namespace fetest {

void GoldenScreenTest::SetUp() {
  renderer_.Start();
  // A skip or fatal failure inside Start returns only from Start, so it is asked for here.
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(renderer_.OpenScreen("front end golden", 800, 600));
  contrast_.Install();
  g_Settings.textureDepth = 32;
  prs_ClearBuffer(3, 0xFF203040u, 0);
  fe::MainMenu_LoadArt();
  fe::Frame_Begin();
}

void GoldenScreenTest::TearDown() {
  if (renderer_.Started()) fe::MainMenu_FreeArt();
  contrast_.Uninstall();
  renderer_.Stop();
}

void GoldenScreenTest::Compare(const std::string& golden) {
  contrast_.ExpectReadable(golden, testkit::kLeastTextContrast);
  testkit::ExpectBackBufferMatches(golden);
}

}  // namespace fetest
