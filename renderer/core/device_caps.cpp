/*
 * Keeps the one shared set of device limits, built on first use, and looks formats up in it.
 */
#include "renderer/core/device_caps.h"

#include <algorithm>

namespace prs {

DeviceCaps& Device_Caps() {
  static DeviceCaps caps;
  return caps;
}

bool Device_OffersFormat(int formatId) {
  const auto& formats = Device_Caps().textureFormats;
  return std::find(formats.begin(), formats.end(), formatId) != formats.end();
}

}  // namespace prs
