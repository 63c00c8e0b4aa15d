// Support for the interface's golden-picture tests: the real renderer library started on a
// headless screen over the sample data, the interface bound to it, and the back buffer
// compared with golden pictures.
#pragma once

#include <gtest/gtest.h>

#include "game/ui/tests/ui_test_support.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/headless_renderer.h"
#include "tools/testkit/text_contrast.h"

namespace uitest {

class GoldenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A headless window and screen of that size, drawing 2D in screen pixels to the back buffer.
  void OpenScreen(const char* title, int width, int height);
  // OpenScreen cleared, with the main menu's art in the interface slots and the menu fonts.
  void OpenMenuScreen(const char* title, int width, int height);
  // A font as the menus make them, over the interface character set.
  FontHandle Font(const char* name, bool kerning);
  // Saves the back buffer and compares it with the golden picture (or rewrites it); every text
  // drawn since the last comparison must be readable against what was behind it.
  void Compare(const std::string& golden);

  Fixture fixture;
  testkit::HeadlessRenderer renderer_;
  testkit::TextContrastLog contrast_;
  ArcContainer* container_ = nullptr;  // the sample archive, while the renderer runs
};

}  // namespace uitest
