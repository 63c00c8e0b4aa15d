/*
 * Gathers all lines in one string and returns its bytes without a terminating zero.
 */
#include "tools/datakit/pda_writer.h"

#include <cstdio>

namespace datakit {

Bytes WritePda(const std::vector<PdaParticle>& particles, const std::string& lineEnd) {
  std::string text = "PARTICLE FRAME" + lineEnd;
  text += "NUMBER_OF_PARTICLES: " + std::to_string(particles.size()) + lineEnd;
  text += "X HEIGHT Z HALF_WIDTH HALF_HEIGHT OPACITY TEXTURE" + lineEnd;
  for (const PdaParticle& p : particles) {
    char line[160];
    // snprintf ends a row at 159 characters rather than run past the buffer; ordinary values stay
    // far below that.
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.4f %.4f %.4f %d", p.x, p.height, p.z,
                  p.halfWidth, p.halfHeight, p.opacity, p.textureOffset);
    text += line;
    text += lineEnd;
  }
  return Bytes(text.begin(), text.end());
}

}  // namespace datakit
