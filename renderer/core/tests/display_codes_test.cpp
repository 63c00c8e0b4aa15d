// The display layer's result codes and the renderer's report table must speak of the same
// numbers, or a failure would be reported under another name.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/display_constants.h"
#include "renderer/core/messages.h"

namespace {

struct NamedCode {
  const char* name;
  uint32_t code;
};

#define ZW_CODE(n) \
  NamedCode { #n, zw::display::n }

TEST(DisplayCodes, EveryDisplayResultIsReportedUnderItsOwnName) {
  const NamedCode codes[] = {
      ZW_CODE(DD_OK),
      ZW_CODE(DDERR_GENERIC),
      ZW_CODE(DDERR_UNSUPPORTED),
      ZW_CODE(DDERR_INVALIDPARAMS),
      ZW_CODE(DDERR_OUTOFMEMORY),
      ZW_CODE(DDERR_INVALIDMODE),
      ZW_CODE(DDERR_INVALIDOBJECT),
      ZW_CODE(DDERR_NOCLIPPERATTACHED),
      ZW_CODE(DDERR_NOZBUFFERHW),
      ZW_CODE(DDERR_SURFACELOST),
      ZW_CODE(DDERR_NOMIPMAPHW),
      ZW_CODE(DDERR_WRONGMODE),
  };
  for (const NamedCode& c : codes) {
    const std::string text = prs::Msg_DDErrorText(c.code);
    EXPECT_EQ(text.rfind(std::string(c.name) + " ", 0), 0u) << c.name << " reads as: " << text;
  }
}

}  // namespace
