/*
 * Exercises the byte sources that pictures are read from, and the loaders' answer to broken input.
 * A source hands out a pointer for an offset and length through Acquire and takes it back through
 * Release; a range outside its length gives null. Sources are reference counted, and a sub-range
 * keeps its parent alive. The later tests push malformed files through both load calls and read
 * whole files through the resource functions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "renderer/core/resource_stream.h"
#include "renderer/core/tests/renderer_fixture.h"
#include "renderer/core/texture_source.h"

namespace {

using prs_test::RendererTest;

class TextureSourceTest : public RendererTest {};

TEST_F(TextureSourceTest, SubRangeReadsItsPartOfTheParent) {
  std::vector<uint8_t> bytes(200);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  AddFile("c.tex", bytes);
  prs::TextureDataSource* container = prs::TextureSource_Open("c.tex", Archive());
  ASSERT_NE(container, nullptr);
  // Byte i of the parent holds the value i, so a range of 100 bytes from offset 24 must read 24
  // first and 24 + 99 = 123 last.
  auto* range = new prs::SubRangeSource(".tga", 24, 100, container);
  EXPECT_STREQ(range->GetName(), "c.tex");
  EXPECT_STREQ(range->DecoderName(), ".tga");
  EXPECT_EQ(range->GetOffset(), 24);
  const uint8_t* p = range->Acquire(0, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 24);
  EXPECT_EQ(p[99], 123);
  range->Release(p);
  // 1 + 100 ends one byte behind the range, although the 200-byte parent could still supply it.
  EXPECT_EQ(range->Acquire(1, 100), nullptr);  // past the range's end
  EXPECT_EQ(range->Acquire(-1, 4), nullptr);
  // Releasing the last reference of the range releases the container too.
  EXPECT_EQ(container->References(), 2);
  // One of the two references came from opening the container, the other is held by the range.
  // Giving up the first leaves the container usable until the range goes.
  container->ReleaseRef();
  EXPECT_EQ(container->References(), 1);
  range->ReleaseRef();
}

TEST_F(TextureSourceTest, ReadMemberReopensAfterCloseAndRefusesShortReads) {
  std::vector<uint8_t> bytes = {10, 11, 12, 13, 14, 15};
  AddFile("m.bin", bytes);
  ArcMember* member = arc_CreateFile(Archive(), "m.bin");
  ASSERT_NE(member, nullptr);
  auto* source = new prs::ArchiveMemberSource(Archive(), member, "m.bin", 6);
  const uint8_t* p = source->Acquire(2, 3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 12);
  source->Release(p);
  source->CloseMember();
  EXPECT_FALSE(source->MemberOpen());
  p = source->Acquire(0, 6);  // reopened by name
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(source->MemberOpen());
  source->Release(p);
  EXPECT_EQ(source->Acquire(4, 4), nullptr);  // past the end
  source->ReleaseRef();
  // A member that is shorter than the length its source was made with fails the acquire.
  ArcMember* shortMember = arc_CreateFile(Archive(), "m.bin");
  // The caller states the length, here 100 for a member of 6 bytes, so the bounds check passes and
  // the short read itself has to fail.
  auto* lying = new prs::ArchiveMemberSource(Archive(), shortMember, "m.bin", 100);
  EXPECT_EQ(lying->Acquire(0, 100), nullptr);
  lying->ReleaseRef();
  EXPECT_EQ(prs::TextureSource_Open("absent.bin", Archive()), nullptr);
  EXPECT_EQ(prs::TextureSource_Open("m.bin", nullptr), nullptr);
}

TEST_F(TextureSourceTest, MalformedPicturesAreRefused) {
  std::vector<uint8_t> bmp = prs_test::Bmp8(4, 4, std::vector<uint8_t>(16, 1), {0, 0xFFFFFF});
  struct Bad {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // The huge.tga entry is a bare 18-byte header for 65535 x 65535 pixels of 32 bits. That is over
  // 17 billion bytes, more than a 32-bit size can hold, with no pixel data behind it.
  std::vector<Bad> bad = {
      {"cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60)},
      {"cut2.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 3)},
      {"empty.tga", {}},
      {"junk.jpg", {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3}},
      {"huge.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0x28}},
      {"noext", {1, 2, 3, 4}},
  };
  for (const Bad& b : bad) {
    AddFile(b.name, b.bytes);
    EXPECT_EQ(prs_LoadTexture(b.name, 1, 0), nullptr) << b.name;
    EXPECT_EQ(prs_LoadMemoryTexture(b.name, 0), nullptr) << b.name;
  }
  // None of the failed loads may leave a half-made texture in id 1.
  EXPECT_EQ(prs_GetTexture(1), nullptr);
}

}  // namespace
namespace {
TEST_F(TextureSourceTest, ResourceReadsGoThroughTheArchive) {
  AddFile("Data/r.bin", {1, 2, 3});
  // Lookup ignores upper and lower case.
  EXPECT_TRUE(prs::Res_Exists("data/R.BIN"));
  EXPECT_FALSE(prs::Res_Exists("Data/none.bin"));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(prs::Res_ReadAll("Data/r.bin", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(prs::Res_ReadAll("Data/none.bin", bytes));
  // A failed read empties the vector, so the three bytes of the earlier read cannot be mistaken
  // for its result.
  EXPECT_TRUE(bytes.empty());
}
}  // namespace
