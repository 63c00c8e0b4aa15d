// Whole scenes drawn by prs_DrawScene into the back buffer of a headless screen, compared
// with golden pictures. After an intended change, rewrite and review them:
//   ZW_UPDATE_GOLDEN=1 build/<yours>/bin/scene_tests --gtest_filter='SceneGolden*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "renderer/scene/tests/scene_builders.h"
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {
namespace {

// Laid out as the game's particle record: it begins with the sprite entry.
struct TestBillboard {
  // The chain built below links entries by the address of sprite.head, so velocity and life are
  // bytes that a reader of the chain must step past; the test leaves them zero.
  SpriteEntry sprite;
  float velocity[3];
  int life;
};

int FloatBits(float f) {
  int v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Replaces the 0x78000000 given to the shadow when it is set up, so the picture also depends on
// the callback having run.
void FadeShadow(SceneObject* o) { o->shadowColor = 0x60000000u; }

class SceneGoldenTest : public SceneTest {
 protected:
  // Calls pixel for every position, row by row, and hands over a pointer into pixels_ with a row
  // pitch of w * 4 bytes. The next call refills the same vector, so the pointer stands for this
  // image just until then.
  TextureHandle Texture(int id, int w, int h, uint32_t flags, uint32_t (*pixel)(int, int)) {
    pixels_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels_[static_cast<size_t>(y) * w + x] = pixel(x, y);
    }
    TextureMemoryImage image{pixels_.data(), nullptr, w, h, w * 4, flags, id};
    return prs_LoadTextureFromMem(&image);
  }
  std::vector<uint32_t> pixels_;
};

// Squares of 8 by 8 pixels: (8, 0) gives 1 + 0, odd, so white; (8, 8) gives 2, even, so grey.
uint32_t Checker(int x, int y) { return ((x / 8 + y / 8) & 1) ? 0xFFFFFFFFu : 0xFFB0B0B0u; }

// Alpha falls linearly with the distance from the middle of a 32 by 32 picture. Pixel (15, 15) has
// d of about 0.044 and alpha 243; corner (0, 0) has d of about 1.37 and takes the 0 branch, which
// keeps a negative value out of the shift.
uint32_t Soft(int x, int y) {
  const float dx = x - 15.5f, dy = y - 15.5f;
  const float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
  const int a = d >= 1.0f ? 0 : static_cast<int>(255 * (1.0f - d));
  return static_cast<uint32_t>(a) << 24 | 0xFFE0A0u;
}

TEST_F(SceneGoldenTest, GeneratedWorld) {
  ASSERT_NE(Open(640, 480, 32, 1), nullptr);
  prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 80.0f);
  prs_SetZoomFactor(320.0f, 320.0f);
  prs_SetFogColor(0xFF6080A0u);
  prs_SetFogLinear(25.0f, 70.0f);
  ASSERT_EQ(prs_InitSorttable(12, 1 << 18), 1);
  prs_SetSortScaleValue(25.0f);
  ASSERT_NE(Texture(300, 32, 32, PRS_TF_ALPHA | PRS_TF_BLEND(1), Soft), nullptr);
  ASSERT_NE(Texture(301, 32, 32, 0, Checker), nullptr);
  // The clear colour equals the fog colour, so geometry that the fog covers fully merges with the
  // empty background.
  prs_ClearBuffer(3, 0xFF6080A0u, 0);

  WorldHandle world = prs_CreateWorld();
  world->rotations[0].angle = -0.35f;  // looking down onto the field
  world->translation[1] = 6.0f;
  world->translation[2] = -4.0f;
  // Must follow prs_CreateWorld, which puts the ambient light back to white.
  prs_SetLightColorAmbient(0xFF404040u);
  prs_AddDirectionalLight(0.6f, -1.0f, 0.8f, 0xFFFFF0D0u, FloatBits(6.0f));
  prs_AddDirectionalLight(-0.6f, -1.2f, -0.2f, 0xFF3040A0u, FloatBits(6.0f));
  prs_AddPointLight(4.0f, 12.0f, 14.0f, 0xFFFF4020u, FloatBits(6.0f), 255);

  ObjectHandle ground =
      LoadBytes("ground.6qm", GroundObject(8, 5.0f, 0xFF60A040u, 0xFF80B060u, true, 301), 1000.0);
  ASSERT_NE(ground, nullptr);
  prs_AddChildObject(ground, world, 0, -1.0f, 20.0f, 0, 40.0f);

  // A tower with a far variant: the near copy shows its own level, the far one the variant.
  const std::vector<uint32_t> stone = {0xFFC0B090u, 0xFFC0B090u, 0xFFE0D0B0u,
                                       0xFF807060u, 0xFFB0A080u, 0xFFB0A080u};
  const std::vector<uint32_t> plain = {0xFF808080u, 0xFF808080u, 0xFF808080u,
                                       0xFF808080u, 0xFF808080u, 0xFF808080u};
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    ObjectHandle tower =
        LoadBytes("tower" + n + ".6qm", BoxObject({1.0f, 2.5f, 1.0f}, stone), 40.0);
    ZObjectHandle far =
        LoadZBytes("towerfar" + n + ".6qm", BoxObject({1.0f, 2.5f, 1.0f}, plain), 200.0);
    ASSERT_TRUE(tower && far);
    // Accepted because 200 is not below the tower's own 40; a shorter distance would be refused.
    ASSERT_EQ(prs_AddZObjectToObject(far, tower), 1);
    prs_AddChildObject(tower, ground, i == 0 ? -6.0f : 8.0f, 2.5f, i == 0 ? -8.0f : 12.0f, 0, 4.0f);
    tower->rotations[1].angle = 0.5f + i;
    // Its shadow: a clone flattened onto the ground, faded by its pre-draw callback.
    ObjectHandle shadow = prs_CloneObject(tower);
    ASSERT_NE(shadow, nullptr);
    shadow->flags |= 0x30080;
    shadow->shadowColor = 0x78000000u;
    // The shadow keeps this pointer until the scene is drawn after the loop, hence static storage.
    // The -0.98 is 0.02 above the -1 at which the ground is placed.
    static float plane[6] = {0, 1, 0, 0, -0.98f, 0};
    shadow->shadowPlane = plane;
    shadow->preDraw = FadeShadow;
    // The tower hangs below the ground but its shadow hangs below the world, so the ground's
    // offset is added by hand: y is -1 + 2.5 = 1.5, and z for the first tower is 20 - 8 = 12.
    prs_AddChildObject(shadow, world, tower->translation[0], 1.5f, 20.0f + tower->translation[2], 0,
                       10.0f);
    shadow->rotations[1].angle = tower->rotations[1].angle;
  }

  // A BSP pair of panels and a deferred box drawn after everything else.
  datakit::SceneRecord bspRecord;
  bspRecord.type = 0x66;
  bspRecord.flags = 0x20000;
  bspRecord.positions = bspRecord.nodes = true;
  bspRecord.positionCount = 8;
  bspRecord.ownRadius = bspRecord.groupRadius = 4.0f;
  datakit::SceneObjectWriter bw;
  bw.Header(bspRecord);
  // Points 0 to 3 form the panel at z = -1 and points 4 to 7 the one at z = 1; the polygons below
  // use these numbers, and positionCount must match the eight points.
  bw.Positions(datakit::GroupArray({{-2, 0, -1},
                                    {2, 0, -1},
                                    {-2, 3, -1},
                                    {2, 3, -1},
                                    {-1, 0, 1},
                                    {3, 0, 1},
                                    {-1, 2, 1},
                                    {3, 2, 1}}));
  // The root splits at z = 0 with one panel on either side. A plane holds the points where normal
  // * p + distance is 0: the back panel has -1 + 1, the front one 1 - 1.
  datakit::BspSpec root;
  root.normal = {0, 0, 1};
  root.back = std::make_unique<datakit::BspSpec>();
  root.back->distance = 1;
  root.back->normal = {0, 0, 1};
  root.back->polygons = {datakit::IndexedPolygonNode(4, 0, 0, true, {0, 1, 2, 3}, {1, 1, 2, 2})};
  root.front = std::make_unique<datakit::BspSpec>();
  root.front->distance = -1;
  root.front->normal = {0, 0, 1};
  root.front->polygons = {datakit::IndexedPolygonNode(4, 0, 0, true, {4, 5, 6, 7}, {3, 3, 4, 4})};
  bw.BspTree(root).ColorTable({0, 0xFF2040C0u, 0xFF4080FFu, 0xFFC04020u, 0xFFFF8040u});
  ObjectHandle bsp = LoadBytes("panels.6qm", bw.Finish());
  ASSERT_NE(bsp, nullptr);
  prs_AddChildObject(bsp, ground, 1.0f, 0.0f, 2.0f, 0, 4.0f);

  ObjectHandle late = LoadBytes("late.6qm", BoxObject({0.8f, 0.8f, 0.8f},
                                                      {0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF80FFu,
                                                       0xFF800080u, 0xFFC000C0u, 0xFFC000C0u},
                                                      PRS_OBJ_DRAW_LATE | 0x20000));
  ASSERT_NE(late, nullptr);
  prs_AddChildObject(late, ground, -2.0f, 0.8f, -4.0f, 0, 2.0f);
  late->rotations[0].angle = 0.6f;
  late->rotations[1].angle = 0.8f;

  // Sorted sprites in the game's record layout.
  ObjectHandle particles = LoadBytes("particles.6qm", ParticleObject(300), 10000.0);
  ASSERT_NE(particles, nullptr);
  prs_AddChildObject(particles, world, 0, 0, 0, 0, 1.0e6f);
  static TestBillboard billboards[24];
  for (int i = 0; i < 24; ++i) {
    TestBillboard& b = billboards[i];
    // The array is static, so a repeated run would otherwise start from the previous values.
    b = TestBillboard{};
    b.sprite.head.kind = PRS_NODE_SPRITE;
    b.sprite.head.next = i + 1 < 24 ? &billboards[i + 1].sprite.head : nullptr;
    b.sprite.centre[0] = -3.0f + 0.5f * std::sin(i * 0.9f) + i * 0.25f;
    b.sprite.centre[1] = 1.0f + i * 0.3f;
    b.sprite.centre[2] = 14.0f + 0.8f * std::cos(i * 1.3f);
    b.sprite.halfWidth = b.sprite.halfHeight = 0.6f + 0.02f * i;
    // Takes 5 from the green byte per step without borrowing from red: the last entry, i = 23,
    // loses 0x7300 and becomes 0xC0FF8CFF.
    b.sprite.color = 0xC0FFFFFFu - static_cast<uint32_t>(i * 0x000500);
    b.sprite.textureIndex = 0;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::memcpy(b.sprite.uv, uv, sizeof uv);
  }
  particles->nodes = &billboards[0].sprite.head;
  // The square of the 10000 the object was loaded with, since the chain stores squared distances.
  particles->chain.maxDistanceSquared = 1.0e8f;

  EXPECT_EQ(prs_DrawScene(nullptr), 1);
  const std::string diff = CompareGolden("scene_world.tga", 640, 480, ReadBackBuffer(640, 480));
  EXPECT_TRUE(diff.empty()) << diff;
  // The entries belong to this test and not to the loaded object, so they are unhooked before the
  // object is torn down.
  particles->nodes = nullptr;
}

}  // namespace
}  // namespace prs_test
