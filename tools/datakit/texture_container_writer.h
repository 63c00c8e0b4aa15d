// Texture containers: a header word (entry count in bits 0-23, flags mode in bits 24-31; mode 0
// means the entries carry the old flag scheme) and per entry a 20-byte header {format, length,
// reserved, flags, texture id} followed by the picture's file bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/byte_writer.h"

namespace datakit {

enum ContainerFormat : uint32_t {
  kContainerBmp = 0,
  kContainerBmpAlt = 1,
  kContainerTga = 2,
  kContainerJpeg = 3,
  kContainerRgb = 4,
};

struct TextureContainerEntry {
  uint32_t format = kContainerBmp;
  Bytes image;
  uint32_t flags = 0;
  int32_t textureId = 0;
};

struct TextureContainer {
  uint32_t flagsMode = 1;
  std::vector<TextureContainerEntry> entries;
};

Bytes WriteTextureContainer(const TextureContainer& container);

}  // namespace datakit
