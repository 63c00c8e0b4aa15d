/*
 * Checks that DirectDrawCreate succeeds with a null first argument.
 */
#include <gtest/gtest.h>

#include "platform/display/display.h"

using namespace zw::display;

TEST(DisplaySmoke, CreatesDirectDraw) {
  Ref<DirectDraw> dd;
  ASSERT_EQ(DirectDrawCreate(nullptr, dd.put()), DD_OK);
}
