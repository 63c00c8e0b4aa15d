// What the 3D device reports about textures: the texture pixel formats it offers (by
// DeviceFormatId), its size limits and whether it can modulate twice. The device set-up fills
// them; until then the software device's values apply.
#pragma once

#include <vector>

namespace prs {

struct DeviceCaps {
  // The software device takes 32-bit ARGB and the four 16-bit formats.
  std::vector<int> textureFormats{4, 7, 8, 9, 10};
  int minTextureWidth = 2;
  int minTextureHeight = 2;
  int maxTextureWidth = 256;
  int maxTextureHeight = 256;
  bool modulateTwiceSupported = false;
  // Whether a device exists (its texture slots can be bound).
  bool present = false;
  // 1 when the display objects were made for an adapter with its own driver identifier.
  int secondaryAdapter = 0;
};

DeviceCaps& Device_Caps();
bool Device_OffersFormat(int formatId);

}  // namespace prs
