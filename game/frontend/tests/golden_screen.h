// Support for the front end's golden-picture tests: the real renderer library on a headless
// 800 x 600 screen over the sample data, the main menu's art and fonts loaded as the menus load
// them, and the back buffer compared with golden pictures kept in tests/golden. After an
// intended change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/frontend_tests --gtest_filter='*Golden*'
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/tests/frontend_test_support.h"
#include "tools/testkit/headless_renderer.h"
#include "tools/testkit/text_contrast.h"

namespace fetest {

class GoldenScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Saves the back buffer and compares it with the golden picture (or rewrites it); every text
  // drawn since the last comparison must be readable against what was behind it.
  void Compare(const std::string& golden);

  Fixture fixture;
  testkit::HeadlessRenderer renderer_;
  testkit::TextContrastLog contrast_;
};

}  // namespace fetest
