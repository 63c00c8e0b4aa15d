// The golden pictures of the sample landscape: a fixture with the real renderer library on a
// 640 x 480 headless screen over the sample data, the shared assets and map 0's level; and the
// view of a camera in the main world looking north and down, the back buffer cleared, the sky
// and the landscape drawn through it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tools/testkit/headless_renderer.h"

namespace worldtest {

class LandscapeGoldenTest : public ::testing::Test {
 protected:
  // The screen titled so, the data folder as the working folder and the shared assets loaded;
  // the caller returns when the test is skipped or has failed.
  void OpenWithSharedAssets(const char* title);
  // Map 0's level.
  void LoadFirstLevel();
  // After the level's assets: the shared assets freed, the working folder, the archive and the
  // renderer given back.
  void Close();

  testkit::HeadlessRenderer renderer_;
  std::filesystem::path previous_;
};

// Draws the sky and the landscape as seen from `eye` looking north and `pitch` radians down
// (y grows downward). With `mainTakesView` the main world keeps the same view, as a fixed
// matrix, for the scene passes drawn after. A fatal failure when no camera can be added.
void DrawLandscapeView(float pitch, const float eye[3], bool mainTakesView);

}  // namespace worldtest
