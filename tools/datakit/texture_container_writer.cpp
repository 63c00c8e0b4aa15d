/*
 * Writes the container in one pass, each header directly followed by its image bytes without
 * padding, so later entries may start at odd offsets.
 */
#include "tools/datakit/texture_container_writer.h"

namespace datakit {

Bytes WriteTextureContainer(const TextureContainer& container) {
  ByteWriter w;
  w.U32((static_cast<uint32_t>(container.entries.size()) & 0xFFFFFF) | (container.flagsMode << 24));
  for (const TextureContainerEntry& e : container.entries) {
    w.U32(e.format);
    w.U32(static_cast<uint32_t>(e.image.size()));
    w.U32(0);
    w.U32(e.flags);
    w.I32(e.textureId);
    w.Raw(e.image);
  }
  return w.Take();
}

}  // namespace datakit
