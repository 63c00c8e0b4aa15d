// Float-to-integer conversion as the processor does it: truncation toward zero, and for a
// value outside the int range or NaN the "integer indefinite" 0x80000000, instead of the
// undefined result of a plain cast.
#pragma once

#include <cstdint>

namespace prs {

inline int32_t Float_ToInt(float v) {
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace prs
