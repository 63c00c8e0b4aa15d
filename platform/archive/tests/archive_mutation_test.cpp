// Damaged ZIP containers and text files through the archive layer and CGameFile: each is
// taken or refused, nothing is read outside a buffer, and a refused archive leaves the
// container as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/game_file.h"
#include "tools/datakit/container_writer.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/scratch_folder.h"

namespace {

using Bytes = testkit::MutationBytes;

// The spellings ValidContainer stores: a text, an empty member and a longer run of one byte.
const char* const kMemberNames[] = {"Data/Lines.txt", "Data/Empty.dat", "Data/Sub/Mixed.Bin"};

void WriteFile(const std::string& path, const Bytes& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the caller opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  const std::string s = testkit::ReadAll(path);
  return Bytes(s.begin(), s.end());
}

// Reads every line of an open file; the lines must fit the buffer and the reading must end.
void ReadAllLines(CGameFile* file, int32_t length) {
  // Room for 16 bytes and the terminator, so the longest line of ValidText has to come back in
  // pieces.
  char line[17];
  int lines = 0;
  while (char* got = file->ReadLine(line, sizeof line)) {
    ASSERT_LT(std::strlen(got), sizeof line);
    // Empty lines are skipped, so each line should use up at least one byte. The 13 bytes of
    // Data/Lines.txt allow 14 lines here and give three; a reader stuck in place soon passes the
    // bound.
    ASSERT_LE(++lines, length + 1) << "the line reader does not advance";
  }
  EXPECT_TRUE(file->IsEof());
}

Bytes ValidContainer(const testkit::ScratchFolder& dir) {
  const datakit::MemberMap members = {
      {kMemberNames[0], {'a', 'b', '\r', '\n', '\r', '\n', 'c', 'd', '\n', 'l', 'a', 's', 't'}},
      {kMemberNames[1], {}},
      {kMemberNames[2], Bytes(300, 'x')},
  };
  std::string error;
  const std::string path = dir.File("valid.cpr");
  EXPECT_TRUE(datakit::WriteContainer(members, path, &error)) << error;
  return ReadFile(path);
}

void CheckContainer(const testkit::ScratchFolder& dir, const Bytes& b) {
  const std::string path = dir.File("Main.cpr");
  WriteFile(path, b);
  ArcContainer* container = arc_CreateContainerEx("Talvar", 1);
  // A sound folder goes in first, so that the end of the check can tell whether the damaged
  // archive disturbed what was already there.
  ASSERT_EQ(arc_AppendArchive(container, dir.File("base").c_str()), 1);
  const int taken = arc_AppendArchive(container, path.c_str());
  ASSERT_TRUE(taken == 0 || taken == 1);
  for (const char* name : kMemberNames) {
    CGameFile file(container);
    // Damage may hit one member only, so a member that does not open is accepted even when the
    // archive was taken.
    if (!file.Open(name, kGameFileRead)) continue;
    EXPECT_EQ(taken, 1) << "a refused archive lends its members";
    const int32_t length = file.GetLength();
    ASSERT_GE(length, 0);
    ReadAllLines(&file, length);
    // Reading the lines left the position at the end.
    file.Seek(0, 0);
    // One byte more than the member holds: the read must stop at the length, and an empty member
    // still gets a real buffer.
    Bytes whole(static_cast<size_t>(length) + 1);
    EXPECT_EQ(file.Read(whole.data(), length + 1), length);
  }
  // The archive appended before is untouched either way.
  ArcMember* keep = arc_CreateFile(container, "Base/Keep.txt");
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(arc_FileLength(keep), 4);
  arc_ReleaseFile(keep);
  arc_ReleaseContainer(container);
}

// Mixes CR LF, bare LF, a run ending in a bare CR, a line longer than the reader's buffer and a
// last line without an end.
Bytes ValidText() {
  const std::string text =
      "erste Zeile\r\nzweite\n\n\rdritte Zeile, die länger ist als der Puffer\nende";
  return Bytes(text.begin(), text.end());
}

// A disk file read line by line, as the game reads its text files without a container.
void CheckDiskLines(const testkit::ScratchFolder& dir, const Bytes& b) {
  const std::string path = dir.File("lines.txt");
  WriteFile(path, b);
  CGameFile file;
  ASSERT_TRUE(file.Open(path.c_str(), kGameFileRead));
  ReadAllLines(&file, static_cast<int32_t>(b.size()));
}

struct Format {
  const char* name;
  int cases;
  // Gets the folder because a container has to be written to disk before its bytes can be read
  // back.
  std::function<Bytes(const testkit::ScratchFolder&)> valid;
  std::function<void(const testkit::ScratchFolder&, const Bytes&)> check;
};

const std::vector<Format>& Formats() {
  // A static inside the function is built at first use, so the instantiation below can ask for its
  // size and names at any time.
  static const std::vector<Format> formats = {
      {"zip_container", 1500, ValidContainer, CheckContainer},
      {"text_lines", 2000, [](const testkit::ScratchFolder&) { return ValidText(); },
       CheckDiskLines},
  };
  return formats;
}

class ArchiveMutation : public ::testing::TestWithParam<size_t> {};

TEST_P(ArchiveMutation, DamagedInputIsTakenOrRefusedSafely) {
  const Format& f = Formats()[GetParam()];
  testkit::ScratchFolder dir("base/Base");
  WriteFile(dir.File("base/Base/Keep.txt"), {'k', 'e', 'e', 'p'});
  const Bytes valid = f.valid(dir);
  ASSERT_FALSE(valid.empty());
  // The undamaged input goes first, so a fault in the check itself is not put down to the damage.
  f.check(dir, valid);
  // The start value is fixed for each format: 7001 for the container, 7002 for the text.
  testkit::ByteMutator mutator(7001u + static_cast<uint32_t>(GetParam()));
  for (int i = 0; i < f.cases; ++i) {
    SCOPED_TRACE(i);
    f.check(dir, mutator.Next(valid));
    // A failed ASSERT leaves only the function it stands in, so the loop has to look for it and
    // stop at the first bad case.
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ArchiveMutation, ::testing::Range<size_t>(0, Formats().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return Formats()[info.param].name;
                         });

}  // namespace
