/*
 * Samples one full turn in angle order, so the value for angle a starts at byte 2a.
 */
#include "tools/datakit/sine_list.h"

#include <cmath>

namespace datakit {

Bytes MakeSineList() {
  ByteWriter w;
  for (int a = 0; a < kSineListEntries; ++a) {
    double v = std::sin(2.0 * M_PI * a / kSineListEntries) * 4096.0;
    w.I16(static_cast<int16_t>(std::lround(v)));
  }
  return w.Take();
}

}  // namespace datakit
