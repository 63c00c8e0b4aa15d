// The particle animations of the bursts: eleven animations of expanding, rising and fading
// sprite rings, each a folder of frame files, generated from a few numbers per animation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datakit/pda_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {
namespace {

constexpr int kAnimations = 11;

struct AnimationShape {
  int frames;
  int particles;
  float spread;  // outward speed per frame
  float rise;    // upward speed per frame
  float size;    // half size at the start
  float growth;  // half size added per frame
};

// Explosions (0, 1, 3), dust (2, 4, 9), flame flashes (5), splashes (6, 7, 8), debris (10).
const AnimationShape kShapes[kAnimations] = {
    {14, 16, 0.9f, 0.5f, 1.5f, 0.20f}, {12, 10, 1.4f, 1.2f, 0.6f, 0.05f},
    {16, 12, 0.5f, 0.3f, 1.8f, 0.25f}, {10, 20, 1.8f, 0.2f, 1.0f, 0.15f},
    {12, 12, 0.6f, 0.6f, 1.2f, 0.20f}, {8, 8, 0.3f, 0.8f, 2.0f, 0.30f},
    {12, 12, 0.4f, 1.6f, 0.8f, 0.05f}, {10, 8, 1.0f, 0.1f, 1.5f, 0.30f},
    {14, 16, 0.7f, 1.0f, 0.5f, 0.08f}, {16, 10, 0.4f, 0.2f, 2.0f, 0.20f},
    {12, 12, 1.2f, 0.9f, 0.4f, 0.02f}};

std::vector<datakit::PdaParticle> Frame(int a, int f) {
  const AnimationShape& s = kShapes[a];
  std::vector<datakit::PdaParticle> out;
  const float t = static_cast<float>(f);
  for (int j = 0; j < s.particles; ++j) {
    const float angle = static_cast<float>(j) * 6.2831853f / static_cast<float>(s.particles) +
                        static_cast<float>(a) * 0.37f;
    const float r = s.spread * (t + 1.0f) * (0.7f + 0.1f * static_cast<float>(j % 4));
    datakit::PdaParticle p{};
    p.x = r * std::cos(angle);
    p.z = r * std::sin(angle);
    // Rising with a little fall-back towards the end, as thrown dust does.
    p.height = s.rise * t * (1.0f + 0.25f * static_cast<float>(j % 3)) - 0.02f * t * t;
    p.halfWidth = p.halfHeight = s.size + s.growth * t;
    p.opacity = 1.0f - t / static_cast<float>(s.frames);
    // The explosions (drawn from texture base 24) give every other sprite a frame of the
    // fireball (offsets 9-19, the glowing pictures after the puff at base 24), older frames as
    // the burst ages; the flame flashes (base 33) run through the same frames; every other
    // sprite keeps the picture its base names.
    const int age = std::min(10, f * 11 / s.frames);
    if ((a == 0 || a == 3) && j % 2 == 0) {
      p.textureOffset = 9 + age;
    } else if (a == 5) {
      p.textureOffset = age;
    } else {
      p.textureOffset = 0;
    }
    out.push_back(p);
  }
  return out;
}

}  // namespace

void AddParticleAnimations(SampleSet& set) {
  for (int a = 0; a < kAnimations; ++a) {
    for (int f = 0; f < kShapes[a].frames; ++f) {
      char name[40];
      std::snprintf(name, sizeof name, "Particles/%.4d/%.4d.pda", a + 1, f + 1);
      set.archive[name] = datakit::WritePda(Frame(a, f));
    }
  }
}

}  // namespace sampledata
