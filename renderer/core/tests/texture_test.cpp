/*
 * Tests textures from creation to release: tiling, device image sizes and formats, loading from
 * files, memory and containers, locking, palettes, filters and the two memory budgets. Handles are
 * created through the public prs_ calls and then cast to the internal classes, so that fields the
 * interface does not show can be compared. Ids 0 to 2047 belong to the caller, while memory
 * textures are numbered from 2048. Settings and device capabilities are shared by the whole
 * renderer, so a test sets them before the create, load, lock or bind that depends on them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "renderer/core/device_caps.h"
#include "renderer/core/registry.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/screen.h"
#include "renderer/core/tests/renderer_fixture.h"
#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"
#include "tools/datakit/texture_container_writer.h"
#include "tools/datakit/tga_writer.h"

namespace {

using datakit::WriteTga32;
using prs_test::Bmp8;
using prs_test::PixelAt;
using prs_test::RendererTest;

// A handle is the address of the texture object. Nothing is checked here, so pass only live
// handles, and cast the result further only to the class that its kind names.
prs::CMemoryTexture* T(TextureHandle h) { return reinterpret_cast<prs::CMemoryTexture*>(h); }

std::vector<uint32_t> Solid(int w, int h, uint32_t c) {
  // Widening w first makes the product a size_t, so large sizes do not overflow int.
  return std::vector<uint32_t>(static_cast<size_t>(w) * h, c);
}

class TextureTest : public RendererTest {};

TEST_F(TextureTest, MemoryTextureTiles) {
  struct Case {
    int w, h, columns, rows, tileW, tileH, lastW, lastH;
  };
  // Tile size depends on the picture. 800 x 600 uses 128-pixel tiles: 7 columns, the last 800 - 6
  // * 128 = 32 wide, and 5 rows, the last 600 - 4 * 128 = 88 high. 640 divides evenly into ten
  // 64-pixel columns, so its last tile is full width. A picture 100 high keeps one row of height
  // 128 whose tile reports 100.
  const Case cases[] = {
      {800, 600, 7, 5, 128, 128, 32, 88},
      {640, 480, 10, 4, 64, 128, 64, 96},
      {512, 100, 2, 1, 256, 128, 256, 100},
  };
  for (const Case& c : cases) {
    TextureHandle h = prs_CreateMemoryTexture(c.w, c.h, 0);
    ASSERT_NE(h, nullptr);
    auto* tiled = static_cast<prs::CTiledTexture*>(T(h));
    EXPECT_EQ(tiled->kind, prs::kKindTiled);
    EXPECT_EQ(tiled->tileColumns, c.columns) << c.w;
    EXPECT_EQ(tiled->tileRows, c.rows) << c.h;
    EXPECT_EQ(tiled->tileWidth, c.tileW);
    EXPECT_EQ(tiled->tileHeight, c.tileH);
    // The bottom right tile is the one cut short in both directions, so it shows both remainders.
    prs::CHardwareTexture* last = tiled->Tile(c.columns - 1, c.rows - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetWidth(), c.lastW);
    EXPECT_EQ(last->GetHeight(), c.lastH);
    EXPECT_GE(last->textureId, 2048);
    EXPECT_EQ(prs::TextureTable_Get(last->textureId), last);
    prs_FreeMemoryTexture(h);
    // Freeing has to empty the table again from the first id above the caller's range, or entries
    // would point at deleted textures.
    EXPECT_EQ(prs::TextureTable_Get(2048), nullptr);
  }
}

TEST_F(TextureTest, TilesShareThePixelsOfTheirTexture) {
  TextureHandle h = prs_CreateMemoryTexture(300, 200, 0);
  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(h, &info, 2));
  // The pitch counts bytes, so the row is found on the byte pointer first; the cast then lets 290
  // count 32-bit pixels.
  reinterpret_cast<uint32_t*>(info.pixels + 150 * info.pitch)[290] = 0xFF123456;
  prs_UnlockTexture(h);
  auto* tiled = static_cast<prs::CTiledTexture*>(T(h));
  // Column 2 starts at x = 256 and row 1 at y = 128, so the texel written at (290, 150) lies at
  // (34, 22) of this tile. Finding it there shows that a write to the whole picture needs no copy
  // into the tiles.
  prs::CHardwareTexture* tile = tiled->Tile(2, 1);  // 128-pixel tiles
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(PixelAt(tile->Handle(), 290 - 256, 150 - 128), 0xFF123456u);
}

TEST_F(TextureTest, DeviceImageSizes) {
  struct Case {
    int w, h, detail;
    uint32_t flags;
    bool square;
    int dw, dh;
    bool rescaled;
  };
  // Sides become powers of two: 100 x 60 gives 128 x 64, and 300 gives 256, not 512. Detail halves
  // both sides once per step, but only under certain flags: with 0x400, detail 2 turns 128 x 64
  // into 32 x 16. The square setting raises the shorter side to the longer one. With flag 0x40000
  // the size still changes from 300 to 256, yet the texture is not marked as rescaled.
  const Case cases[] = {
      {100, 60, 0, 0, false, 128, 64, true},          {100, 60, 2, 0x400, false, 32, 16, true},
      {100, 60, 1, 0x400, false, 64, 32, true},       {100, 60, 1, 0x200, false, 64, 32, true},
      {100, 60, 0, 0, true, 128, 128, true},          {300, 300, 0, 0, false, 256, 256, true},
      {300, 300, 0, 0x40000, false, 256, 256, false}, {64, 64, 0, 0, false, 64, 64, false},
  };
  for (const Case& c : cases) {
    // Detail and the square setting are global and would carry over from the previous case, so
    // both are set on every turn before the create.
    prs_SetTextureDetail(c.detail);
    prs::Settings().ForceSquareTextures = c.square;
    TextureHandle h = prs_CreateTexture(c.w, c.h, c.flags, 7);
    ASSERT_NE(h, nullptr);
    auto* hw = static_cast<prs::CHardwareTexture*>(T(h));
    EXPECT_EQ(hw->deviceWidth, c.dw) << c.w << "x" << c.h << " detail " << c.detail;
    EXPECT_EQ(hw->deviceHeight, c.dh) << c.w << "x" << c.h << " detail " << c.detail;
    EXPECT_EQ((hw->flags & PRS_TF_RESCALED) != 0, c.rescaled) << c.w;
    // Creating in an occupied id returns null, so id 7 has to be emptied for the next case.
    prs_FreeHardwareTexture(7);
  }
}

TEST_F(TextureTest, MipCountsAndChainLevels) {
  TextureHandle h = prs_CreateTexture(256, 64, PRS_TF_MIPMAPS, 3);
  auto* hw = static_cast<prs::CHardwareTexture*>(T(h));
  // The two counts follow different sides. 256 halves down to 1 in 9 levels, but the device chain
  // ends as soon as the shorter side is 1: 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1, which is 7
  // levels.
  EXPECT_EQ(hw->mipCount, 9);
  EXPECT_EQ(hw->DeviceLevelCount(), 7);
  ASSERT_TRUE(hw->BuildDeviceImage());
  EXPECT_EQ(hw->systemChain.size(), 7u);
  EXPECT_EQ(hw->systemChain[6].image().width, 4);
  EXPECT_EQ(hw->systemChain[6].image().height, 1);
}

TEST_F(TextureTest, FormatChoiceLists) {
  struct Case {
    uint32_t flags;
    std::vector<int> offered;
    bool allow8, use32;
    int expected;
  };
  // Each row pairs flags and settings with the formats a device offers. The first preferred id
  // that is offered wins: flags 0 take 7, or 8 when 7 is missing, and flags 7 take 10, or 9 when
  // 10 is missing. Format 1 needs both its flag and the 8-bit setting. In the last row nothing
  // suitable is offered and 7 is still chosen, so the result need not be in the device's list.
  const Case cases[] = {
      {0, {4, 7, 8, 9, 10}, false, false, 7},
      {0, {4, 8, 9, 10}, false, false, 8},
      {7, {4, 7, 8, 9, 10}, false, false, 10},
      {7, {4, 7, 9}, false, false, 9},
      {3, {4, 7, 8, 9, 10}, false, false, 9},
      {0x8000, {4, 7, 8, 9}, false, false, 4},
      {0x10000, {4, 7}, false, false, 4},
      {0, {4, 7}, false, true, 4},
      {0x20, {1, 4, 7}, true, false, 1},
      {0x20, {1, 4, 7}, false, false, 7},
      {0, {3, 5}, false, false, 7},
  };
  for (const Case& c : cases) {
    // The format is already fixed when the create call returns, so the capabilities and settings
    // must be in place before it.
    prs::Device_Caps().textureFormats = c.offered;
    prs::Settings().Allow8BitTextures = c.allow8;
    prs::Settings().Use32BitTextures = c.use32;
    TextureHandle h = prs_CreateTexture(16, 16, c.flags, 9);
    ASSERT_NE(h, nullptr);
    auto* hw = static_cast<prs::CHardwareTexture*>(T(h));
    EXPECT_EQ(hw->deviceFormatId, c.expected) << "flags " << c.flags;
    prs_FreeHardwareTexture(9);
  }
}

TEST_F(TextureTest, CreateTextureRefusesOccupiedAndBadIds) {
  TextureHandle first = prs_CreateTexture(8, 8, 0, 5);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(prs_CreateTexture(8, 8, 0, 5), nullptr);
  // The refused create must leave the first texture in its id.
  EXPECT_EQ(prs_GetTexture(5), first);
  // 2048 is the first id past the caller's range, so this checks the upper limit exactly.
  EXPECT_EQ(prs_CreateTexture(8, 8, 0, 2048), nullptr);
  EXPECT_EQ(prs_CreateTexture(8, 8, 0, -1), nullptr);
  EXPECT_EQ(prs_GetTexture(-2), nullptr);
  EXPECT_EQ(prs_GetTexture(99999), nullptr);
  TextureHandle memory = prs_CreateMemoryTexture(8, 8, 0);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(prs_GetTexture(2048), nullptr);  // ids of memory textures are not the caller's
}

TEST_F(TextureTest, LoadTextureIdChecksAndReplacement) {
  AddFile("a.tga", WriteTga32(4, 4, Solid(4, 4, 0xFF0000FF)));
  AddFile("b.tga", WriteTga32(8, 8, Solid(8, 8, 0xFF00FF00)));
  EXPECT_EQ(prs_LoadTexture("a.tga", 2048, 0), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  // The id is rejected with a message box, whereas a missing or undecodable file further down just
  // returns null.
  EXPECT_EQ(boxes[0], "prs_LoadTexture\nInvalid TextureID\nName a.tga ID 2048");

  TextureHandle a = prs_LoadTexture("a.tga", 5, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PixelAt(a, 1, 1), 0xFF0000FFu);
  TextureHandle b = prs_LoadTexture("b.tga", 5, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(prs_GetTexture(5), b);
  // The old handle is dangling by now. It may be looked up in the registry by value but not
  // dereferenced.
  EXPECT_FALSE(prs::Registry_HasTexture(a));  // the first one was freed

  // A missing file keeps the old texture in its id.
  EXPECT_EQ(prs_LoadTexture("missing.tga", 5, 0), nullptr);
  EXPECT_EQ(prs_GetTexture(5), b);
  // So does a file that does not decode.
  AddFile("bad.tga", {1, 2, 3});
  EXPECT_EQ(prs_LoadTexture("bad.tga", 5, 0), nullptr);
  EXPECT_EQ(prs_GetTexture(5), b);
}

TEST_F(TextureTest, LoadTextureFromMemChecksItsRecord) {
  std::vector<uint32_t> pixels = Solid(4, 2, 0xFF112233);
  // A row of 4 pixels at 4 bytes each needs a pitch of at least 16. Id 3000 is wrong on purpose;
  // both fields are corrected one at a time below, so each check is met alone.
  TextureMemoryImage image{pixels.data(), nullptr, 4, 2, 16, 0, 3000};
  EXPECT_EQ(prs_LoadTextureFromMem(&image), nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "prs_LoadTextureFromMem\nInvalid TextureID\n ID 3000");
  image.textureId = 12;
  image.pitch = 8;  // shorter than a row
  EXPECT_EQ(prs_LoadTextureFromMem(&image), nullptr);
  image.pitch = 16;
  TextureHandle h = prs_LoadTextureFromMem(&image);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(PixelAt(h, 3, 1), 0xFF112233u);
  // No file stands behind these pixels, so flushing them from memory would lose them for good.
  EXPECT_TRUE(T(h)->flags & PRS_TF_NOT_RELOADABLE);
}

TEST_F(TextureTest, LoadMemoryTextureChoosesHardwareOrTiled) {
  // 256 x 128 fits a single hardware texture; 640 x 480 does not and becomes a grid of 64 x 128
  // tiles, 10 by 4.
  AddFile("p.tga", WriteTga32(256, 128, Solid(256, 128, 0xFF808080)));
  AddFile("q.tga", WriteTga32(640, 480, Solid(640, 480, 0xFF808080)));
  TextureHandle p = prs_LoadMemoryTexture("p.tga", 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(T(p)->kind, prs::kKindHardware);
  EXPECT_GE(T(p)->textureId, 2048);
  TextureHandle q = prs_LoadMemoryTexture("q.tga", 0);
  ASSERT_NE(q, nullptr);
  auto* tiled = static_cast<prs::CTiledTexture*>(T(q));
  ASSERT_EQ(tiled->kind, prs::kKindTiled);
  EXPECT_EQ(tiled->tileColumns, 10);
  EXPECT_EQ(tiled->tileRows, 4);
  EXPECT_EQ(tiled->tileWidth, 64);
  EXPECT_EQ(tiled->tileHeight, 128);
  EXPECT_EQ(prs_LoadMemoryTexture("none.tga", 0), nullptr);
  // Reloading another picture size rebuilds the tiles.
  AddFile("r.tga", WriteTga32(300, 40, Solid(300, 40, 0xFF00FF00)));
  // The handle stays the same, so the tiled pointer remains usable, but tiles must be fetched anew
  // after a reload. At 300 x 40 the tiles are 128 wide, and the third column holds the remaining
  // 300 - 256 = 44 pixels.
  EXPECT_EQ(prs_ReLoadMemoryTexture(q, "r.tga"), q);
  EXPECT_EQ(tiled->GetWidth(), 300);
  EXPECT_EQ(tiled->tileColumns, 3);
  EXPECT_EQ(tiled->tileRows, 1);
  EXPECT_EQ(PixelAt(tiled->Tile(2, 0)->Handle(), 10, 10), 0xFF00FF00u);
}

TEST_F(TextureTest, ContainersLoadEveryEntryWithTheirFlags) {
  datakit::TextureContainer container;
  // In mode 0 the stored flags are translated on loading: 0x02 and 0x100 do not arrive as written,
  // as the checks below show.
  container.flagsMode = 0;
  container.entries.push_back(
      {datakit::kContainerTga, WriteTga32(2, 2, Solid(2, 2, 0xFF00FF00)), 0x02, 40});
  container.entries.push_back(
      {datakit::kContainerBmp, Bmp8(2, 2, {1, 1, 1, 1}, {0, 0xFF0000}), 0x100, 41});
  AddFile("set.tex", datakit::WriteTextureContainer(container));
  EXPECT_EQ(prs_LoadTextureImage("set.tex"), 2);
  datakit::TextureContainer stored;
  stored.flagsMode = 1;
  stored.entries.push_back({datakit::kContainerBmp, Bmp8(1, 1, {0}, {0}), 0xCCCCCCCC, 42});
  AddFile("skip.tex", datakit::WriteTextureContainer(stored));
  // An entry that is skipped does not fail the load: the result is 1 although id 42 stays empty.
  EXPECT_EQ(prs_LoadTextureImage("skip.tex"), 1);
  ASSERT_NE(prs_GetTexture(40), nullptr);
  EXPECT_EQ(T(prs_GetTexture(40))->flags & 0xFFFFFF, 7u);  // 0x02 gives 7; TGA adds 3
  ASSERT_NE(prs_GetTexture(41), nullptr);
  // The mask drops the top byte of the flags, so only the lower 24 bits are compared. The
  // palettised bit comes from the 8-bit picture.
  EXPECT_EQ(T(prs_GetTexture(41))->flags & 0xFFFFFF, 3u | PRS_TF_PALETTISED);
  EXPECT_EQ(prs_GetTexture(42), nullptr);  // flags 0xCCCCCCCC make no texture

  prs_FreeTextureImage("set.tex");
  EXPECT_EQ(prs_GetTexture(40), nullptr);
  EXPECT_EQ(prs_GetTexture(41), nullptr);
}

TEST_F(TextureTest, MalformedContainersAreRefused) {
  datakit::TextureContainer good;
  good.flagsMode = 1;
  good.entries.push_back(
      {datakit::kContainerTga, WriteTga32(2, 2, Solid(2, 2, 0xFF0000FF)), 0, 10});
  good.entries.push_back(
      {datakit::kContainerTga, WriteTga32(2, 2, Solid(2, 2, 0xFF0000FF)), 0, 11});
  const std::vector<uint8_t> bytes = datakit::WriteTextureContainer(good);

  // An entry whose length passes the end of the file.
  std::vector<uint8_t> longEntry = bytes;
  // The entry count fills bytes 0 to 3 and the length of the first entry begins 4 bytes into that
  // entry, at byte 8. Setting its two low bytes makes the length at least 65535, far more than the
  // file holds.
  longEntry[4 + 4] = 0xFF;
  longEntry[4 + 5] = 0xFF;
  AddFile("long.tex", longEntry);
  EXPECT_EQ(prs_LoadTextureImage("long.tex"), 0);
  EXPECT_EQ(prs_GetTexture(10), nullptr);

  // A truncated container: the first entry loads, the cut one fails the load.
  AddFile("cut.tex", std::vector<uint8_t>(bytes.begin(), bytes.end() - 5));
  // Entries are stored in order, so the 5 missing bytes belong to the second one. Textures made
  // before the failure are not taken back, and a caller that sees 0 may still find some in place.
  EXPECT_EQ(prs_LoadTextureImage("cut.tex"), 0);
  EXPECT_NE(prs_GetTexture(10), nullptr);
  EXPECT_EQ(prs_GetTexture(11), nullptr);

  // An id outside 0..2047.
  datakit::TextureContainer badId = good;
  badId.entries[1].textureId = 5000;
  AddFile("id.tex", datakit::WriteTextureContainer(badId));
  // Clearing here lets the size check below count the messages of this load alone.
  boxes.clear();
  EXPECT_EQ(prs_LoadTextureImage("id.tex"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "prs_LoadTextureImage\nInvalid TextureID\nImage id.tex ID 5000");
  prs_FreeTextureImage("id.tex");  // ids from the file are checked too

  // An entry count far above the entries present, and a header shorter than a word.
  std::vector<uint8_t> many = bytes;
  // The two low bytes raise the count to 65535 while only two entries follow, so the loop has to
  // stop at the end of the data and not trust the count.
  many[0] = 0xFF;
  many[1] = 0xFF;
  AddFile("many.tex", many);
  EXPECT_EQ(prs_LoadTextureImage("many.tex"), 0);
  AddFile("tiny.tex", {1, 0});
  EXPECT_EQ(prs_LoadTextureImage("tiny.tex"), 0);
  prs_FreeTextureImage("tiny.tex");
  EXPECT_EQ(prs_LoadTextureImage("absent.tex"), 0);
}

TEST_F(TextureTest, FreeAllTexturesClearsTheTable) {
  // Ids 0 and 2047 are the two ends of the caller's range, so a loop that is off by one would
  // leave one of them behind.
  prs_CreateTexture(4, 4, 0, 0);
  prs_CreateTexture(4, 4, 0, 2047);
  TextureHandle target = prs_CreateMemoryTexture(16, 16, 0);
  prs_SetRenderDest(target);
  prs_SetRenderSource(prs_GetTexture(0));
  EXPECT_EQ(prs_FreeAllTextures(), 0);
  EXPECT_EQ(prs_GetTexture(0), nullptr);
  EXPECT_EQ(prs_GetTexture(2047), nullptr);
  // Source and destination pointed at textures that were just freed; both must be reset, or the
  // next draw would use deleted objects.
  EXPECT_EQ(prs_GetRenderSource(), nullptr);
  EXPECT_EQ(prs_GetRenderDest(), nullptr);
  // The null texture still answers entries -2 and -1 and survives.
  EXPECT_EQ(prs::TextureTable_Get(-1), prs::Texture_Null());
  EXPECT_EQ(prs::TextureTable_Get(-2), prs::Texture_Null());
  EXPECT_EQ(prs_FreeTexture(nullptr), nullptr);
}

TEST_F(TextureTest, PseudoHandlesAreNeverFreed) {
  prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
  // These small negative values are markers, not addresses. They have to be recognised by
  // comparison before anything is read through the pointer.
  for (intptr_t v : {-1, -2, -3, -4, -5}) prs_FreeTexture(reinterpret_cast<TextureHandle>(v));
  EXPECT_TRUE(prs::Registry_HasTexture(back));
  EXPECT_TRUE(prs::Registry_HasTexture(prs::Texture_NullTarget()));
  int stranger = 0;
  prs_FreeTexture(reinterpret_cast<TextureHandle>(&stranger));  // unknown: refused
  // Width starts at 1, so the 0 below proves that the call cleared the record for an unknown
  // handle and did not leave it alone.
  TextureInfo info{1, 1, nullptr};
  prs_GetTextureInfo(reinterpret_cast<TextureHandle>(&stranger), &info);
  EXPECT_EQ(info.width, 0);
}

TEST_F(TextureTest, LockingAndUnlocking) {
  TextureHandle h = prs_CreateTexture(4, 4, 0, 1);
  TextureLockInfo a{}, b{};
  // Locks nest: both calls see the same pixels, and each needs an unlock of its own. The count
  // goes 1, 2, 1, 0, and only the third unlock finds it at zero and reports.
  ASSERT_TRUE(prs_LockTexture(h, &a, 1));
  ASSERT_TRUE(prs_LockTexture(h, &b, 2));
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.pitch, 16);
  prs_UnlockTexture(h);
  prs_UnlockTexture(h);
  EXPECT_TRUE(boxes.empty());
  prs_UnlockTexture(h);  // not locked: message 20
  ASSERT_EQ(boxes.size(), 1u);
  // With a start position of 0, rfind returns 0 only if the message begins with this text;
  // whatever follows is not compared. The texture was created and not loaded, hence the name N/A.
  EXPECT_EQ(boxes[0].rfind("CMemoryTexture::Unlock\n\nLockCount is ZERO\n\nResourceName (N/A)", 0),
            0u);
}

TEST_F(TextureTest, ColourKeyBecomesAlpha) {
  prs_SetColorKey(0xFF00FF);
  // Only the low 24 bits are matched against the key, so 0xFFFF00FF and 0x80FF00FF both count as
  // key pixels in spite of their alpha. The file's alpha is replaced: even 0x00123456 comes out
  // opaque.
  std::vector<uint32_t> px = {0xFFFF00FF, 0x00123456, 0x80FF00FF, 0xFF000000};
  AddFile("k.tga", WriteTga32(2, 2, px));
  TextureHandle h = prs_LoadTexture("k.tga", 20, 7);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(PixelAt(h, 0, 0), 0x00FF00FFu);  // key: transparent
  EXPECT_EQ(PixelAt(h, 1, 0), 0xFF123456u);  // other: opaque
  EXPECT_EQ(PixelAt(h, 0, 1), 0x00FF00FFu);
  EXPECT_EQ(PixelAt(h, 1, 1), 0xFF000000u);
  EXPECT_EQ(prs_GetColorKey(h), 0xFF00FFu);
  // Setting a key returns the one it replaces.
  EXPECT_EQ(prs_SetColorKey(0x123456), 0xFF00FFu);
}

TEST_F(TextureTest, SharedPalettesAreCounted) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00};
  AddFile("p1.bmp", Bmp8(2, 2, {0, 1, 2, 1}, palette));
  AddFile("p2.bmp", Bmp8(4, 2, {2, 2, 1, 1, 0, 0, 1, 2}, palette));
  // The test compares against this starting number, so palettes that exist already do not disturb
  // it.
  const int before = prs::Palette_Count();
  TextureHandle a = prs_LoadTexture("p1.bmp", 30, 0);
  TextureHandle b = prs_LoadTexture("p2.bmp", 31, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(prs::Palette_Count(), before + 1);
  // Two pictures of different size with equal palette colours share one entry, found by content.
  // It carries a count of its users, and freeing one texture lowers that count without removing
  // the palette from the other.
  EXPECT_EQ(T(a)->paletteEntry, T(b)->paletteEntry);
  EXPECT_EQ(T(a)->paletteEntry->references, 2);
  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(a, &info, 1));
  ASSERT_NE(info.palette, nullptr);
  // The file's colour 0xFF0000 is stored with full alpha added.
  EXPECT_EQ(info.palette[1], 0xFFFF0000u);
  prs_UnlockTexture(a);
  prs_FreeHardwareTexture(30);
  EXPECT_EQ(T(b)->paletteEntry->references, 1);
}

TEST_F(TextureTest, LockReportsThePixelFormat) {
  AddFile("f8.bmp", Bmp8(2, 2, {0, 1, 1, 0}, {0x000000, 0xFF0000}));
  TextureHandle indexed = prs_LoadTexture("f8.bmp", 32, 0);
  TextureHandle argb = prs_CreateTexture(3, 2, 0, 33);
  ASSERT_TRUE(indexed && argb);
  struct Case {
    TextureHandle texture;
    int bytesPerPixel, format;
  };
  const Case cases[] = {{indexed, 1, PRS_PIXEL_P8}, {argb, 4, PRS_PIXEL_ARGB8888}};
  for (const Case& c : cases) {
    TextureLockInfo info{};
    ASSERT_TRUE(prs_LockTexture(c.texture, &info, 1));
    EXPECT_EQ(info.bytesPerPixel, c.bytesPerPixel);
    EXPECT_EQ(info.format, c.format);
    // Rows may be padded, so the pitch is only bounded from below; code that walks a locked
    // texture has to step by the pitch and not by the width.
    EXPECT_GE(info.pitch, info.width * info.bytesPerPixel);
    prs_UnlockTexture(c.texture);
  }
}

TEST_F(TextureTest, SepiaAndMonoRamps) {
  std::vector<uint32_t> px = {0xFF804020};
  AddFile("c.tga", WriteTga32(1, 1, px));
  uint32_t ramp[256];
  // Red falls, green rises and blue is constant along the ramp, so a wrong index or swapped
  // channels would change the result.
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = 0xFF000000u | ((255 - i) << 16) | (i << 8) | 7;
  prs_SetMonoFilterRamp(ramp);
  struct Case {
    int filter;
    uint32_t expected;
  };
  // l = G*149 + R*76 + B*29 = 64*149 + 128*76 + 32*29 = 20192.
  const Case cases[] = {
      {0, 0xFF804020},
      {1, 0xFF000000u | (((20192u * 255) >> 16) << 16) | (((20192u * 238) >> 16) << 8) |
              ((20192u * 200) >> 16)},
      {2, ramp[20192 >> 8]},
  };
  // Filter 1 scales l per channel: 20192 * 255 >> 16 = 78, with 238 it is 73 and with 200 it is
  // 61, giving 0xFF4E493D. Filter 2 uses 20192 >> 8 = 78 as the ramp index and gets 0xFFB14E07.
  // The weights add up to 254, so the index is at most 253 and stays inside the 256 entries.
  for (const Case& c : cases) {
    prs_SetImageFilter(c.filter);
    // Offering format 4 alone makes the device image 32 bits per pixel, which the cast of
    // level.pixels below relies on.
    prs::Device_Caps().textureFormats = {4};
    TextureHandle h = prs_LoadTexture("c.tga", 60, PRS_TF_PREFER_32BIT);
    ASSERT_NE(h, nullptr);
    auto* hw = static_cast<prs::CHardwareTexture*>(T(h));
    ASSERT_TRUE(hw->BuildDeviceImage());
    const zw::image::Image& level = hw->systemChain[0].image();
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(level.pixels)[0], c.expected) << c.filter;
  }
}

TEST_F(TextureTest, PaddedDeviceImagesRepeatTheEdgeAndCropLargePictures) {
  prs::Device_Caps().textureFormats = {4};
  TextureHandle h = prs_CreateTexture(3, 2, PRS_TF_PAD | PRS_TF_PREFER_32BIT, 2);
  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(h, &info, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Each pixel carries its own position, y in the second byte and x in the lowest, so a wrong
      // row or column can be read off the value.
      reinterpret_cast<uint32_t*>(info.pixels + y * info.pitch)[x] = 0xFF000000u | (y << 8) | x;
    }
  }
  prs_UnlockTexture(h);
  auto* hw = static_cast<prs::CHardwareTexture*>(T(h));
  ASSERT_TRUE(hw->BuildDeviceImage());
  const zw::image::Image& img = hw->systemChain[0].image();
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 2);
  // The image is 3 wide and the device image 4, so column 3 has to repeat column 2 of its own row:
  // 0xFF000002 in row 0 and 0xFF000102 in row 1.
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(img.pixels)[3], 0xFF000002u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(img.pixels + img.pitch)[3], 0xFF000102u);

  // 300 x 300 padded into 256 x 256: cropped, never written past the device image.
  TextureHandle big = prs_CreateTexture(300, 300, PRS_TF_PAD | PRS_TF_PREFER_32BIT, 4);
  auto* bighw = static_cast<prs::CHardwareTexture*>(T(big));
  EXPECT_EQ(bighw->deviceWidth, 256);
  EXPECT_TRUE(bighw->BuildDeviceImage());
}

TEST_F(TextureTest, SystemMemoryBudgetFlushesLeastRecentlyUsed) {
  std::vector<TextureHandle> loaded;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "s" + std::to_string(i) + ".tga";
    AddFile(name, WriteTga32(32, 32, Solid(32, 32, 0xFF000000u + i)));
    loaded.push_back(prs_LoadTexture(name.c_str(), 100 + i, 0));
    ASSERT_NE(loaded.back(), nullptr);
  }
  const int64_t each = 32 * 32 * 4;
  // Each picture takes 32 * 32 * 4 = 4096 bytes in memory, so the four loads count 16384 in the
  // cache.
  EXPECT_EQ(prs::Mem_Counters().cache, 4 * each);
  TextureLockInfo held{};
  ASSERT_TRUE(prs_LockTexture(loaded[0], &held, 1));  // locked: keeps its pixels
  // The budget drops to 8192, room for two pictures. Texture 0 is the oldest but is locked, and
  // texture 3 is being locked, so 1 and 2 are the ones that must give up their pixels.
  prs::Settings().TextureCacheSize = static_cast<int>(2 * each);
  TextureLockInfo info{};
  ASSERT_TRUE(prs_LockTexture(loaded[3], &info, 1));
  prs_UnlockTexture(loaded[3]);
  EXPECT_LE(prs::Mem_Counters().cache, 2 * each);
  EXPECT_NE(T(loaded[0])->pixels, nullptr);
  EXPECT_EQ(T(loaded[1])->pixels, nullptr);
  EXPECT_EQ(T(loaded[2])->pixels, nullptr);
  EXPECT_NE(T(loaded[3])->pixels, nullptr);
  prs_UnlockTexture(loaded[0]);
  // A flushed texture comes back from its file on the next lock.
  EXPECT_EQ(PixelAt(loaded[1], 5, 5), 0xFF000001u);
  // A texture locked for writing is never flushed again.
  ASSERT_TRUE(prs_LockTexture(loaded[2], &info, 2));
  prs_UnlockTexture(loaded[2]);
  EXPECT_TRUE(T(loaded[2])->flags & PRS_TF_NOT_RELOADABLE);
  // Its pixels may now differ from the file, and reloading would undo the changes, so the flush
  // frees nothing and returns 0.
  EXPECT_EQ(T(loaded[2])->FlushCachedData(), 0);
}

TEST_F(TextureTest, VideoBudgetEvictsTheLeastRecentlyBound) {
  prs::Device_Caps().textureFormats = {4};
  // One texture needs 64 * 64 * 4 = 16384 bytes, and the budget of 32768 holds exactly two, so
  // binding the third forces one out.
  const int bytes = 64 * 64 * 4;
  prs::Settings().VideoMemorySize = 2 * bytes;
  std::vector<TextureHandle> t;
  for (int i = 0; i < 3; ++i) t.push_back(prs_CreateTexture(64, 64, PRS_TF_PREFER_32BIT, 200 + i));
  auto hw = [&](int i) { return static_cast<prs::CHardwareTexture*>(T(t[i])); };
  prs::TextureCache().Bind(T(t[0]));
  prs::TextureCache().Bind(T(t[1]));
  prs::TextureCache().Bind(T(t[1]));  // already bound: nothing changes
  EXPECT_EQ(prs::Mem_Counters().video, 2 * bytes);
  // The list runs from the least recently bound texture to the newest, which is the order of
  // eviction.
  EXPECT_EQ(prs::TextureCache().VideoListFromBack(),
            (std::vector<prs::CHardwareTexture*>{hw(0), hw(1)}));
  prs::TextureCache().Bind(T(t[2]));
  EXPECT_EQ(hw(0)->cacheSlot, nullptr);  // least recently bound gave way
  EXPECT_NE(hw(1)->cacheSlot, nullptr);
  EXPECT_NE(hw(2)->cacheSlot, nullptr);
  EXPECT_LE(prs::Mem_Counters().video, prs::Settings().VideoMemorySize);
  // The device must point at the slot of the texture just bound and not at the one that was given
  // up.
  EXPECT_EQ(prs::Device_Binding().slot, hw(2)->cacheSlot);
  // A texture larger than the whole budget is marked and drawn with the null texture.
  TextureHandle huge = prs_CreateTexture(256, 256, PRS_TF_PREFER_32BIT, 210);
  // 256 * 256 * 4 = 262144 bytes can never fit into 32768, so evicting others would not help.
  prs::TextureCache().Bind(T(huge));
  EXPECT_TRUE(T(huge)->flags & PRS_TF_NOT_CACHEABLE);
  EXPECT_EQ(prs::TextureCache().bound, prs::Texture_Null());
}

TEST_F(TextureTest, PalettisedTargetIsRefused) {
  TextureHandle p = prs_CreateMemoryTexture(8, 8, PRS_TF_PALETTISED);
  ASSERT_NE(p, nullptr);
  // Creating a palettised memory texture is allowed; only its use as a render target is refused,
  // and the destination stays null.
  prs_SetRenderDest(p);
  EXPECT_EQ(prs_GetRenderDest(), nullptr);
}

TEST_F(TextureTest, SaveTextureWritesAFileWithItsExtension) {
  TextureHandle h = prs_CreateMemoryTexture(4, 4, 0);
  // A hardware texture saves its video image only once it has one.
  EXPECT_EQ(prs_SaveTexture(prs_CreateTexture(4, 4, 0, 1), 4, "never"), 0);
  Archive();
  const std::string base = Folder() + "/saved";
  // The path has no extension. The save adds one for the format, which is why the file is loaded
  // below as saved.tga.
  EXPECT_NE(prs_SaveTexture(h, 4, base.c_str()), 0);
  AddFile("dummy", {});
  EXPECT_NE(prs_LoadTexture("saved.tga", 2, 0), nullptr);
  // An unknown format number makes the save return 0.
  EXPECT_EQ(prs_SaveTexture(h, 999, (Folder() + "/x").c_str()), 0);
  const std::string report = Folder() + "/unfreed.txt";
  // At least three textures of this test are alive here, so the 1 is not their number; a null path
  // gives 0.
  EXPECT_EQ(prs_ReportUnfreedTextures(report.c_str()), 1);
  EXPECT_EQ(prs_ReportUnfreedTextures(nullptr), 0);
}

}  // namespace
