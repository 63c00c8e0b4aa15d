/*
 * Sets up, draws and takes down the landscape scene that golden tests compare. Opening the screen
 * and shared assets comes first, the level's assets next; the view then builds a temporary camera
 * in the main world, draws sky and terrain through it and frees it. Closing undoes the opening in
 * reverse order, through the shared globals.
 */
#include "game/world/tests/landscape_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/sim/level_record.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"

using namespace world;

namespace worldtest {

namespace fs = std::filesystem;

void LandscapeGoldenTest::OpenWithSharedAssets(const char* title) {
  win_RecordMessageBoxes(true);
  renderer_.Start();
  // A skip or fatal failure inside Start returns only from Start, so it has to be tested for here.
  if (IsSkipped() || HasFatalFailure()) return;
  g_Game.archive = renderer_.Container();
  ASSERT_NO_FATAL_FAILURE(renderer_.OpenScreen(title, 640, 480));
  previous_ = fs::current_path();
  fs::current_path(ZW_DATA_DIR);
  ASSERT_EQ(SharedAssets_Load(), 1);
}

void LandscapeGoldenTest::LoadFirstLevel() {
  Level_Current() = LevelRecord{};
  Level_Current().map = 0;
  ASSERT_EQ(LevelAssets_Load(0), 1);
}

void LandscapeGoldenTest::Close() {
  SharedAssets_Free();
  // Empty when opening stopped before the folder was changed; there is nothing to go back to then.
  if (!previous_.empty()) fs::current_path(previous_);
  g_Game.archive = nullptr;
  renderer_.Stop();
  win_RecordMessageBoxes(false);
}

void DrawLandscapeView(float pitch, const float eye[3], bool mainTakesView) {
  WorldHandle main = g_SceneRoots.mainWorld;
  prs_SetActiveWorld(main);
  ObjectHandle camera = prs_AddNullObject(main, 0, 0, 0, 0, 10.0f);
  ASSERT_NE(camera, nullptr);
  // Rows right, down and forward; the eye moved to the origin.
  const float rows[3][3] = {
      {1, 0, 0}, {0, std::cos(pitch), -std::sin(pitch)}, {0, std::sin(pitch), std::cos(pitch)}};
  if (mainTakesView) main->flags |= PRS_OBJ_FIXED_MATRIX;
  // The camera's position is minus each row times the eye, the main world's translation the same
  // product with a plus: at eye x = -60 they get 60 and -60.
  for (int i = 0; i < 3; ++i) {
    camera->worldPosition[i] = 0.0f;
    if (mainTakesView) main->translation[i] = 0.0f;
    for (int j = 0; j < 3; ++j) {
      camera->worldMatrix[i][j] = rows[i][j];
      camera->worldPosition[i] -= rows[i][j] * eye[j];
      if (mainTakesView) {
        main->localMatrix[i][j] = rows[i][j];
        main->translation[i] += rows[i][j] * eye[j];
      }
    }
    camera->translation[i] = camera->pivot[i] = 0.0f;
    if (mainTakesView) main->pivot[i] = 0.0f;
  }
  prs_SetYAxis(1);
  prs_SetZoomFactor(640.0f, 640.0f);
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 10000.0f);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER);
  prs_ClearBuffer(3, 0xFF000000u, 0x3F800000u);
  Sky_DrawGradient(camera);
  Terrain_Draw(camera);
  // Taken out of the main world before it is freed, so the world keeps no dead child.
  prs_RemoveChildObject(camera);
  prs_FreeObject(camera);
}

}  // namespace worldtest
