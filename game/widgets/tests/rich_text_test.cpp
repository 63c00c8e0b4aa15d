// Rich text: colour codes with their shadow, the line break, wrapping, the profile name; the
// panel frame pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/profile_file.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/rich_text.h"

namespace widgets {
namespace {

using uitest::g_Recorded;

class RichTextTest : public ::testing::Test {
 protected:
  uitest::Fixture fixture;
};

TEST_F(RichTextTest, AColouredWordAndThePlainWordAfterItBothCastAShadow) {
  // The colour in force before the call is the one that @@ has to bring back for the plain word.
  g_Recorded.colour = 0xFF123456u;
  Text_DrawRich("@RRot@@ Wort", 100, 50, 300, 100, 16, 5);
  // Each of the two words is drawn twice, first the shadow and then the word itself, so even
  // entries are shadows and odd ones the words.
  ASSERT_EQ(g_Recorded.texts.size(), 4u);
  const auto& t = g_Recorded.texts;
  EXPECT_EQ(t[0].text, "Rot");
  // The shadow lies 2 pixels right of and below the word: 100 + 2 and 50 + 2.
  EXPECT_EQ(t[0].x, 102);
  EXPECT_EQ(t[0].y, 52);
  EXPECT_EQ(t[0].colour, kRichShadowColour);
  EXPECT_EQ(t[1].colour, 0xFFFF0000u);  // the colour code coloured the whole word
  EXPECT_EQ(t[1].x, 100);
  EXPECT_EQ(t[2].text, "Wort");
  EXPECT_EQ(t[3].colour, 0xFF123456u);
  // "Rot" measures 30 pixels here, 10 a character, and the space adds 5, so the second word starts
  // at 135.
  EXPECT_EQ(t[3].x, 100 + 30 + 5);
  EXPECT_EQ(t[3].mode, 1);
}

TEST_F(RichTextTest, CodesSetTheirColoursAndLeaveTheLastOne) {
  const char codes[] = {'B', 'G', 'R', 'S', 'W', 'Y'};
  const uint32_t colours[] = {0xFF0000FFu, 0xFF37FF37u, 0xFFFF0000u,
                              0xFF000000u, 0xFFF5F5FFu, 0xFFFFC837u};
  for (int i = 0; i < 6; ++i) {
    g_Recorded.texts.clear();
    const std::string text = std::string("@") + codes[i] + "x";
    Text_DrawRich(text.c_str(), 0, 0, 100, 100, 16, 5);
    ASSERT_EQ(g_Recorded.texts.size(), 2u);
    EXPECT_EQ(g_Recorded.texts[1].colour, colours[i]) << codes[i];
    // Without a closing @@ the code's colour stays set in the renderer after the call returns.
    EXPECT_EQ(g_Recorded.colour, colours[i]);
  }
  g_Recorded.texts.clear();
  Text_DrawRich("@Qab", 0, 0, 100, 100, 16, 5);  // another letter is dropped with its @
  ASSERT_EQ(g_Recorded.texts.size(), 2u);
  EXPECT_EQ(g_Recorded.texts[1].text, "ab");
}

TEST_F(RichTextTest, ALineBreakDrawsWithoutShadowAndTheNextWordStartsALineLower) {
  Text_DrawRich("eins@n zwei", 10, 20, 300, 100, 16, 5);
  // One entry for the word before the break, then shadow and word for the one after it.
  ASSERT_EQ(g_Recorded.texts.size(), 3u);
  EXPECT_EQ(g_Recorded.texts[0].text, "eins");
  EXPECT_EQ(g_Recorded.texts[0].x, 10);  // no shadow copy first
  EXPECT_EQ(g_Recorded.texts[0].y, 20);
  EXPECT_EQ(g_Recorded.texts[2].text, "zwei");
  EXPECT_EQ(g_Recorded.texts[2].x, 10);
  // One line height further down: 20 + 16.
  EXPECT_EQ(g_Recorded.texts[2].y, 36);
}

TEST_F(RichTextTest, WordsWrapWholeAndAnOverwideWordStartsAtTheLeftEdge) {
  // Box 100 wide; words of 40, 40, 40 pixels, then one of 150.
  Text_DrawRich("aaaa bbbb cccc ddddddddddddddd", 0, 0, 100, 100, 10, 5);
  const auto& t = g_Recorded.texts;
  // Four words, each with its shadow; the odd entries checked below are the words themselves.
  ASSERT_EQ(t.size(), 8u);
  // The second word follows the first at 40 + 5 and ends at 85, still inside the box.
  EXPECT_EQ(t[3].x, 45);
  EXPECT_EQ(t[3].y, 0);
  EXPECT_EQ(t[5].x, 0);  // cccc: 90 + 40 > 100
  EXPECT_EQ(t[5].y, 10);
  // At 45 + 150 the word passes the edge, so it moves to a third line. It is too wide for that one
  // as well, but is drawn there whole rather than broken or dropped.
  EXPECT_EQ(t[7].x, 0);
  EXPECT_EQ(t[7].y, 20);
}

TEST_F(RichTextTest, TheNameCodeShowsOnlyTheProfileNameAndLongWordsAreCut) {
  g_Profile.currentProfile = 1;
  std::snprintf(g_Profile.names[1], 24, "Ida");
  // The name takes the place of the whole word, so the letters after the code, "weg", are not
  // drawn.
  Text_DrawRich("@Vweg da", 0, 0, 300, 100, 16, 5);
  ASSERT_EQ(g_Recorded.texts.size(), 4u);
  EXPECT_EQ(g_Recorded.texts[1].text, "Ida");
  EXPECT_EQ(g_Recorded.texts[3].text, "da");
  g_Recorded.texts.clear();
  const std::string huge(200, 'z');
  Text_DrawRich(("  " + huge + "  x").c_str(), 0, 0, 300, 100, 16, 5);
  // Two words with their shadows. The doubled spaces add no empty words, and the 117 characters
  // cut from the long one do not come back as a further word.
  ASSERT_EQ(g_Recorded.texts.size(), 4u);
  EXPECT_EQ(g_Recorded.texts[1].text, std::string(kRichWordSize, 'z'));
  EXPECT_EQ(g_Recorded.texts[3].text, "x");
}

TEST_F(RichTextTest, ASmallBackgroundDrawsOnlyEdgesAndCorners) {
  TextureHandle sheet = reinterpret_cast<TextureHandle>(0x1000);
  g_InterfaceTextures[2] = sheet;
  // The inner area is 12 pixels smaller than the panel each way, so a 12 x 12 panel has no room
  // for a tile.
  Panel_DrawBackground(10, 10, 12, 12);
  const SpriteRect& tile = Sprite_Small(39);
  for (const auto& r : g_Recorded.rects) {
    EXPECT_FALSE(r.srcX == tile.left && r.srcY == tile.top) << "a tile was drawn";
    EXPECT_EQ(r.source, sheet);
  }
  ASSERT_GE(g_Recorded.rects.size(), 4u);
  // The corners come last: top left at the panel's corner.
  const auto& corner = g_Recorded.rects[g_Recorded.rects.size() - 4];
  EXPECT_EQ(corner.dstX, 10);
  EXPECT_EQ(corner.dstY, 10);
  EXPECT_EQ(corner.width, 11);

  g_Recorded.rects.clear();
  Panel_DrawBackground(0, 0, 100, 100);
  int tiles = 0;
  // The comparison counts as 0 or 1, so this adds up the pieces cut from the tile's place in the
  // sheet.
  for (const auto& r : g_Recorded.rects) tiles += r.srcX == tile.left && r.srcY == tile.top;
  // Along each side, 88 pixels take two full tiles of 43 and a third cut to 2.
  EXPECT_EQ(tiles, 9);  // 88 x 88 inner area in 43 x 43 tiles: 3 x 3, cut at the edges
}

TEST_F(RichTextTest, TheBorderStretchesItsEdgesBetweenTheCorners) {
  Panel_DrawBorder(0, 0, 50, 40);
  ASSERT_EQ(g_Recorded.stretched.size(), 4u);
  EXPECT_EQ(g_Recorded.stretched[0].dstX, 3);
  // Corners of 3 pixels leave 44 of the width and 34 of the height for the edges to fill; the last
  // edge stands at x 47.
  EXPECT_EQ(g_Recorded.stretched[0].width, 50 - 3 - 3);
  EXPECT_EQ(g_Recorded.stretched[2].height, 40 - 3 - 3);
  EXPECT_EQ(g_Recorded.stretched[3].dstX, 50 - 3);
}

}  // namespace
}  // namespace widgets
