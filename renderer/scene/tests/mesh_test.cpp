/*
 * Draws small meshes built in memory through the public calls and inspects the batch they leave:
 * vertices, indices and the command stream. The cases cover the box test that chooses between
 * hidden, direct and clipped drawing, culling, unknown chunks and texture lists. The last tests
 * call the vertex stages directly for texture coordinates, light colours and the normal table. The
 * fixture opens a device and places the object 5 units ahead, so a test that moves it or switches
 * culling sets its own state first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/scene/talvar_mesh.h"
#include "renderer/scene/tests/scene_fixture.h"
#include "renderer/scene/vertex_stages.h"

namespace prs_test {
namespace {

using datakit::Bytes;
using datakit::MeshWriter;

class MeshTest : public SceneTest {
 protected:
  // The object sits at depth 5, between near at 1 and far at 100. The closing flush lets the tests
  // count vertices from an empty batch.
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_NE(Open(640, 480, 32, 1), nullptr);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
    prs_3dTrans_LoadIdentityMatrix();
    prs_3dTrans_SetPivotPoint(0, 0, 0);
    prs_3dTrans_SetTranslation(0, 0, 5);
    prs::Batch_Flush();
  }
  // Goes through the public loader, so the bytes are validated too and a broken mesh comes back as
  // null.
  TalvarMesh Load(const std::string& name, const Bytes& bytes) {
    AddFile(name, bytes);
    return prs_LoadTalvarMesh(name.c_str());
  }
};

// One triangle with a three-colour palette. The optional extra chunk has 5 payload bytes, which
// take 8 in the chain, so it tries the padding as well.
Bytes Triangle(uint32_t extraType = 0, bool box = true, bool front = true) {
  MeshWriter m;
  m.Palette({0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u});
  if (extraType) m.Chunk(extraType, {1, 2, 3, 4, 5});
  if (box) m.Box({-1, -1, 0}, {2, 2, 0.01f});
  // Corner order 0, 1, 2 faces the camera; 0, 2, 1 faces away.
  m.PositionsFloat({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}}).PaletteColors({0, 1, 200});
  m.Indices(front ? std::vector<uint8_t>{0, 1, 2} : std::vector<uint8_t>{0, 2, 1});
  // The pair {0, 1} is texture slot 0 with one triangle. The draw comes last because it uses what
  // was selected before it.
  m.Primitives({{0, 1}}).TextureList({11, 12, 13}).Draw();
  return m.Finish();
}

TEST_F(MeshTest, DirectPathFillsTheBatchWithPaletteColours) {
  TalvarMesh mesh = Load("tri.7qm", Triangle());
  ASSERT_NE(mesh, nullptr);
  prs::Batch_Flush();
  const int before = prs::Batch_View().vertexCount;
  prs_DrawTalvarMesh(mesh, nullptr);
  const prs::BatchView v = prs::Batch_View();
  ASSERT_EQ(v.vertexCount, before + 3);
  EXPECT_EQ(v.indexCount, 3);
  // Entries 3..255 of a three-colour palette repeat the third colour.
  EXPECT_EQ(v.vertices[before + 2].diffuse, 0xFFFF0000u);
  EXPECT_EQ(v.vertices[before + 1].diffuse, 0xFF00FF00u);
  // The corner at x = -1 and depth 5 projects to 320 - 51.2 = 268.8.
  EXPECT_FLOAT_EQ(v.vertices[before].x, 320.0f - 256.0f / 5.0f);
  // The stream ends with the texture of slot 0 and one indexed-triangles command.
  ASSERT_GE(v.streamLength, 5);
  EXPECT_EQ(v.stream[v.streamLength - 2], prs::kOpTriangles);
  EXPECT_EQ(v.stream[v.streamLength - 1], 1);
  EXPECT_EQ(v.stream[v.streamLength - 3], 11);
  prs_FreeTalvarMesh(mesh);
}

TEST_F(MeshTest, BoxDecidesHiddenDirectAndClippedPaths) {
  struct Case {
    const char* what;
    float z;
    bool box;
    int vertices;  // added to the batch
  } cases[] = {
      {"no box before the draw", 5.0f, false, 0},
      {"in front of the camera", 5.0f, true, 3},
      {"wholly behind the near plane", 0.5f, true, 0},
      {"beyond the far plane", 200.0f, true, 0},
  };
  for (const Case& c : cases) {
    TalvarMesh mesh = Load(std::string(c.what) + ".7qm", Triangle(0, c.box));
    ASSERT_NE(mesh, nullptr) << c.what;
    // At 0.5 the flat box spans depths 0.5 to 0.51, all nearer than near, so its corners share
    // that flag; at 200 they share the far flag.
    prs_3dTrans_SetTranslation(0, 0, c.z);
    prs::Batch_Flush();
    prs_DrawTalvarMesh(mesh, nullptr);
    EXPECT_EQ(prs::Batch_View().vertexCount, c.vertices) << c.what;
    prs_FreeTalvarMesh(mesh);
  }
  // Straddling the near plane with a corner on the screen: clipped, drawn as a polygon.
  MeshWriter m;
  // Depths run from 0.5 to 6.5 once moved by 3.5. The four near corners are flagged, while the far
  // ones land on the screen and share no side, so the box is clipped rather than hidden.
  m.Box({-1, -1, -3}, {2, 2, 6});
  // This mesh has no texture list, so its slot 0 passes validation unchecked and is drawn without
  // a texture.
  m.PositionsFloat({{-0.2f, -0.2f, -3}, {1, -1, 3}, {-1, 1, 3}}).SingleColor(0xFFFFFFFFu);
  m.Indices({0, 1, 2}).Primitives({{0, 1}}).Draw();
  TalvarMesh straddle = Load("straddle.7qm", m.Finish());
  ASSERT_NE(straddle, nullptr);
  prs_3dTrans_SetTranslation(0, 0, 3.5f);
  prs::Batch_Flush();
  prs_DrawTalvarMesh(straddle, nullptr);
  EXPECT_EQ(prs::Batch_View().vertexCount, 4);  // one corner nearer than near: a quadrilateral
  prs_FreeTalvarMesh(straddle);
}

TEST_F(MeshTest, CullingDropsTheBackButKeepsTheVertices) {
  TalvarMesh mesh = Load("back.7qm", Triangle(0, true, false));
  ASSERT_NE(mesh, nullptr);
  prs_EnableBackfaceCulling(1);
  prs::Batch_Flush();
  const int stream = prs::Batch_View().streamLength;
  prs_DrawTalvarMesh(mesh, nullptr);
  const prs::BatchView v = prs::Batch_View();
  // The direct path adds all vertices whatever the culling dropped; only the indices are missing.
  EXPECT_EQ(v.vertexCount, 3);
  EXPECT_EQ(v.indexCount, 0);
  // Only the texture command went out, no triangles.
  EXPECT_EQ(v.streamLength, stream + 3);
  prs_EnableBackfaceCulling(0);
  // Draws into the same batch without a flush, so the three indices counted next come from this
  // second draw alone.
  prs_DrawTalvarMesh(mesh, nullptr);
  EXPECT_EQ(prs::Batch_View().indexCount, 3);
  prs_FreeTalvarMesh(mesh);
}

TEST_F(MeshTest, UnknownChunksSkipAndTextureListsCopy) {
  // Type 30 selects nothing, and the walk steps over it by its length.
  TalvarMesh mesh = Load("skip.7qm", Triangle(30));
  ASSERT_NE(mesh, nullptr);
  prs::Batch_Flush();
  prs_DrawTalvarMesh(mesh, nullptr);
  EXPECT_EQ(prs::Batch_View().vertexCount, 3);
  uint32_t ids[3] = {0, 0, 0};
  // The size is in bytes: 4 gives a single id and leaves ids[1] at 0, while 100 is cut to the
  // list's 12 bytes.
  EXPECT_EQ(prs_GetLocalTextureList(mesh, ids, 4), 4);
  EXPECT_EQ(ids[0], 11u);
  EXPECT_EQ(ids[1], 0u);
  EXPECT_EQ(prs_GetLocalTextureList(mesh, ids, 100), 12);
  EXPECT_EQ(ids[2], 13u);
  // A caller's list replaces the mesh's own.
  const uint32_t mine[3] = {70, 71, 72};
  prs::Batch_Flush();
  prs_DrawTalvarMesh(mesh, mine);
  const prs::BatchView v = prs::Batch_View();
  EXPECT_EQ(v.stream[v.streamLength - 3], 70);
  EXPECT_EQ(prs_DrawMesh(nullptr), -3);
  int notAMesh = 0;
  EXPECT_EQ(prs_DrawTalvarMesh(&notAMesh, nullptr), -1);  // not loaded here: not walked
  prs_FreeTalvarMesh(mesh);
}

TEST_F(MeshTest, TextureCoordinateKinds) {
  // Each row decodes one vertex. Kind 2 takes the 16-bit value 0xFFFF to 8, kind 3 divides a byte
  // by 255, so 51 gives 0.2, and kind 6 looks its byte up as a normal.
  struct Case {
    int kind;
    Bytes stream;
    float u, v;
  } cases[] = {
      {2, {0x00, 0x00, 0xFF, 0xFF}, 0.0f, 8.0f},
      {3, {255, 51}, 1.0f, 0.2f},
      {5, {0x80, 0x00, 0x00}, 0.0f, 0.5f},
      {6, {11}, 0.5f, 0.5f + 63.0f / 127.0f},
  };
  prs_3dTrans_LoadIdentityMatrix();
  for (const Case& c : cases) {
    prs::BatchVertex out{};
    prs::Stage_Texture(c.kind, &out, c.stream.data(), 1);
    EXPECT_FLOAT_EQ(out.u, c.u) << c.kind;
    EXPECT_FLOAT_EQ(out.v, c.v) << c.kind;
  }
}

TEST_F(MeshTest, LitColourByteOrderAndLightSlots) {
  prs_3dTrans_LoadIdentityMatrix();
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  prs_3dTrans_SetLightMatrix(identity);
  // With no ambient light, a normal turned away from the light must come out as 0.
  prs_SetLightColorAmbient(0);
  // The light shines along -z, so the normal (0, 0, 1) faces it.
  LightHandle light = prs_AddDirectionalLight(0, 0, -1, 0xFFFFFFFFu, 0);
  prs::Mesh_PrepareLights();
  EXPECT_EQ(prs::Stage_Lights().count, 1);
  const float toLight[3] = {0, 0, 1};
  const float away[3] = {0, 0, -1};
  // The stored bytes 0x80, 0x40, 0x20, 0x10 in memory order come out as A, R, G, B.
  EXPECT_EQ(prs::Stage_LightColor(0x10204080u, toLight), 0x80402010u);
  EXPECT_EQ(prs::Stage_LightColor(0x10204080u, away), 0u);
  prs_RemoveLight(light);
  prs_SetLightColorAmbient(0xFFFFFFFFu);
  prs::Mesh_PrepareLights();
  EXPECT_EQ(prs::Stage_Lights().count, 0);
  // Full ambient with no light at all gives the same colour as the facing light did.
  EXPECT_EQ(prs::Stage_LightColor(0x10204080u, toLight), 0x80402010u);
  struct Case {
    // The slot count is the number of lights raised to 1, 2, 4 or 8: three lights take 4 slots,
    // and nine are held to 8.
    int lights, slots;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {9, 8}};
  std::vector<LightHandle> made;
  for (const Case& c : cases) {
    // Lights pile up from case to case; each row adds only the ones still lacking.
    while (static_cast<int>(made.size()) < c.lights) {
      made.push_back(prs_AddDirectionalLight(1, 0, 0, 0xFF808080u, 0));
    }
    prs::Mesh_PrepareLights();
    EXPECT_EQ(prs::Stage_Lights().count, c.slots) << c.lights;
  }
  // A light switched off does not count.
  made.back()->flags |= PRS_LIGHT_FLAG_OFF;
  // Removes all but the last light, which is switched off, so a count of 0 shows that the flag
  // alone excludes it.
  for (size_t i = 0; i + 1 < made.size(); ++i) prs_RemoveLight(made[i]);
  prs::Mesh_PrepareLights();
  EXPECT_EQ(prs::Stage_Lights().count, 0);
}

TEST_F(MeshTest, NormalTableEntriesAndByteScales) {
  const int8_t(*t)[3] = prs::NormalTable();
  EXPECT_EQ(t[0][1], -126);
  EXPECT_EQ(t[251][0], 86);
  EXPECT_EQ(t[251][2], -29);
  EXPECT_EQ(t[131][0], 79);
  // Both ends of the signed byte range must land exactly on -1 and 1. Dividing by 127 would give
  // about -1.008 for -128.
  EXPECT_FLOAT_EQ(prs::SignedUnit(-128), -1.0f);
  EXPECT_FLOAT_EQ(prs::SignedUnit(127), 1.0f);
  EXPECT_FLOAT_EQ(prs::SignedHalf(-128), -0.5f);
  EXPECT_FLOAT_EQ(prs::SignedHalf(127), 0.5f);
}

}  // namespace
}  // namespace prs_test
