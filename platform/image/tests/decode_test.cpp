/*
 * Checks the picture decoders through DecodeFromMemory and ReadInfoFromMemory, mostly on files
 * built byte by byte so that each expected pixel can be worked out from the input. Tables of
 * damaged files pair each kind of damage with the exact result code and require that the output
 * buffer stays empty. Later tests cut and alter small valid files in bulk, where the outcome may
 * be either but must be consistent. The allocation watch shows that large announced sizes are
 * refused before any big buffer is requested.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/image/image.h"
#include "platform/image/tests/allocation_watch.h"
#include "platform/image/tests/image_fixtures.h"
#include "tools/testkit/byte_mutations.h"

namespace zw::image {
namespace {

using test::Argb;
using test::BmpBytes;
using test::Bytes;
using test::PixelAt;
using test::SgiHeader;
using test::TgaHeader;

// The name serves only to pick the decoder, so tests pass a bare extension such as ".bmp".
ImageResult Decode(const std::vector<uint8_t>& bytes, const char* name, ImageBuffer& out) {
  return DecodeFromMemory(bytes.data(), bytes.size(), name, out);
}

TEST(FileFormat, ChosenByExtension) {
  EXPECT_EQ(FileFormatFromName("a.bmp"), FileFormat::kBmp);
  EXPECT_EQ(FileFormatFromName("Data\\Tex\\WALL.BMP"), FileFormat::kBmp);
  EXPECT_EQ(FileFormatFromName(".tga"), FileFormat::kTga);
  EXPECT_EQ(FileFormatFromName("x.JPG"), FileFormat::kJpeg);
  EXPECT_EQ(FileFormatFromName("x.jpeg"), FileFormat::kJpeg);
  EXPECT_EQ(FileFormatFromName(".rgb"), FileFormat::kSgi);
  // A dot in a folder name must not count as an extension.
  EXPECT_EQ(FileFormatFromName("dir.bmp/file"), FileFormat::kUnknown);
  EXPECT_EQ(FileFormatFromName("noext"), FileFormat::kUnknown);
  EXPECT_EQ(FileFormatFromName(nullptr), FileFormat::kUnknown);
  // An unknown extension is refused with its own code, which sets it apart from a known format
  // with bad data.
  ImageBuffer out;
  const uint8_t byte = 0;
  EXPECT_EQ(DecodeFromMemory(&byte, 1, "x.png", out), ImageResult::kUnknownFormat);
}

TEST(Bmp, EightBitStaysPalettised) {
  // 3 x 2, bottom-up, rows padded to 4 bytes; a palette of 3 entries.
  const auto bytes = BmpBytes(3, 2, 8, 0, {0x00FF0000, 0x0000FF00, 0x000000FF},
                              {2, 1, 0, 0, /* bottom row */ 0, 1, 2, 0}, 3);
  ImageBuffer out;
  ASSERT_EQ(Decode(bytes, ".bmp", out), ImageResult::kOk);
  const Image& img = out.image();
  EXPECT_EQ(img.format, kImageP8);
  EXPECT_EQ(img.bytesPerPixel, 1);
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(PixelAt(img, 0, 0), 0u);  // top row is the last row in the file
  EXPECT_EQ(PixelAt(img, 2, 1), 0u);
  EXPECT_EQ(PixelAt(img, 0, 1), 2u);
  // The file's palette entries have a zero top byte, yet they come out opaque.
  EXPECT_EQ(img.palette[0], 0xFFFF0000u);
  EXPECT_EQ(img.palette[2], 0xFF0000FFu);
  EXPECT_EQ(img.palette[3], 0xFF000000u);  // beyond the file's palette

  // Reading the header alone must agree with the full decode on size and on being palettised.
  ImageInfo info;
  ASSERT_EQ(ReadInfoFromMemory(bytes.data(), bytes.size(), "x.bmp", info), ImageResult::kOk);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_TRUE(info.palettised);
}

TEST(Bmp, TwentyFourBitTopDown) {
  // The negative height marks rows stored top to bottom, so the first row in the data is row 0.
  // Each row is one 3-byte pixel plus one padding byte, stored blue first: 33 22 11 reads as
  // 0xFF112233.
  const auto bytes = BmpBytes(1, -2, 24, 0, {}, {0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0});
  ImageBuffer out;
  ASSERT_EQ(Decode(bytes, ".bmp", out), ImageResult::kOk);
  EXPECT_EQ(out.image().format, kImageArgb8888);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0xFF112233u);
  EXPECT_EQ(PixelAt(out.image(), 0, 1), 0xFF445566u);
}

