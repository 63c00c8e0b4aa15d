// The largest single heap request of the test binary since the last reset: lets a test show
// that a decoder refuses a picture before it allocates the pixels the header announces.
#pragma once

#include <cstddef>

namespace zw::image::test {

void ResetLargestAllocation();
size_t LargestAllocation();

}  // namespace zw::image::test
