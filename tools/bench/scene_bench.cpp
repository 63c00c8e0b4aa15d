// Speed of the renderer's scene drawing on one core: a battlefield-like world of 200 objects
// and about 20,000 triangles (textured, lit, fogged, a quarter of them transparent sprites in
// the sort table) drawn by prs_DrawScene into a 1024 x 768 x 32 headless screen.
//   BM_SceneFrame      the whole frame: walk, transform, lighting, clipping, sorting, batch
//                      and the software rasteriser (the batch is flushed at the end)
//   BM_ScenePipeline   the same with polygon draw mode 1: everything up to the emit step,
//                      nothing reaches the batch; the difference is emitting and rasterising
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/display/display_testing.h"
#include "platform/window/window.h"
#include "renderer/core/render_state.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/tests/scene_builders.h"
#include "tools/bench/bench_main.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// One transparent sprite of the scene. The renderer reaches it through sprite.head, which links
// the sprites of one object into a list.
struct Particle {
  SpriteEntry sprite;
  float velocity[3];
};

// Owns the headless window, the archive and the scene for one benchmark run. Build must return
// true before Frame is called; the destructor also runs after a failed Build, hence its null
// checks on window and archive. Scene objects hold raw pointers into particles_, so that vector
// must not be resized once they are linked.
class World {
 public:
  bool Build() {
    zw::display::testing::Reset();
    win_UseHeadlessVideo();
    if (!win_Startup()) return false;
    window_ = win_CreateWindow("scene bench", 1024, 768);
    if (!window_ || !prs_InitHardware()) return false;
    ScreenMode mode{1024, 768, 32, 60};
    if (!prs_InitScreen(window_, 1, nullptr, &mode)) return false;
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs_SetScreenDimensions(0, 0, 1024, 768, 1.0f, 100.0f);
    prs_SetZoomFactor(512.0f, 512.0f);
    prs_SetFogColor(0xFF6080A0u);
    // Fog starts at distance 30 and is full at 90, inside the far limit of 100. Its colour equals
    // the clear colour in Frame, so distant objects fade into the background.
    prs_SetFogLinear(30.0f, 90.0f);
    prs_InitSorttable(15, 1 << 20);
    prs_SetSortScaleValue(25.0f);
    std::vector<uint32_t> pixels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) {
      // A checkerboard of 8 x 8 pixel squares: i / 512 is the row divided by 8, since 8 rows of 64
      // pixels make 512. Pixel 0 is the translucent grey, pixel 8 white.
      pixels[i] = (((i % 64) / 8 + (i / 512)) & 1) ? 0xFFFFFFFFu : 0xC0A0A0A0u;
    }
    // The closing numbers 500 and 501 are passed again to GroundObject and ParticleObject below,
    // tying each object to its texture.
    TextureMemoryImage ground{pixels.data(), nullptr, 64, 64, 256, 0, 500};
    TextureMemoryImage spark{
        pixels.data(), nullptr, 64, 64, 256, PRS_TF_ALPHA | PRS_TF_BLEND(3), 501};
    if (!prs_LoadTextureFromMem(&ground) || !prs_LoadTextureFromMem(&spark)) return false;

    archive_ = arc_CreateContainerEx("Bench", 0);
    // Both files must exist before the folder is appended, and the archive must be set before
    // prs_LoadObject looks the names up.
    Write("tile.6qm", prs_test::GroundObject(7, 0.4f, 0xFF60A040u, 0xFF80B060u, true, 500));
    Write("sparks.6qm", prs_test::ParticleObject(501));
    arc_AppendArchive(archive_, folder_.Path().string().c_str());
    prs_SetArchive(archive_);

