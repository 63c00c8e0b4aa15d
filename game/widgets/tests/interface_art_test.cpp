/*
 * Tests the interface texture slots and the menu fonts against a recording renderer. The fixture
 * resets the art state, installs the recorder and then puts the fakes below into four renderer
 * slots. The fakes note their arguments in one shared record, which the tests compare, with the
 * recorder's loads and frees, to what the slot table and the menu fonts hold.
 */
#include "game/widgets/interface_art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/renderer_binding.h"
#include "game/ui/tests/ui_test_support.h"

namespace widgets {
namespace {

using uitest::g_Recorded;

struct FontCalls {
  std::vector<TextureHandle> madeOver;  // the texture each new font is made over
  std::vector<int> kerning;             // 1 kerning, 0 proportional
  std::vector<FontHandle> freed;
  std::vector<TextureHandle> freedMemory;
};
FontCalls g_Fonts;

FontHandle MakeFont(TextureHandle texture, int kerning) {
  g_Fonts.madeOver.push_back(texture);
  g_Fonts.kerning.push_back(kerning);
  // The count is taken after the push, so the handles run 0x9001, 0x9002 and so on: non-null and
  // distinct, which lets a test tell a reloaded font from the one it replaced.
  return reinterpret_cast<FontHandle>(static_cast<intptr_t>(0x9000 + g_Fonts.madeOver.size()));
}
FontHandle Proportional(const char*, TextureHandle t, int, int, int, int) { return MakeFont(t, 0); }
FontHandle Kerning(const char*, TextureHandle t, int, int, int, int) { return MakeFont(t, 1); }
void FreeFont(FontHandle f) { g_Fonts.freed.push_back(f); }
TextureHandle FreeMemoryTexture(TextureHandle t) {
  g_Fonts.freedMemory.push_back(t);
  return nullptr;
}

class InterfaceArtTest : public ::testing::Test {
 protected:
  uitest::Fixture fixture;
  void SetUp() override {
    Art_Forget();
    g_Fonts = {};
    uitest::InstallRecordingRenderer();
    // Set after the recorder is installed, so that the fakes are what stays in these slots.
    g_RendererSlots.prs_MemoryFont_CreateProportional = &Proportional;
    g_RendererSlots.prs_MemoryFont_CreateKerning = &Kerning;
    g_RendererSlots.prs_FreeFont = &FreeFont;
    g_RendererSlots.prs_FreeMemoryTexture = &FreeMemoryTexture;
  }
  void TearDown() override {
    Art_Forget();
    uitest::RemoveRecordingRenderer();
  }
};

TEST_F(InterfaceArtTest, ALoadedSlotFreesWhatItHeldAndTheOthersStay) {
  Art_LoadSlot(3, "a.tga", 0);
  Art_LoadSlot(4, "b.tga", 0);
  const TextureHandle first = g_InterfaceTextures[3];
  ASSERT_NE(first, nullptr);
  Art_LoadSlot(3, "c.tga", 0);
  // The one free is the first texture of slot 3; filling the empty slots cost none.
  EXPECT_EQ(g_Recorded.freed, 1);
  EXPECT_NE(g_InterfaceTextures[3], first);
  EXPECT_NE(g_InterfaceTextures[4], nullptr);
  Art_FreeSlot(3);
  Art_FreeSlot(3);  // an empty slot frees nothing
  EXPECT_EQ(g_Recorded.freed, 2);
  EXPECT_EQ(g_InterfaceTextures[3], nullptr);
  // A memory texture's slot is freed as one.
  Art_FreeMemorySlot(4);
  // The slot went through the memory-texture call, so the ordinary free count below stays at 2.
  ASSERT_EQ(g_Fonts.freedMemory.size(), 1u);
  EXPECT_EQ(g_Recorded.freed, 2);
  EXPECT_EQ(g_InterfaceTextures[4], nullptr);
}

TEST_F(InterfaceArtTest, SlotsOutsideTheTableAreRefused) {
  const TextureHandle t = reinterpret_cast<TextureHandle>(static_cast<intptr_t>(0x77));
  // Just below the table, the first index past it, and one far beyond.
  for (const int slot : {-1, kInterfaceTextureSlots, 1000}) {
    Art_PutSlot(slot, t);
    EXPECT_EQ(Art_TakeSlot(slot), nullptr) << slot;
    Art_LoadSlot(slot, "x.tga", 0);
    Art_FreeSlot(slot);
  }
  for (const TextureHandle held : g_InterfaceTextures) EXPECT_EQ(held, nullptr);
  EXPECT_EQ(g_Recorded.freed, 0);
  // Taking empties the slot and hands its texture over once.
  Art_PutSlot(kInterfaceTextureSlots - 1, t);
  // The last valid index. Taking the made-up handle out also keeps it from being left in the table
  // for TearDown.
  EXPECT_EQ(Art_TakeSlot(kInterfaceTextureSlots - 1), t);
  EXPECT_EQ(Art_TakeSlot(kInterfaceTextureSlots - 1), nullptr);
}

TEST_F(InterfaceArtTest, AMenuFontIsMadeOverItsOwnTextureAndReplacedWhole) {
  MenuFont_Load(MenuFont::kMedium, "images/Fonts/1024Font_12.tga", true, 1);
  MenuFont_Load(MenuFont::kSmall, "images/Fonts/Font640.tga", false, 1);
  ASSERT_EQ(g_Recorded.loaded,
            (std::vector<std::string>{"images/Fonts/1024Font_12.tga", "images/Fonts/Font640.tga"}));
  // The flag passed to the load picks the creator: true gives the kerning font, false the
  // proportional one.
  ASSERT_EQ(g_Fonts.kerning, (std::vector<int>{1, 0}));
  EXPECT_NE(g_Fonts.madeOver[0], g_Fonts.madeOver[1]);
  const FontHandle medium = g_MenuFonts.medium;
  ASSERT_NE(medium, nullptr);
  EXPECT_NE(g_MenuFonts.small, nullptr);
  EXPECT_EQ(g_MenuFonts.large, nullptr);

  // Loading it again frees the font and its texture first; the other font stays.
  MenuFont_Load(MenuFont::kMedium, "images/Fonts/1024Font_14.tga", true, 1);
  EXPECT_EQ(g_Fonts.freed, (std::vector<FontHandle>{medium}));
  EXPECT_EQ(g_Recorded.freed, 1);
  EXPECT_NE(g_MenuFonts.medium, medium);

  MenuFont_Free(MenuFont::kMedium);
  MenuFont_Free(MenuFont::kMedium);  // freed once
  // Two fonts in all: one freed by the reload, one by the first MenuFont_Free.
  EXPECT_EQ(g_Fonts.freed.size(), 2u);
  EXPECT_EQ(g_Recorded.freed, 2);
  EXPECT_EQ(g_MenuFonts.medium, nullptr);
  EXPECT_NE(g_MenuFonts.small, nullptr);
}

}  // namespace
}  // namespace widgets
