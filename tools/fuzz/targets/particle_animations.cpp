// The particle animation files: the input is split into up to three frame files of one
// animation ("Particles/0001/000N.pda"), which the start-up load counts, reads and parses into
// the one block; every frame's records and every animation's frames must lie inside it.
#include <algorithm>
#include <string>
#include <vector>

#include "game/core/game_state.h"
#include "game/world/particle_animations.h"
#include "tools/fuzz/fuzz_target.h"
#include "tools/fuzz/targets/folder_archive.h"

using namespace world;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t frames = 1 + data[0] % 3;
  const size_t body = size - 1;
  std::vector<zwfuzz::FolderArchive::File> files;
  for (size_t f = 0; f < frames; ++f) {
    const size_t from = 1 + body * f / frames;
    const size_t to = 1 + body * (f + 1) / frames;
    files.push_back({ParticleFrame_Name(1, static_cast<int>(f) + 1), {data + from, to - from}});
  }
  zwfuzz::FolderArchive archive(files);
  g_Game.archive = archive.get();
  ParticleAnimations_Load();
  g_Game.archive = nullptr;
  const ParticleAnimationBlock& b = g_ParticleAnimations;
  for (const ParticleAnimation& a : b.animations) {
    if (a.firstFrame + a.frameCount > b.frames.size()) __builtin_trap();
  }
  for (const ParticleFrame& f : b.frames) {
    if (f.first + f.count > b.particles.size()) __builtin_trap();
  }
  ParticleAnimations_Free();
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  for (const int animation : {1, 2, 5}) {
    zwfuzz::Bytes joined = {2};
    for (int frame = 1; frame <= 3; ++frame) {
      const zwfuzz::Bytes b = zwfuzz::SampleMember(ParticleFrame_Name(animation, frame).c_str());
      joined.insert(joined.end(), b.begin(), b.end());
    }
    if (joined.size() > 1) seeds.Add("animation_" + std::to_string(animation), joined);
  }
  seeds.AddText(
      "one_frame",
      std::string(1, '\0') +
          "NUMBER_OF_PARTICLES: 2\nX Y Z W H A T\n1.5 2 3 0.5 0.5 0.8 1\n-1 0 0 1 1 1 0\n");
}
