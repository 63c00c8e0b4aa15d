// Particle animation frames (".pda" text files): a title line, the particle count line, a
// heading, then one line of seven space-separated numbers per particle.
#pragma once

#include <string>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct PdaParticle {
  float x, height, z;
  float halfWidth, halfHeight;
  float opacity;  // 0..1
  int textureOffset;
};

// lineEnd separates the lines (the game accepts any run of CR and LF).
Bytes WritePda(const std::vector<PdaParticle>& particles, const std::string& lineEnd = "\r\n");

}  // namespace datakit