    world_ = prs_CreateWorld();
    world_->rotations[0].angle = -0.45f;
    world_->translation[1] = 7.0f;
    prs_SetLightColorAmbient(0xFF404040u);
    prs_AddDirectionalLight(0.6f, -1.0f, 0.8f, 0xFFFFF0D0u, 0);
    prs_AddDirectionalLight(-0.6f, -1.2f, -0.2f, 0xFF3040A0u, 0);
    int triangles = 0;
    // Ten columns 3 units apart and fifteen rows 2 units apart, from depth 8 to 36. Each tile
    // counts 98 triangles, two for each cell of a 7 x 7 grid, 14700 in all.
    for (int i = 0; i < 150; ++i) {
      ObjectHandle o = prs_LoadObject("tile.6qm", i, 1000.0);
      if (!o) return false;
      prs_AddChildObject(o, world_, -15.0f + 3.0f * (i % 10), -1.0f, 8.0f + 2.0f * (i / 10), 0,
                         3.0f);
      o->rotations[1].angle = 0.1f * i;
      triangles += 98;
    }
    // Sized once before any links are made, because growing it later would move the sprites and
    // leave the node pointers dangling.
    particles_.resize(50 * 50);
    for (int k = 0; k < 50; ++k) {
      ObjectHandle o = prs_LoadObject("sparks.6qm", k, 10000.0);
      if (!o) return false;
      prs_AddChildObject(o, world_, 0, 0, 0, 0, 1.0e6f);
      for (int j = 0; j < 50; ++j) {
        Particle& p = particles_[k * 50 + j];
        p = Particle{};
        p.sprite.head.kind = PRS_NODE_SPRITE;
        // Each run of 50 sprites forms its own list, ended by a null link: entry 49 does not lead
        // on to entry 50, which starts the next object's list.
        p.sprite.head.next = j + 1 < 50 ? &particles_[k * 50 + j + 1].sprite.head : nullptr;
        p.sprite.centre[0] = -12.0f + 0.5f * k + std::sin(j * 0.7f);
        p.sprite.centre[1] = 0.1f * j;
        p.sprite.centre[2] = 10.0f + 0.4f * k + std::cos(j * 1.1f);
        p.sprite.halfWidth = p.sprite.halfHeight = 0.3f;
        p.sprite.color = 0x80FFC080u;
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::memcpy(p.sprite.uv, uv, sizeof uv);
      }
      // The loaded object's node list is replaced by this group's sprites. They add 50 * 2 = 100
      // triangles per object, 5000 in all, which brings the scene to 19700.
      o->nodes = &particles_[k * 50].sprite.head;
      o->chain.maxDistanceSquared = 1.0e8f;
      triangles += 100;
    }
    triangles_ = triangles;
    return true;
  }

  // The flush belongs to the frame: without it, batched triangles could be left for a later frame
  // and their cost would fall outside this one.
  void Frame() {
    prs_ClearBuffer(3, 0xFF6080A0u, 0);
    prs_DrawScene(nullptr);
    prs::Batch_Flush();
  }

  int Triangles() const { return triangles_; }

  // The renderer is shut down first, while its window and archive still exist. The particles and
  // the scratch folder are members, so they go only after this body has finished.
  ~World() {
    prs_ShotDown();
    prs_SetArchive(nullptr);
    if (archive_) arc_ReleaseContainer(archive_);
    if (window_) win_DestroyWindow(window_);
  }

 private:
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(folder_.File(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  testkit::ScratchFolder folder_;
  ArcContainer* archive_ = nullptr;
  WinHandle window_ = nullptr;
  WorldHandle world_ = nullptr;
  std::vector<Particle> particles_;
  int triangles_ = 0;
};

// Builds a fresh world on each call. Only the loop over state is timed, so setup, the warming
// frame and teardown stay out of the result.
void Run(benchmark::State& state, int drawMode) {
  World world;
  if (!world.Build()) {
    state.SkipWithError("the headless screen or the scene could not be set up");
    return;
  }
  prs_SetPolygonDrawMode(drawMode);
  world.Frame();  // warm the texture cache
  for (auto _ : state) world.Frame();
  // The draw mode is set through a global call, so it is put back to 0 before the next benchmark
  // runs.
  prs_SetPolygonDrawMode(0);
  state.counters["triangles"] = world.Triangles();
}

void BM_SceneFrame(benchmark::State& state) { Run(state, 0); }
void BM_ScenePipeline(benchmark::State& state) { Run(state, 1); }

// Wall-clock time is used so that work done on threads other than the benchmark's own is counted
// too.
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScenePipeline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

ZW_BENCH_MAIN(
    "scene_bench",
    "Speed of the renderer's scene drawing on one core: a battlefield-like world of 200\n"
    "objects drawn into a 1024 x 768 x 32 headless screen, the whole frame and the pipeline\n"
    "without the rasteriser.")
