#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "renderer/core/bitmap_font.h"
#include "renderer/core/tests/renderer_fixture.h"
#include "tools/datakit/font_data_writer.h"

namespace {

using prs_test::PixelAt;
using prs_test::RendererTest;

class BitmapFontTest : public RendererTest {
 protected:
  // A font texture of glyph cells in one row; lit(g, x, y) says which pixels a glyph lights.
  template <typename Lit>
  TextureHandle Glyphs(int id, int glyphs, int cellW, int cellH, Lit lit) {
    pixels_.assign(static_cast<size_t>(glyphs) * cellW * cellH, 0);
    const int w = glyphs * cellW;
    for (int g = 0; g < glyphs; ++g) {
      for (int y = 0; y < cellH; ++y) {
        for (int x = 0; x < cellW; ++x) {
          if (lit(g, x, y))
            pixels_[static_cast<size_t>(y) * w + g * cellW + x] = 0xFF000000u | (g + 1) * 0x101010;
        }
      }
    }
    TextureMemoryImage image{pixels_.data(), nullptr, w, cellH, w * 4, PRS_TF_BLEND(1) | 3, id};
    return prs_LoadTextureFromMem(&image);
  }
  std::vector<uint32_t> pixels_;
};

TEST_F(BitmapFontTest, CharactersOutsideTheSetDrawGlyphZero) {
  TextureHandle tex = Glyphs(1, 3, 4, 4, [](int, int, int) { return true; });
  FontHandle font = prs_MemoryFont_CreateFixed("ABC", tex, 4, 4, 4);
  ASSERT_NE(font, nullptr);
  prs_SetFont(font);
  EXPECT_EQ(prs_StrLen("ABD"), 12);
  EXPECT_EQ(prs_StrLen(""), 0);
  TextureHandle target = prs_CreateMemoryTexture(16, 4, 0);
  prs_SetRenderDest(target);
  prs_ClearBuffer(1, 0xFF000000, 0);
  prs_DrawText(0, 0, "ABD");
  EXPECT_EQ(PixelAt(target, 1, 1), 0xFF0F0F0Fu);  // A: glyph 0 (alpha blend: (255 x S) >> 8)
  EXPECT_EQ(PixelAt(target, 5, 1), 0xFF1F1F1Fu);  // B: glyph 1
  EXPECT_EQ(PixelAt(target, 9, 1), 0xFF0F0F0Fu);  // D: not in the set, glyph 0
  EXPECT_EQ(PixelAt(target, 13, 1), 0xFF000000u);
  prs_FreeFont(font);
  EXPECT_EQ(prs_StrLen("ABD"), 0);  // the current font went with it
}

TEST_F(BitmapFontTest, ProportionalWidthsAreMeasured) {
  // Glyph 0 lights columns 0..5, glyph 1 nothing, glyph 2 only column 2.
  TextureHandle tex = Glyphs(
      2, 3, 10, 4, [](int g, int x, int) { return (g == 0 && x <= 5) || (g == 2 && x == 2); });
  FontHandle font = prs_MemoryFont_CreateProportional("abc", tex, 10, 4, 1, 3);
  ASSERT_NE(font, nullptr);
  prs_SetFont(font);
  FontCharInfo info{8, 'a', 0, 0, 0};
  ASSERT_EQ(prs_GetCharInfo(&info), 1);
  EXPECT_EQ(info.advance, 7);  // 5 + 1, then + 1
  info.character = 'b';
  prs_GetCharInfo(&info);
  EXPECT_EQ(info.advance, 4);  // empty: the empty width + 1
  info.character = 'c';
  prs_GetCharInfo(&info);
  EXPECT_EQ(info.advance, 4);
  EXPECT_EQ(info.pairAdvance, 0);  // no kerning table
  EXPECT_EQ(prs_StrLen("abc"), 15);
  FontInfo fi{};
  fi.size = 28;
  ASSERT_EQ(prs_GetFontInf(&fi), 1);
  EXPECT_EQ(fi.glyphCount, 3);
  EXPECT_EQ(fi.textureWidth, 30);
  EXPECT_EQ(fi.kerningPresent, 0);
  fi.size = 20;
  EXPECT_EQ(prs_GetFontInf(&fi), 0);
  info.size = 9;
  EXPECT_EQ(prs_GetCharInfo(&info), 0);
}

TEST_F(BitmapFontTest, KerningSkipsMarksAndNarrowsPairs) {
  // 'A' lights column 3 in every row; '-' lights columns 0..2; 'V' lights column 0.
  TextureHandle tex = Glyphs(3, 3, 8, 2, [](int g, int x, int) {
    return (g == 0 && x == 3) || (g == 1 && x <= 2) || (g == 2 && x == 0);
  });
  FontHandle font = prs_MemoryFont_CreateKerning("A-V", tex, 8, 2, 1, 2);
  ASSERT_NE(font, nullptr);
  prs_SetFont(font);
  auto pair = [](uint8_t a, uint8_t b) {
    FontCharInfo i{8, a, b, 0, 0};
    prs_GetCharInfo(&i);
    return std::make_pair(static_cast<int>(i.advance), static_cast<int>(i.pairAdvance));
  };
  // Widths before the final + 1: 'A' 4, '-' 3, 'V' = spacing, so the empty width 2.
  EXPECT_EQ(pair('A', '-').second, 1 + 4);  // "-" is never kerned: spacing + width
  // A then V: gap of A is 4 - 3 = 1, left of V is 0, d = 1: 1 + 4 - 1 + 1.
  EXPECT_EQ(pair('A', 'V').second, 5);
  EXPECT_EQ(pair('A', 0).second, pair('A', 0).first);
  // Writing a pair advance back.
  FontCharInfo set{8, 'A', 'V', 9, 11};
  EXPECT_EQ(prs_SetCharInfo(&set), 1);
  EXPECT_EQ(pair('A', 'V'), std::make_pair(9, 11));
}

TEST_F(BitmapFontTest, CentredTextIsClippedToItsBox) {
  TextureHandle tex = Glyphs(4, 1, 10, 4, [](int, int, int) { return true; });
  FontHandle font = prs_MemoryFont_CreateFixed("x", tex, 10, 4, 10);
  prs_SetFont(font);
  TextureHandle target = prs_CreateMemoryTexture(200, 4, 0);
  prs_SetRenderDest(target);
  prs_ClearBuffer(1, 0xFF000000, 0);
  EXPECT_EQ(prs_SetTextMode(3), 3);
  prs_DrawText(100, 0, "xxxx");  // 40 pixels wide
  EXPECT_EQ(PixelAt(target, 79, 1), 0xFF000000u);
  EXPECT_EQ(PixelAt(target, 80, 1), 0xFF0F0F0Fu);
  EXPECT_EQ(PixelAt(target, 119, 1), 0xFF0F0F0Fu);
  EXPECT_EQ(PixelAt(target, 120, 1), 0xFF000000u);
  prs_SetTextMode(2);
  prs_DrawText(50, 0, "x");
  EXPECT_EQ(PixelAt(target, 40, 1), 0xFF0F0F0Fu);
  EXPECT_EQ(PixelAt(target, 50, 1), 0xFF000000u);
  // The clip state is put back afterwards.
  EXPECT_EQ(prs_Get2dClippingMode(), 0);
  // Text cut by a given rectangle.
  prs_SetTextMode(0);
  ClipRect r{150, 0, 155, 4};
  prs_DrawText_Rect(150, 0, &r, "x");
  EXPECT_EQ(PixelAt(target, 154, 1), 0xFF0F0F0Fu);
  EXPECT_EQ(PixelAt(target, 155, 1), 0xFF000000u);
}

TEST_F(BitmapFontTest, FontDataFilesRoundTripAndMalformedOnesAreRefused) {
  TextureHandle tex = Glyphs(5, 4, 8, 8, [](int g, int x, int) { return x <= g; });
  FontHandle made = prs_MemoryFont_CreateKerning("abcd", tex, 8, 8, 1, 2);
  prs_SetFont(made);
  Archive();
  const std::string file = Folder() + "/font.fnt";
  ASSERT_EQ(prs_SaveFntDat(file.c_str()), 1);
  AddFile("dummy", {});
  FontHandle loaded = prs_CreateFont("font.fnt", tex);
  ASSERT_NE(loaded, nullptr);
  prs_SetFont(made);
  const int width = prs_StrLen("abcdcba");
  prs_SetFont(loaded);
  EXPECT_EQ(prs_StrLen("abcdcba"), width);

  EXPECT_EQ(prs_CreateFont("missing.fnt", tex), nullptr);
  EXPECT_EQ(prs_CreateFont("font.fnt", nullptr), nullptr);

  datakit::FontData good;
  good.map['a'] = 1;
  good.cellWidth = 8;
  good.cellHeight = 8;
  good.textureWidth = 32;
  good.textureHeight = 8;
  good.widths = {3, 4, 5, 6};
  AddFile("good.fnt", datakit::WriteFontData(good));
  EXPECT_NE(prs_CreateFont("good.fnt", tex), nullptr);

  struct Bad {
    const char* name;
    datakit::Bytes bytes;
  };
  std::vector<Bad> bad;
  datakit::FontData f = good;
  f.textureWidth = 64;  // not the texture's size
  bad.push_back({"size.fnt", datakit::WriteFontData(f)});
  f = good;
  f.map['z'] = 4;  // past the glyph count
  bad.push_back({"map.fnt", datakit::WriteFontData(f)});
  f = good;
  f.widths.assign(257, 1);  // more than 256 glyphs
  f.textureWidth = 32;
  bad.push_back({"count.fnt", datakit::WriteFontData(f)});
  f = good;
  f.cellWidth = 16;  // four cells do not fit the texture
  bad.push_back({"cells.fnt", datakit::WriteFontData(f)});
  // The widths before the info record.
  datakit::ByteWriter order;
  order.Text("TNFS");
  order.U32(1);
  order.Text("BATS");
  order.Raw(good.widths);
  bad.push_back({"order.fnt", order.Take()});
  const datakit::Bytes full = datakit::WriteFontData(good);
  bad.push_back({"cut.fnt", datakit::Bytes(full.begin(), full.begin() + 300)});
  bad.push_back({"magic.fnt", datakit::Bytes{'N', 'O', 'P', 'E', 1, 0, 0, 0}});
  for (const Bad& b : bad) {
    AddFile(b.name, b.bytes);
    EXPECT_EQ(prs_CreateFont(b.name, tex), nullptr) << b.name;
  }
}

// A second info record must not leave the widths or pair advances of another glyph count
// behind: glyph indices are checked against the last count only.
TEST_F(BitmapFontTest, FontDataWithARepeatedInfoRecordIsRefused) {
  TextureHandle tex = Glyphs(6, 4, 8, 8, [](int, int, int) { return true; });
  auto info = [](datakit::ByteWriter& w, uint32_t glyphs, uint32_t kerned) {
    w.Text("FNIF");
    for (uint32_t v : {28u, glyphs, 8u, 8u, 32u, 8u, kerned}) w.U32(v);
  };
  for (const bool kerned : {false, true}) {
    datakit::ByteWriter w;
    w.Text("TNFS");
    w.U32(1);
    w.Text("BATF");
    uint8_t map[256] = {};
    map['d'] = 3;
    w.Raw(map, sizeof map);
    info(w, 1, kerned ? 1 : 0);
    w.Text("BATS");
    w.U8(5);
    if (kerned) {
      w.Text("BATK");
      w.U8(5);
    }
    info(w, 4, kerned ? 1 : 0);  // four glyphs now, but one width (and one pair) read
    w.Text("POTS");
    const datakit::Bytes bytes = w.Take();
    prs::CGameFont font;
    font.texture = tex;
    EXPECT_FALSE(font.ParseFntDat(bytes.data(), bytes.size())) << kerned;
  }
}

}  // namespace
