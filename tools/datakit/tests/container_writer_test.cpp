/*
 * Tests the sine table's values and the packing of members into container files. The container
 * tests work on real files in a scratch folder: they write, compare the bytes, reopen one
 * container through the archive layer, and provoke failures with paths that cannot be written.
 */
#include "tools/datakit/container_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/archive/archive.h"
#include "tools/datakit/sine_list.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Joins two bytes, low one first; the cast restores the sign, so FA FF becomes 0xFFFA and reads as
// -6.
int16_t SineAt(const datakit::Bytes& b, int a) {
  return static_cast<int16_t>(b[2 * a] | (b[2 * a + 1] << 8));
}

}  // namespace

TEST(SineList, ValuesAtTheCardinalAnglesAndRounding) {
  datakit::Bytes s = datakit::MakeSineList();
  // 4096 entries of two bytes. The test stops here on a wrong size, as the reads below would
  // otherwise go past the end.
  ASSERT_EQ(s.size(), 8192u);
  struct Case {
    int angle;
    int16_t value;
  };
  for (Case c : {Case{0, 0}, Case{1024, 4096}, Case{2048, 0}, Case{3072, -4096},
                 Case{512, 2896},  // 2896.31 rounds down
                 Case{1, 6},       // 6.28 rounds down
                 Case{3, 19},      // 18.85 rounds up
                 Case{4095, -6}}) {
    EXPECT_EQ(SineAt(s, c.angle), c.value) << c.angle;
  }
}

TEST(ContainerWriter, SameMembersGiveTheSameBytes) {
  testkit::ScratchFolder scratch;
  const std::string dir = scratch.Path().string();
  datakit::MemberMap members = {{"Data/sinelist.dat", datakit::MakeSineList()},
                                {"B/tiny.txt", {'h', 'i'}}};
  std::string error;
  ASSERT_TRUE(datakit::WriteContainer(members, dir + "/one.cpr", &error)) << error;
  ASSERT_TRUE(datakit::WriteContainer(members, dir + "/two.cpr", &error)) << error;
  EXPECT_EQ(testkit::ReadAll(dir + "/one.cpr"), testkit::ReadAll(dir + "/two.cpr"));
  // The temporary file must be gone after a successful write.
  EXPECT_FALSE(fs::exists(dir + "/one.cpr.tmp"));

  // Two equally broken files would also compare equal, so one is opened through the archive layer
  // and a member's length is checked.
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, (dir + "/one.cpr").c_str()), 1);
  ArcMember* m = arc_CreateFile(c, "Data/sinelist.dat");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(arc_FileLength(m), 8192);
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
}

TEST(ContainerWriter, PacksAFolderByRelativeNames) {
  testkit::ScratchFolder scratch;
  const std::string dir = scratch.Path().string();
  fs::create_directories(dir + "/in/Data/Sub");
  // The unnamed stream closes at the end of the statement, so the contents are on file before the
  // folder is collected.
  std::ofstream(dir + "/in/Data/Sub/a.bin", std::ios::binary) << "abc";
  std::ofstream(dir + "/in/top.txt", std::ios::binary) << "top";
  datakit::MemberMap members;
  std::string error;
  ASSERT_TRUE(datakit::CollectFolder(dir + "/in", &members, &error)) << error;
  // Just the two files count; the folders Data and Sub get no members of their own.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members.count("Data/Sub/a.bin"), 1u);
  EXPECT_EQ(members.count("top.txt"), 1u);
  // A missing folder is an error, not an empty result.
  EXPECT_FALSE(datakit::CollectFolder(dir + "/missing", &members, &error));
}

TEST(ContainerWriter, UnwritablePlaceIsReported) {
  testkit::ScratchFolder scratch;
  const std::string dir = scratch.Path().string();
  std::ofstream(dir + "/file") << "x";  // a file where a folder would have to be
  std::string error;
  EXPECT_FALSE(datakit::WriteContainer({{"a", {1}}}, dir + "/file/out.cpr", &error));
  EXPECT_FALSE(error.empty());

  // A folder in the container's place: the written container cannot take its name, and the
  // temporary file does not stay behind.
  fs::create_directories(dir + "/taken.cpr/inside");
  // Cleared so that the message from the first failure cannot satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(datakit::WriteContainer({{"a", {1}}}, dir + "/taken.cpr", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir + "/taken.cpr.tmp"));
}