TEST(Bmp, ThirtyTwoBitAlpha) {
  // Used fourth bytes are alpha; a picture whose fourth bytes are all 0 is opaque.
  const auto withAlpha = BmpBytes(2, 1, 32, 0, {}, {1, 2, 3, 0x80, 4, 5, 6, 0});
  ImageBuffer out;
  ASSERT_EQ(Decode(withAlpha, ".bmp", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0x80030201u);
  // This zero alpha is kept because the pixel beside it has a nonzero one.
  EXPECT_EQ(PixelAt(out.image(), 1, 0), 0x00060504u);
  const auto opaque = BmpBytes(1, 1, 32, 0, {}, {1, 2, 3, 0});
  ASSERT_EQ(Decode(opaque, ".bmp", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0xFF030201u);
}

// One damaged file and the code it must give; what names the case in a failure message.
struct BadCase {
  const char* what;
  std::vector<uint8_t> bytes;
  ImageResult expected;
};

// Overwrites four bytes in little-endian order, also where the field itself is narrower, so at + 4
// must not pass the end. It works on a copy, so calls can be nested to change two fields.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// Meant for shortening; a size beyond the original would append zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(Bmp, MalformedFilesAreRefused) {
  // Rows are padded to 4 bytes: two 8-bit pixels take 4 bytes and two 24-bit pixels take 8, which
  // gives 16 bytes of pixels for good24.
  const auto good8 = BmpBytes(2, 2, 8, 0, {0, 0}, {0, 1, 0, 0, 1, 0, 0, 0}, 2);
  const auto good24 = BmpBytes(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 0));
  // The info header starts at byte 14, with width at 18, height at 22, bit depth at 28,
  // compression at 30 and palette count at 46. With two palette entries the pixels of good8 start
  // at 14 + 40 + 8 = 62, where index 2 is one past the palette; cutting at 60 leaves one and a
  // half entries. The height 0x80000000 has no positive counterpart in 32 bits, so it can't simply
  // be negated.
  const std::vector<BadCase> cases = {
      {"empty", {}, ImageResult::kTruncated},
      {"short header", Cut(good24, 30), ImageResult::kTruncated},
      {"magic", Patched(good24, 0, 0x4D42 ^ 0x0101), ImageResult::kBadHeader},
      {"header size", Patched(good24, 14, 41), ImageResult::kBadHeader},
      {"core header", Patched(good24, 14, 12), ImageResult::kUnsupported},
      {"zero width", Patched(good24, 18, 0), ImageResult::kBadHeader},
      {"negative width", Patched(good24, 18, 0xFFFFFFFE), ImageResult::kBadHeader},
      {"huge", Patched(Patched(good24, 18, 0x7FFFFFFF), 22, 0x7FFFFFFF), ImageResult::kTooLarge},
      {"most negative height", Patched(good24, 22, 0x80000000), ImageResult::kTooLarge},
      {"pixels cut", Cut(good24, good24.size() - 1), ImageResult::kTruncated},
      {"offset past end", Patched(good24, 10, 0xFFFFFFF0), ImageResult::kTruncated},
      {"offset inside header", Patched(good24, 10, 20), ImageResult::kBadHeader},
      {"16 bits", Patched(good24, 28, 16), ImageResult::kUnsupported},
      {"run-length 8", Patched(good8, 30, 1), ImageResult::kUnsupported},
      {"palette count", Patched(good8, 46, 257), ImageResult::kBadHeader},
      {"palette index", Patched(good8, 14 + 40 + 8, 0x00000002), ImageResult::kBadPixelData},
      {"palette cut", Cut(good8, 14 + 40 + 6), ImageResult::kTruncated},
  };
  for (const BadCase& c : cases) {
    // A new buffer per case, so the empty check can't be affected by an earlier picture.
    ImageBuffer out;
    EXPECT_EQ(Decode(c.bytes, "x.bmp", out), c.expected) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

TEST(Tga, UncompressedBothOrigins) {
  // Type 2 is uncompressed, and a descriptor of 0 puts the origin at the bottom left. The first
  // six bytes are therefore the bottom row, and pixel (0, 0) comes from 7, 8, 9.
  Bytes bottomUp = TgaHeader(2, 2, 2, 24, 0);
  bottomUp.raw({1, 2, 3, 4, 5, 6, /* top row */ 7, 8, 9, 10, 11, 12});
  ImageBuffer out;
  ASSERT_EQ(Decode(bottomUp.data, ".tga", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0xFF090807u);
  EXPECT_EQ(PixelAt(out.image(), 1, 1), 0xFF060504u);

  // Descriptor 0x28 combines the top-origin bit 0x20 with 8 alpha bits, so rows run downwards and
  // the fourth byte is alpha.
  Bytes topDown = TgaHeader(2, 1, 2, 32, 0x28);
  topDown.raw({1, 2, 3, 0x40, 5, 6, 7, 0x80});
  ASSERT_EQ(Decode(topDown.data, ".tga", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0x40030201u);
  EXPECT_EQ(PixelAt(out.image(), 0, 1), 0x80070605u);
}

TEST(Tga, RunLengthPacketsMayCrossRows) {
  // Type 10 is run-length true colour. A packet's top bit marks a run and its low seven bits hold
  // the count less one: 0x83 is a run of 4 and 0x01 two raw pixels, together the 6 pixels of a 3 x
  // 2 picture.
  Bytes b = TgaHeader(10, 3, 2, 32, 0x28);
  b.u8(0x83).raw({1, 2, 3, 4});                 // run of 4 over the row end
  b.u8(0x01).raw({5, 6, 7, 8, 9, 10, 11, 12});  // 2 raw pixels
  ImageBuffer out;
  ASSERT_EQ(Decode(b.data, ".tga", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0x04030201u);
  EXPECT_EQ(PixelAt(out.image(), 2, 0), 0x04030201u);
  // The fourth pixel of the run lands at the start of the second row.
  EXPECT_EQ(PixelAt(out.image(), 0, 1), 0x04030201u);
  EXPECT_EQ(PixelAt(out.image(), 1, 1), 0x08070605u);
  EXPECT_EQ(PixelAt(out.image(), 2, 1), 0x0C0B0A09u);
}

TEST(Tga, MalformedFilesAreRefused) {
  Bytes runPastEnd = TgaHeader(10, 2, 1, 24, 0);
  runPastEnd.u8(0x82).raw({1, 2, 3});  // 3 pixels into 2
  Bytes rawPastEnd = TgaHeader(10, 2, 1, 24, 0);
  rawPastEnd.u8(0x02).raw({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The packet promises two raw pixels, 6 bytes, but only 4 follow.
  Bytes rleCut = TgaHeader(10, 2, 1, 24, 0);
  rleCut.u8(0x01).raw({1, 2, 3, 4});
  Bytes rleNoPacket = TgaHeader(10, 2, 1, 24, 0);
  // A 2 x 2 picture at 24 bits needs 12 bytes, one more than is given.
  Bytes rawCut = TgaHeader(2, 2, 2, 24, 0);
  rawCut.fill(11);
  Bytes zero = TgaHeader(2, 0, 2, 24, 0);
  Bytes depth = TgaHeader(2, 1, 1, 8, 0);
  depth.fill(4);
  Bytes depth16 = TgaHeader(2, 1, 1, 16, 0);
  depth16.fill(4);
  Bytes mapped = TgaHeader(1, 1, 1, 8, 0);
  Bytes type = TgaHeader(7, 1, 1, 24, 0);
  // Byte 0 is the length of the ID field, so the pixels would start 200 bytes after the header,
  // past the end.
  Bytes idPastEnd = TgaHeader(2, 1, 1, 24, 0);
  idPastEnd.data[0] = 200;
  // Declares a colour map of 65,535 entries of 32 bits. Even for a true-colour picture those
  // 262,140 bytes have to be skipped to reach the pixels.
  Bytes mapPastEnd = TgaHeader(2, 1, 1, 24, 0);
  mapPastEnd.data[1] = 1;
  mapPastEnd.data[5] = 0xFF;
  mapPastEnd.data[6] = 0xFF;
  mapPastEnd.data[7] = 32;
  // The first case is one byte short of the 18-byte header. The codes separate data that ends
  // early (kTruncated) from packets that hold more pixels than the picture (kBadPixelData).
  const std::vector<BadCase> cases = {
      {"short header", std::vector<uint8_t>(17, 0), ImageResult::kTruncated},
      {"run past end", runPastEnd.data, ImageResult::kBadPixelData},
      {"raw packet past end", rawPastEnd.data, ImageResult::kBadPixelData},
      {"packet cut", rleCut.data, ImageResult::kTruncated},
      {"no packet", rleNoPacket.data, ImageResult::kTruncated},
      {"pixels cut", rawCut.data, ImageResult::kTruncated},
      {"zero width", zero.data, ImageResult::kBadHeader},
      {"8-bit true colour", depth.data, ImageResult::kBadHeader},
      {"16-bit", depth16.data, ImageResult::kUnsupported},
      {"colour-mapped", mapped.data, ImageResult::kUnsupported},
      {"type 7", type.data, ImageResult::kBadHeader},
      {"id past end", idPastEnd.data, ImageResult::kTruncated},
      {"colour map past end", mapPastEnd.data, ImageResult::kTruncated},
  };
  for (const BadCase& c : cases) {
    ImageBuffer out;
    EXPECT_EQ(Decode(c.bytes, ".tga", out), c.expected) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

TEST(Sgi, VerbatimRgbRowsBottomUp) {
  // Storage 0 is verbatim, with each channel a whole plane. The top-left pixel takes the third
  // byte of each plane, 3, 7 and 11, which gives 0xFF03070B.
  Bytes b = SgiHeader(0, 3, 2, 2, 3);
  b.raw({1, 2, 3, 4});     // red: bottom row, top row
  b.raw({5, 6, 7, 8});     // green
  b.raw({9, 10, 11, 12});  // blue
  ImageBuffer out;
  ASSERT_EQ(Decode(b.data, ".rgb", out), ImageResult::kOk);
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0xFF03070Bu);
  EXPECT_EQ(PixelAt(out.image(), 1, 1), 0xFF02060Au);
}

TEST(Sgi, RunLengthGreyWithAlpha) {
  // 3 x 1, 2 channels (grey, alpha): 2 row offsets, 2 row lengths, then the rows.
  const uint32_t grey = 512 + 16;
  const uint32_t alpha = grey + 3;
  Bytes b = SgiHeader(1, 3, 3, 1, 2);
  // Offsets for both rows, then lengths for both: 16 bytes of tables, which is why the first row
  // starts at 512 + 16. Each length includes the row's end byte.
  b.be32(grey).be32(alpha).be32(3).be32(5);
  b.raw({0x03, 0x40, 0x00});     // grey: a run of three 0x40, end
  b.raw({0x83, 1, 2, 3, 0x00});  // alpha: three literal bytes, end
  ImageBuffer out;
  ASSERT_EQ(Decode(b.data, ".rgba", out), ImageResult::kOk);
  // Alpha comes from the second plane, while the grey value fills all three colours.
  EXPECT_EQ(PixelAt(out.image(), 0, 0), 0x01404040u);
  EXPECT_EQ(PixelAt(out.image(), 2, 0), 0x03404040u);

  // A row whose length leaves out its end byte is cut short.
  b.data[512 + 15] = 4;
  // The changed byte is the low byte of the alpha row's length, 5 before. All three pixels still
  // fit, but DecodeRow runs out before it meets the zero count.
  EXPECT_EQ(Decode(b.data, ".rgb", out), ImageResult::kTruncated);
}

TEST(Sgi, MalformedFilesAreRefused) {
  // The magic number 474 is 0x01DA stored high byte first, so clearing byte 0 breaks it.
  Bytes magic = SgiHeader(0, 2, 1, 1, 1);
  magic.data[0] = 0;
  magic.fill(1);
  Bytes storage = SgiHeader(2, 2, 1, 1, 1);
  storage.fill(1);
  // No pixel data is needed, because the channel width is refused before the data size is looked
  // at.
  Bytes wide = SgiHeader(0, 2, 1, 1, 1);
  wide.data[3] = 2;
  Bytes channels = SgiHeader(0, 3, 1, 1, 5);
  channels.fill(5);
  // Three channels of 2 x 2 need 12 bytes, one more than is given.
  Bytes verbatimCut = SgiHeader(0, 3, 2, 2, 3);
  verbatimCut.fill(11);
  // Two rows need 8 bytes of table each, 16 in all, so 15 must be refused before any entry is
  // read.
  Bytes tableCut = SgiHeader(1, 2, 2, 2, 1);
  tableCut.fill(15);
  Bytes offsetOut = SgiHeader(1, 2, 1, 1, 1);
  offsetOut.be32(0x7FFFFFFF).be32(2).raw({0x01, 0x05, 0});
  // With one row the tables fill bytes 512 to 519, so 520 is the first offset allowed and 512
  // would read a table entry as pixels.
  Bytes offsetIntoTable = SgiHeader(1, 2, 1, 1, 1);
  offsetIntoTable.be32(512).be32(2).raw({0x01, 0x05, 0});
  // A run of five in a row two pixels wide.
  Bytes runOver = SgiHeader(1, 2, 2, 1, 1);
  runOver.be32(520).be32(3).raw({0x05, 0x07, 0});
  // One pixel and then the end byte, which leaves the second pixel unset.
  Bytes runShort = SgiHeader(1, 2, 2, 1, 1);
  runShort.be32(520).be32(3).raw({0x01, 0x07, 0});
  const std::vector<BadCase> cases = {
      {"short header", std::vector<uint8_t>(511, 0), ImageResult::kTruncated},
      {"magic", magic.data, ImageResult::kBadHeader},
      {"storage", storage.data, ImageResult::kBadHeader},
      {"16-bit channels", wide.data, ImageResult::kUnsupported},
      {"5 channels", channels.data, ImageResult::kUnsupported},
      {"pixels cut", verbatimCut.data, ImageResult::kTruncated},
      {"tables cut", tableCut.data, ImageResult::kTruncated},
      {"offset past end", offsetOut.data, ImageResult::kBadHeader},
      {"offset into tables", offsetIntoTable.data, ImageResult::kBadHeader},
      {"run past row", runOver.data, ImageResult::kBadPixelData},
      {"row short", runShort.data, ImageResult::kBadPixelData},
  };
  for (const BadCase& c : cases) {
    ImageBuffer out;
    EXPECT_EQ(Decode(c.bytes, ".rgb", out), c.expected) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

// Makes an opaque picture whose neighbouring pixels differ, which gives the JPEG encoder real
// detail to store. Sides of up to 16 keep x * 16 and y * 16 within one byte.
ImageBuffer Gradient(int width, int height) {
  ImageBuffer picture;
  picture.Create(width, height, kImageArgb8888);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t v = 0xFF000000u | ((x * 16u) << 16) | ((y * 16u) << 8) | ((x * y * 7u) & 0xFF);
      std::memcpy(picture.image().pixels + y * picture.image().pitch + x * 4, &v, 4);
    }
  }
  return picture;
}

TEST(Jpeg, MalformedFilesAreRefused) {
  ImageBuffer picture = Gradient(16, 16);
  std::vector<uint8_t> jpeg;
  // Type 190 means JPEG at quality 90.
  ASSERT_EQ(EncodeToMemory(picture.image(), 190, jpeg), ImageResult::kOk);
  // Cut to 20 bytes, the stream ends before the marker walk finds a scan, so it fails as a header.
  // With only the last 40 bytes gone the headers pass, and the decoder's warning about missing
  // data becomes kDecodeFailed.
  const std::vector<BadCase> cases = {
      {"empty", {}, ImageResult::kTruncated},
      {"no start marker", {0x00, 0x11, 0x22, 0x33, 0x44}, ImageResult::kBadHeader},
      {"header cut", Cut(jpeg, 20), ImageResult::kBadHeader},
      {"data cut", Cut(jpeg, jpeg.size() - 40), ImageResult::kDecodeFailed},
  };
  for (const BadCase& c : cases) {
    ImageBuffer out;
    EXPECT_EQ(Decode(c.bytes, ".jpg", out), c.expected) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

// Small valid files of every decoder: the library's own encoders, and hand-built SGI files
// (run-length and verbatim) since the library writes none.
std::vector<std::pair<std::vector<uint8_t>, const char*>> SampleFiles() {
  // Three equal pixels side by side give the run-length encoder a run, between pixels that differ,
  // and the alpha values vary for the 32-bit types.
  ImageBuffer picture = Argb(5, 3,
                             {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344,
                              0xFF102030, 0xFF102030, 0xFF102030, 0xFF000000, 0xFFFFFFFF});
  // EncodeToMemory writes type 1 with 8 bits for this picture and with 24 bits for the one above,
  // so both BMP layouts are covered.
  ImageBuffer p8;
  p8.Create(5, 3, kImageP8);
  struct Sample {
    const Image* image;
    int type;
    const char* name;
  };
  std::vector<std::pair<std::vector<uint8_t>, const char*>> files;
  for (const Sample s :
       {Sample{&picture.image(), 1, ".bmp"}, Sample{&picture.image(), 2, ".bmp"},
        Sample{&p8.image(), 1, ".bmp"}, Sample{&picture.image(), 3, ".tga"},
        Sample{&picture.image(), 4, ".tga"}, Sample{&picture.image(), 5, ".tga"},
        Sample{&picture.image(), 6, ".tga"}, Sample{&picture.image(), 150, ".jpg"}}) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(EncodeToMemory(*s.image, s.type, bytes), ImageResult::kOk) << s.name << s.type;
    files.emplace_back(std::move(bytes), s.name);
  }
  // The single row starts right after 8 bytes of tables, at 520: a literal packet of two pixels
  // and the end byte, 4 bytes in all.
  Bytes sgi = SgiHeader(1, 3, 2, 1, 1);
  sgi.be32(520).be32(4).raw({0x82, 1, 2, 0});  // the row length counts its end byte
  files.emplace_back(sgi.data, ".rgb");
  // Two by two pixels in four channels take exactly 16 bytes.
  Bytes verbatim = SgiHeader(0, 3, 2, 2, 4);
  verbatim.fill(16, 0x40);
  files.emplace_back(verbatim.data, ".rgba");
  return files;
}

// Decodes bytes both ways; a refused picture leaves nothing behind. True when it decoded.
bool DecodeEitherWay(const std::vector<uint8_t>& bytes, const char* name) {
  ImageBuffer out;
  const bool decoded = Decode(bytes, name, out) == ImageResult::kOk;
  if (decoded) {
    EXPECT_FALSE(out.empty());
  } else {
    EXPECT_TRUE(out.empty());
  }
  // The header may be readable even when the pixels are not, so the two results need not agree;
  // only a reported size has to be positive.
  ImageInfo info;
  if (ReadInfoFromMemory(bytes.data(), bytes.size(), name, info) == ImageResult::kOk) {
    EXPECT_GT(info.width, 0);
    EXPECT_GT(info.height, 0);
  }
  return decoded;
}

// Every prefix and a sweep of single-byte changes of small valid files: refused or decoded,
// never a read outside the data (the sanitizers watch).
TEST(AllDecoders, SurviveCutsAndFlippedBytes) {
  const auto files = SampleFiles();
  int flipsRefused = 0;
  int flipsDecoded = 0;
  for (const auto& [bytes, name] : files) {
    // Every prefix up to the whole file: the empty one is refused, the whole one decodes.
    int cutsRefused = 0;
    int cutsDecoded = 0;
    // The bound is inclusive, so the last round decodes the whole file.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
      // Each prefix gets a vector of its own, so a read past the cut leaves the vector's contents
      // and doesn't quietly land in the rest of the file.
      const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
      (DecodeEitherWay(part, name) ? cutsDecoded : cutsRefused) += 1;
    }
    // Counted per file, so a sample that never decodes can't hide behind the others. The byte
    // changes below are counted over all files together.
    EXPECT_GT(cutsRefused, 0) << name;
    EXPECT_GT(cutsDecoded, 0) << name;
    for (size_t at = 0; at < bytes.size(); ++at) {
      // Clears the byte, sets all its bits, or sets only the top one, which drives counts, sizes
      // and packet kinds to their extremes. A value equal to the original byte leaves the file
      // valid.
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x80}}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] = value;
        (DecodeEitherWay(changed, name) ? flipsDecoded : flipsRefused) += 1;
      }
    }
  }
  EXPECT_GT(flipsRefused, 0);
  EXPECT_GT(flipsDecoded, 0);
}

// Fixed-seed random damage (cuts, changed bytes, boundary words, random bytes) of the same
// files.
TEST(AllDecoders, SurviveRandomDamage) {
  for (const auto& [bytes, name] : SampleFiles()) {
    // Seeded afresh for each file, so a failure can be repeated.
    testkit::ByteMutator mutator(0x5EED0001u);
    for (int i = 0; i < 1500; ++i) DecodeEitherWay(mutator.Next(bytes), name);
  }
}

// Headers that announce big pictures over a few bytes of data are refused before the pixels are
// allocated: a damaged file never costs more memory than a small fraction of what it announces.
TEST(AllDecoders, HugeHeadersOverLittleDataAllocateNothingBig) {
  // A frame of 4122 x 14897 and a scan header, but no quantisation tables and no scan data.
  Bytes jpegNoTables;
  // The frame length of 17 is 2 for itself, 6 fixed bytes and 3 for each of three components.
  // WalkJpegHeaders accepts the frame and refuses at the scan, where table 0 has not been defined.
  jpegNoTables.raw({0xFF, 0xD8, 0xFF, 0xC0}).be16(17).u8(8).be16(14897).be16(4122).u8(3);
  jpegNoTables.raw({1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
  jpegNoTables.raw({0xFF, 0xDA}).be16(12).u8(3).raw({1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
  // Guards the hand-built layout: 2 + 19 + 14 bytes.
  ASSERT_EQ(jpegNoTables.data.size(), 35u);
  // The same frame at 4000 x 4000 with its table, but a scan of two bytes.
  Bytes jpegShortScan;
  jpegShortScan.raw({0xFF, 0xD8, 0xFF, 0xDB}).be16(67).u8(0).fill(64, 1);
  // One component at 4000 x 4000 makes 500 x 500 = 250,000 blocks, while two scan bytes can hold
  // at most 8, so DecodeJpeg stops before it creates a decoder.
  jpegShortScan.raw({0xFF, 0xC0}).be16(11).u8(8).be16(4000).be16(4000).u8(1).raw({1, 0x11, 0});
  jpegShortScan.raw({0xFF, 0xDA}).be16(8).u8(1).raw({1, 0x00, 0, 63, 0}).raw({0x12, 0x34});
  // Run-length Targa headers of 11008 x 1536 and 4096 x 2048 with no packets at all.
  Bytes tgaHuge = TgaHeader(10, 11008, 1536, 32, 0);
  Bytes tgaBig = TgaHeader(10, 4096, 2048, 32, 0);
  // A single run of two pixels for a picture of more than eight million.
  tgaBig.raw({0x81, 1, 2, 3, 4});
  const std::vector<BadCase> cases = {
      {"jpeg without tables", jpegNoTables.data, ImageResult::kBadHeader},
      {"jpeg scan too short for its frame", jpegShortScan.data, ImageResult::kTruncated},
      {"tga beyond the size limit", tgaHuge.data, ImageResult::kTooLarge},
      {"tga packets too few for the picture", tgaBig.data, ImageResult::kTruncated},
  };
  for (const BadCase& c : cases) {
    for (const char* name : {".jpg", ".tga"}) {
      // The first letter of a case's label picks its decoder, so JPEG cases must start with "j"
      // and Targa cases must not.
      if ((c.what[0] == 'j') != (name[1] == 'j')) continue;
      // Reset right before decoding, so that building the test files doesn't count.
      test::ResetLargestAllocation();
      ImageBuffer out;
      EXPECT_EQ(Decode(c.bytes, name, out), c.expected) << c.what;
      EXPECT_TRUE(out.empty()) << c.what;
      // The limit is 1 MiB. The pixels of the 4000 x 4000 picture alone would take 64,000,000
      // bytes, so allocating them early can't go unnoticed.
      EXPECT_LT(test::LargestAllocation(), size_t{1} << 20) << c.what;
    }
  }
}

// The smallest run-length data a picture can have still decodes.
TEST(Tga, RunLengthPictureOfManyPacketsDecodes) {
  // Four runs of 128 and one of 88 cover the 600 pixels with the fewest bytes possible.
  ImageBuffer out;
  Bytes exact = TgaHeader(10, 300, 2, 24, 0);
  // 0xFF is a run with a stored count of 127, meaning 128 pixels, the longest a packet can
  // describe. Rows are 300 pixels wide, so the third run crosses into the second row.
  for (int i = 0; i < 4; ++i) exact.u8(0xFF).raw({9, 8, 7});
  exact.u8(0x80 | 87).raw({9, 8, 7});
  ASSERT_EQ(Decode(exact.data, ".tga", out), ImageResult::kOk);
  // The very last pixel, which shows that the final packet was used in full.
  EXPECT_EQ(PixelAt(out.image(), 299, 1), 0xFF070809u);
}

}  // namespace
}  // namespace zw::image
