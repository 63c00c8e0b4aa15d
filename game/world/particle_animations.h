// The prerecorded particle animations: for every tick of a burst the sprites' offsets, sizes,
// opacities and texture offsets, read at start-up from the archive's text files
// "Particles/NNNN/NNNN.pda" (animation and frame numbers from 1) into one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace world {

struct ParticleRecord {
  float x, height, z;  // renderer units before scaling
  float halfWidth, halfHeight;
  uint8_t opacity;        // opacity x 255, truncated
  uint8_t textureOffset;  // added to the instance's texture base
};

struct ParticleFrame {
  uint32_t first;  // index of its first record in the block
  uint32_t count;
};

struct ParticleAnimation {
  uint32_t firstFrame;  // index of its first frame in the block
  uint32_t frameCount;
};

struct ParticleAnimationBlock {
  std::vector<ParticleAnimation> animations;
  std::vector<ParticleFrame> frames;
  std::vector<ParticleRecord> particles;
};
extern ParticleAnimationBlock g_ParticleAnimations;

// The most a frame file may hold; a longer file is read only up to this many bytes.
constexpr size_t kParticleFileBytes = 65536;
// The most animations and frames looked for (the numbering has four digits).
constexpr int kMaxParticleAnimations = 9999;
constexpr int kMaxParticleFrames = 9999;

// The archive name of a frame (both numbers from 1).
std::string ParticleFrame_Name(int animation, int frame);

// Parses one frame file: the particle lines after the keyword line's heading. A file without
// the keyword line gives no particles; the count is clipped to the lines present.
std::vector<ParticleRecord> ParticleFrame_Parse(const uint8_t* bytes, size_t size);

// At start-up: counts the animations and their frames, then loads them all. A missing first
// frame ends the list of animations; a missing later frame ends that animation.
void ParticleAnimations_Load();
void ParticleAnimations_Free();
int ParticleAnimations_Count();
// The animation of an index, null when it was not loaded.
const ParticleAnimation* ParticleAnimation_At(int index);

}  // namespace world
