/*
 * Checks the text, caption and icon of the renderer's message boxes without showing one. The
 * fixture installs a recording function in place of the real box, so each message passes through
 * the on/off switch and lands in its vectors. Lookup and formatting are also tested directly, by
 * table index and by DirectDraw result code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/core/messages.h"
#include "renderer/include/prismara.h"

namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned 1 stands for the user's answer and comes back out of prs_MessageBox, which
    // tells a shown box from a suppressed one returning 0.
    prs::Msg_SetBoxFunction([this](const char* text, const char* caption, int type) {
      texts.emplace_back(text);
      captions.emplace_back(caption);
      types.push_back(type);
      return 1;
    });
    prs_EnableMessageBoxes(1);
  }
  void TearDown() override {
    // The recorder captures this fixture, so it must be removed before the fixture is destroyed.
    prs::Msg_SetBoxFunction(nullptr);
    // The switch outlives a test, and one below leaves it at 5.
    prs_EnableMessageBoxes(1);
  }
  // Filled in step: the same index in all three vectors belongs to the same box.
  std::vector<std::string> texts, captions;
  std::vector<int> types;
};

TEST_F(MessagesTest, TableLookupClampsTheIndex) {
  EXPECT_STREQ(prs::Msg_Text(-7), "");
  EXPECT_STREQ(prs::Msg_Text(0), "");
  // Indices past the end take the last entry, 32, and negative ones take entry 0, which is empty.
  EXPECT_STREQ(prs::Msg_Text(99), prs::Msg_Text(32));
  EXPECT_STREQ(prs::Msg_Text(4), "prs_LoadTexture\nInvalid TextureID\nName %s ID %d");
  EXPECT_STREQ(prs::Msg_Text(20), "CMemoryTexture::Unlock\n\nLockCount is ZERO\n\n%s");
  EXPECT_STREQ(prs::Msg_Text(32),
               "Es kann kein 3D-Modus initialisiert werden.\nBitte starten Sie ohne "
               "3D-Beschleunigung");
}

TEST_F(MessagesTest, BoxesCarryTheCaptionAndTheErrorIcon) {
  EXPECT_EQ(prs_MessageBox("hello"), 1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "hello");
  EXPECT_EQ(captions[0], "PRS");
  EXPECT_EQ(types[0], 0x10);
}

TEST_F(MessagesTest, SwitchedOffBoxesShowNothingAndReturnZero) {
  EXPECT_EQ(prs_EnableMessageBoxes(0), 0);
  EXPECT_EQ(prs_MessageBox("hidden"), 0);
  EXPECT_EQ(prs::Msg_Show(11), 0);
  EXPECT_TRUE(texts.empty());
  // The switch returns the value just set, and any nonzero value such as 5 turns boxes on.
  EXPECT_EQ(prs_EnableMessageBoxes(5), 5);
  prs_MessageBox("shown");
  EXPECT_EQ(texts.size(), 1u);
}

TEST_F(MessagesTest, DirectDrawReportsNameTheCallAndTheResult) {
  struct Case {
    uint32_t code;
    const char* what;
    std::string expected;
  };
  // A known code puts two spaces after "returned" and ends in a space; an unknown one has a single
  // space and prints its number in decimal, 0x12345678 as 305419896. Without a call name the
  // "returned" part drops out too.
  const Case cases[] = {
      {0x887601C2u, "x",
       "x returned  DDERR_SURFACELOST Access to the surface is refused because the surface "
       "memory is gone. Call the IDirectDrawSurface4::Restore method on this surface to restore "
       "the memory associated with it. "},
      {0, "lpDD2->CreateSurface", "lpDD2->CreateSurface returned  DD_OK "},
      {0x12345678u, nullptr, "undefined error 305419896"},
      {0x12345678u, "CreateZBuffer", "CreateZBuffer returned undefined error 305419896"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prs::Msg_FormatDDError(c.code, c.what), c.expected);
  }
  prs::Msg_ReportDDError(0x8876023Bu, nullptr);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("DDERR_HWNDALREADYSET ", 0), 0u);
}

TEST_F(MessagesTest, FormattedMessagesFillTheirArguments) {
  // Entry 4 takes a text and then a number, entry 3 only a number, so the function must match the
  // placeholders of the entry.
  prs::Msg_ShowFormattedTextInt(4, "Data/x.bmp", 2048);
  prs::Msg_ShowFormattedInt(3, -1);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "prs_LoadTexture\nInvalid TextureID\nName Data/x.bmp ID 2048");
  EXPECT_EQ(texts[1], "prs_LoadTextureFromMem\nInvalid TextureID\n ID -1");
}

}  // namespace
