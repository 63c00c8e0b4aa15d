/*
 * Runs the archive calls, CGameFile and the path functions on small files that the tests write
 * into scratch folders of their own. The BothForms tests run twice, on a ZIP container and on a
 * folder with the same members, and expect the same answers from both. The tests of false sizes
 * and checksums write a good container first, change bytes in it and open it again. The usual
 * order is to create a container, append archives, open and release members and release the
 * container last; one large-member test releases the container first on purpose. The disk tests
 * use no container.
 */
#include "platform/archive/archive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/archive/game_file.h"
#include "platform/archive/path_resolver.h"
#include "tools/datakit/container_writer.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/zip_members.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Parent folders are made on the way, so a test can name a nested file directly.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

datakit::Bytes ToBytes(const std::string& s) { return datakit::Bytes(s.begin(), s.end()); }

// A ZIP container and a folder with the same members.
struct Fixture {
  // Declared first because the initialisers of both paths below use it.
  testkit::ScratchFolder dir;
  std::string zip_path = dir.File("Main.cpr");
  std::string folder_path = dir.File("folder");
  // Tests below count on these sizes: Lines.txt has 2 + 4 + 2 + 1 + 4 = 13 bytes, Mixed.Bin has
  // 100 + 3 = 103.
  datakit::MemberMap members = {
      {"Data/Lines.txt", ToBytes("ab\r\n\r\ncd\nlast")},
      {"Data/Empty.dat", {}},
      {"Data/Sub/Mixed.Bin", ToBytes(std::string(100, 'x') + "end")},
  };
  Fixture() {
    std::string error;
    // ASSERT cannot be used in a constructor, so a container that fails to be written is reported
    // and the test goes on.
    EXPECT_TRUE(datakit::WriteContainer(members, zip_path, &error)) << error;
    for (const auto& [name, bytes] : members) {
      WriteBytes(folder_path + "/" + name, std::string(bytes.begin(), bytes.end()));
    }
  }
};

ArcContainer* OpenContainer(const std::string& archive) {
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  // EXPECT, since ASSERT returns without a value and this function returns one.
  EXPECT_EQ(arc_AppendArchive(c, archive.c_str()), 1) << archive;
  return c;
}

std::string ReadAll(ArcMember* m) {
  // Takes the length of the whole member but reads from the current position, so the member must
  // stand at its start. The caller still has to release it.
  std::string s(static_cast<size_t>(arc_FileLength(m)), '\0');
  EXPECT_EQ(arc_Read(m, s.data(), static_cast<int32_t>(s.size())), static_cast<int32_t>(s.size()));
  return s;
}

}  // namespace

// The parameter picks the form: true for the ZIP, false for the folder. Each test gets its own
// object and thus a freshly written Fixture.
class BothForms : public ::testing::TestWithParam<bool> {
 protected:
  Fixture fx;
  ArcContainer* container = nullptr;
  void SetUp() override { container = OpenContainer(GetParam() ? fx.zip_path : fx.folder_path); }
  // Runs after the test body has ended, also after a failed ASSERT, so CGameFile objects local to
  // the body are gone before the container is released.
  void TearDown() override { arc_ReleaseContainer(container); }
};

// Turns the parameter into the test name's ending, Zip or Folder, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Archive, BothForms, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Zip" : "Folder"; });

TEST_P(BothForms, ReadsMemberWhole) {
  ArcMember* m = arc_CreateFile(container, "Data/Sub/Mixed.Bin");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(arc_FileLength(m), 103);
  EXPECT_EQ(ReadAll(m), std::string(100, 'x') + "end");
  EXPECT_EQ(std::string(arc_FileName(m)), "Data/Sub/Mixed.Bin");
  arc_ReleaseFile(m);
}

TEST_P(BothForms, NamesMatchInAnyCaseAndSeparator) {
  // Covers lower case, upper case with backslashes, doubled separators of both kinds and a leading
  // "./".
  for (const char* name : {"data/sub/mixed.bin", "DATA\\SUB\\MIXED.BIN", "Data//Sub\\\\Mixed.bin",
                           "./Data/Sub/Mixed.Bin"}) {
    ArcMember* m = arc_CreateFile(container, name);
    EXPECT_NE(m, nullptr) << name;
    arc_ReleaseFile(m);
  }
  EXPECT_EQ(arc_CreateFile(container, "Data/Sub/Missing.bin"), nullptr);
}

TEST_P(BothForms, NamesThatWouldLeaveTheArchiveAreRefused) {
  // Lies beside the folder archive, so "../outside.txt" names a file that exists there: null then
  // shows a refusal and not just a missing file.
  WriteBytes(fx.dir.File("outside.txt"), "secret");
  for (const char* name : {"../outside.txt", "Data/../../outside.txt", "/etc/passwd",
                           "\\etc\\passwd", "C:outside.txt", "c:/outside.txt", "", ".."}) {
    EXPECT_EQ(arc_CreateFile(container, name), nullptr) << name;
    // The second way to open a member must refuse the same names; it takes its arguments in the
    // other order.
    EXPECT_EQ(cpr_OpenFile(name, container), nullptr) << name;
  }
}

TEST_P(BothForms, ShortReadReturnsTheCountRead) {
  ArcMember* m = arc_CreateFile(container, "Data/Sub/Mixed.Bin");
  ASSERT_NE(m, nullptr);
  char buffer[200];
  EXPECT_EQ(arc_Seek(m, 90, 0), 90);
  // From 90 only 103 - 90 = 13 bytes are left, and the next read at the end gives 0.
  EXPECT_EQ(arc_Read(m, buffer, 200), 13);
  EXPECT_EQ(arc_Read(m, buffer, 200), 0);
  // Origin 2 counts from the end: 103 - 5 = 98.
  EXPECT_EQ(arc_Seek(m, -5, 2), 98);
  EXPECT_EQ(arc_Seek(m, 1000, 0), 103);  // clamped to the end
  // Origin 1 counts from the current position: 103 - 1000 lies before the start and is clamped to
  // 0.
  EXPECT_EQ(arc_Seek(m, -1000, 1), 0);
  // 7 is no origin, which is an error and not a clamp.
  EXPECT_EQ(arc_Seek(m, 0, 7), -1);
  arc_ReleaseFile(m);
}

TEST_P(BothForms, MappingGivesTheMemberBytes) {
  const void* data = nullptr;
  int32_t length = 0;
  // The name is asked in lower case on purpose: mapping matches names as opening does.
  ArcMapping* map = arc_CreateMemMapped(container, "data/lines.txt", &data, &length);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(length)),
            "ab\r\n\r\ncd\nlast");
  arc_ReleaseMemMapped(container, map);
  EXPECT_EQ(arc_CreateMemMapped(container, "nope", &data, &length), nullptr);
}

TEST_P(BothForms, NotesEveryNameAskedOnceWithWhetherItWasFound) {
  const void* data = nullptr;
  int32_t length = 0;
  arc_ReleaseFile(arc_CreateFile(container, "Data/Empty.dat"));  // before noting: not noted
  arc_NoteRequests(container, 1);
  arc_ReleaseFile(arc_CreateFile(container, "Data/Sub/Mixed.Bin"));
  // Asked a second time, it must not add a second entry.
  arc_ReleaseFile(arc_CreateFile(container, "Data/Sub/Mixed.Bin"));
  EXPECT_EQ(arc_CreateFile(container, "Data/Missing.dat"), nullptr);
  arc_ReleaseMemMapped(container, arc_CreateMemMapped(container, "data/lines.txt", &data, &length));
  CGameFile probe(container);
  // A mere probe counts as a request.
  EXPECT_FALSE(probe.Exists("Data/Probed.dat"));
  // A refused name is noted too, as not found.
  EXPECT_EQ(cpr_OpenFile("../outside.txt", container), nullptr);
  arc_NoteRequests(container, 0);
  arc_ReleaseFile(arc_CreateFile(container, "Data/Empty.dat"));  // after: not noted either

  // In the order of the first request and in the spelling asked for, not the one stored:
  // "data/lines.txt" stays in lower case.
  const std::vector<std::pair<std::string, int>> expected = {{"Data/Sub/Mixed.Bin", 1},
                                                             {"Data/Missing.dat", 0},
                                                             {"data/lines.txt", 1},
                                                             {"Data/Probed.dat", 0},
                                                             {"../outside.txt", 0}};
  // ASSERT, because the loop below reads one noted entry for each expected one.
  ASSERT_EQ(arc_NotedCount(container), static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    // Starts at a value that is neither answer, so a call that leaves it unset shows up.
    int found = -1;
    const char* name = arc_NotedName(container, static_cast<int32_t>(i), &found);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name, expected[i].first);
    EXPECT_EQ(found, expected[i].second) << name;
  }
  // The first index past the list and a negative one give null; the pointer for the found flag may
  // be null as well.
  EXPECT_EQ(arc_NotedName(container, static_cast<int32_t>(expected.size()), nullptr), nullptr);
  EXPECT_EQ(arc_NotedName(container, -1, nullptr), nullptr);
  // Switching on again starts a new list.
  arc_NoteRequests(container, 1);
  EXPECT_EQ(arc_NotedCount(container), 0);
  // A null container counts as an empty list, and switching its notes on does nothing.
  EXPECT_EQ(arc_NotedCount(nullptr), 0);
  EXPECT_EQ(arc_NotedName(nullptr, 0, nullptr), nullptr);
  arc_NoteRequests(nullptr, 1);
}

TEST_P(BothForms, GameFileReadsLinesFromTheContainer) {
  CGameFile f(container);
  ASSERT_TRUE(f.Open("Data/Lines.txt", kGameFileRead));
  char line[64];
  ASSERT_NE(f.ReadLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "ab");
  // 2 bytes of text and 4 of line ends: the whole run is consumed with the line before it, not
  // with the next.
  EXPECT_EQ(f.GetPosition(), 6);  // at the c, past the CR LF CR LF run
  ASSERT_NE(f.ReadLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "cd");
  ASSERT_NE(f.ReadLine(line, sizeof line), nullptr);
  EXPECT_STREQ(line, "last");
  // "last" has no line end, so the end of the member closes it and only the call after it returns
  // null.
  EXPECT_EQ(f.ReadLine(line, sizeof line), nullptr);
  EXPECT_TRUE(f.IsEof());
}

TEST_P(BothForms, GameFileIsEofOnEmptyMember) {
  CGameFile f(container);
  ASSERT_TRUE(f.Open("Data/Empty.dat", kGameFileRead));
  EXPECT_EQ(f.GetLength(), 0);
  // True straight after opening, before any read has run into the end.
  EXPECT_TRUE(f.IsEof());
  char line[8];
  EXPECT_EQ(f.ReadLine(line, sizeof line), nullptr);
}

TEST_P(BothForms, OpenFromOnAnOpenObjectKeepsTheOpenFile) {
  // Created without a container: OpenFrom supplies it.
  CGameFile f;
  ASSERT_TRUE(f.OpenFrom(container, "Data/Lines.txt", kGameFileRead));
  // Refused because a file is open; the checks below show that the first file and its position
  // were left alone.
  EXPECT_EQ(f.OpenFrom(container, "Data/Sub/Mixed.Bin", kGameFileRead), 0);
  EXPECT_EQ(f.GetLength(), 13);
  char c;
  EXPECT_EQ(f.Read(&c, 1), 1);
  EXPECT_EQ(c, 'a');
  f.Close();
  // After Close the same object can be used again.
  EXPECT_TRUE(f.OpenFrom(container, "Data/Sub/Mixed.Bin", kGameFileRead));
  EXPECT_EQ(f.GetLength(), 103);
}

TEST_P(BothForms, GameFileExistsLeavesPositionAtZero) {
  CGameFile f(container);
  // Found although the member is empty: existing does not depend on the length.
  EXPECT_TRUE(f.Exists("DATA/EMPTY.DAT"));
  EXPECT_FALSE(f.Exists("Data/none.dat"));
  // The object must come out of both probes ready for a real Open.
  EXPECT_EQ(f.GetPosition(), 0);
  EXPECT_FALSE(f.IsOpen());
}

TEST(Archive, SameBytesThroughZipAndFolder) {
  Fixture fx;
  ArcContainer* zip = OpenContainer(fx.zip_path);
  ArcContainer* folder = OpenContainer(fx.folder_path);
  // The names come from the Fixture's own list, so a member added there is compared here too.
  for (const auto& [name, bytes] : fx.members) {
    ArcMember* a = arc_CreateFile(zip, name.c_str());
    ArcMember* b = arc_CreateFile(folder, name.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ReadAll(a), ReadAll(b)) << name;
    arc_ReleaseFile(a);
    arc_ReleaseFile(b);
  }
  arc_ReleaseContainer(zip);
  arc_ReleaseContainer(folder);
}

TEST(Archive, MissingTruncatedOrCorruptContainerIsLeftOut) {
  Fixture fx;
  const std::string whole = testkit::ReadAll(fx.zip_path);
  // Makes sure that cutting 30 bytes below leaves something of the file.
  ASSERT_GT(whole.size(), 40u);

  std::string truncated = fx.dir.File("truncated.cpr");
  // The record that closes a ZIP directory takes 22 bytes when it has no comment, so cutting 30
  // removes it together with the end of the directory.
  WriteBytes(truncated, whole.substr(0, whole.size() - 30));
  std::string garbage = fx.dir.File("garbage.cpr");
  WriteBytes(garbage, "this is not an archive at all");
  std::string empty = fx.dir.File("empty.cpr");
  WriteBytes(empty, "");

  for (const std::string& path : {fx.dir.File("absent.cpr"), truncated, garbage, empty}) {
    ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
    EXPECT_EQ(arc_AppendArchive(c, path.c_str()), 0) << path;
    // The container itself stays usable after a failed append; it just holds no members.
    EXPECT_EQ(arc_CreateFile(c, "Data/Lines.txt"), nullptr);
    CGameFile f(c);
    // With a container set, a member that is missing is not looked for on the disk instead.
    EXPECT_FALSE(f.Open("Data/Lines.txt", kGameFileRead));
    arc_ReleaseContainer(c);
  }
}

TEST(Archive, DamagedMemberIsNotReturned) {
  Fixture fx;
  std::fstream io(fx.zip_path, std::ios::binary | std::ios::in | std::ios::out);
  std::string whole((std::istreambuf_iterator<char>(io)), std::istreambuf_iterator<char>());
  // The stored 100 x 'x' run sits in one member: flip a byte of its deflated data.
  size_t at = whole.find("Data/Sub/Mixed.Bin");
  ASSERT_NE(at, std::string::npos);
  // The name is 18 bytes long, so with no extra field the data starts at at + 18 and this is its
  // third byte. A file stream also needs a seek between reading and writing.
  io.seekp(static_cast<std::streamoff>(at + 18 + 2));
  io.put('\x55');
  io.close();
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  // Both outcomes are right: the archive may be refused as a whole, but if it is taken this member
  // must not open.
  if (arc_AppendArchive(c, fx.zip_path.c_str()) == 1) {
    EXPECT_EQ(arc_CreateFile(c, "Data/Sub/Mixed.Bin"), nullptr);
  }
  arc_ReleaseContainer(c);
}

TEST(Archive, NullHandlesAreHarmless) {
  EXPECT_EQ(arc_CreateFile(nullptr, "x"), nullptr);
  EXPECT_EQ(cpr_OpenFile("x", nullptr), nullptr);
  EXPECT_EQ(arc_Read(nullptr, nullptr, 4), 0);
  EXPECT_EQ(arc_FileLength(nullptr), 0);
  EXPECT_EQ(arc_AppendArchive(nullptr, "x"), 0);
  // The release calls accept null too, which lets other tests pass on the result of an open that
  // may have failed.
  arc_ReleaseFile(nullptr);
  arc_ReleaseContainer(nullptr);
  cpr_CloseFile(nullptr);
}

TEST(Archive, FirstAppendedArchiveWins) {
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("a/Data/x.txt"), "first");
  // The same member as in a, in another spelling, so the two compete for one name.
  WriteBytes(dir.File("b/data/X.TXT"), "second");
  WriteBytes(dir.File("b/Data/only.txt"), "only");
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, (dir.File("a")).c_str()), 1);
  ASSERT_EQ(arc_AppendArchive(c, (dir.File("b")).c_str()), 1);
  ArcMember* m = arc_CreateFile(c, "Data/x.txt");
  ASSERT_NE(m, nullptr);
  // The order of appending decides, not which spelling is closer to the name asked for.
  EXPECT_EQ(ReadAll(m), "first");
  arc_ReleaseFile(m);
  // Missing in the first archive, so the search must go on to the second, again without regard to
  // case.
  m = arc_CreateFile(c, "Data/Only.txt");
  ASSERT_NE(m, nullptr);
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
}

TEST(Archive, FolderLinksOutsideAreNotFollowed) {
  testkit::ScratchFolder dir;
  // Outside the folder that is appended as the archive; only the links made below lead to it.
  WriteBytes(dir.File("secret.txt"), "secret");
  WriteBytes(dir.File("root/Data/ok.txt"), "ok");
  fs::create_symlink(dir.File("secret.txt"), dir.File("root/Data/link.txt"));
  // A linked folder that leads to the parent of root, so that a path through it would reach
  // secret.txt.
  fs::create_directory_symlink(dir.Path(), dir.File("root/up"));
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, (dir.File("root")).c_str()), 1);
  EXPECT_EQ(arc_CreateFile(c, "Data/link.txt"), nullptr);
  EXPECT_EQ(arc_CreateFile(c, "up/secret.txt"), nullptr);
  // The links must not spoil the rest: an ordinary file in the same folder still opens.
  ArcMember* m = arc_CreateFile(c, "data/OK.txt");
  EXPECT_NE(m, nullptr);
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
}

// ReadLine on disk files: the line rules without a container.
struct ReadLineCase {
  const char* name;
  // A std::string and not a pointer, because one case holds zero bytes.
  std::string bytes;
  int32_t size;
  std::vector<std::string> lines;  // what successive calls return
  // Shows how much the first call consumed, with the whole run of line ends after the line.
  int32_t position_after_first;
};
// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const ReadLineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public ::testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTest, Lines) {
  const ReadLineCase& c = GetParam();
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("f.txt"), c.bytes);
  CGameFile f;
  ASSERT_TRUE(f.Open((dir.File("f.txt")).c_str(), kGameFileRead));
  // Four bytes more than ReadLine is told of, filled with a mark, so that a write behind the given
  // size can be seen.
  std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
  for (size_t i = 0; i < c.lines.size(); ++i) {
    char* got = f.ReadLine(buffer.data(), c.size);
    ASSERT_NE(got, nullptr) << "line " << i;
    EXPECT_EQ(std::string(got), c.lines[i]) << "line " << i;
    // Index size is the first byte the call may not touch.
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#') << "wrote past the buffer";
    if (i == 0) {
      EXPECT_EQ(f.GetPosition(), c.position_after_first);
    }
  }
  // After the listed lines nothing may follow, not even an empty line.
  EXPECT_EQ(f.ReadLine(buffer.data(), c.size), nullptr);
}

// The last number of each case is the position after its first line: "one" and its CR give 4, "x"
// and two zero bytes give 3. With a size of 4, "abcdefg" comes as "abc", "def" and "g", and the
// first call stops at 3. The string with zero bytes states its length, since a plain literal would
// end at the first of them.
INSTANTIATE_TEST_SUITE_P(
    GameFile, ReadLineTest,
    ::testing::Values(ReadLineCase{"CrLfRuns", "ab\r\n\r\ncd", 64, {"ab", "cd"}, 6},
                      ReadLineCase{"BareCr", "one\rtwo\r", 64, {"one", "two"}, 4},
                      ReadLineCase{
                          "ZeroBytesEndLines", std::string("x\0\0y", 4), 64, {"x", "y"}, 3},
                      ReadLineCase{"EmptyLinesSkipped", "a\n\n\n\nb\n", 64, {"a", "b"}, 5},
                      ReadLineCase{"NoTerminatorAtEnd", "tail", 64, {"tail"}, 4},
                      // A buffer shorter than the line gives a terminated prefix of size - 1 bytes.
                      ReadLineCase{"ShortBuffer", "abcdefg\n", 4, {"abc", "def", "g"}, 3},
                      ReadLineCase{"BufferOfTwo", "ab", 2, {"a", "b"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFile, ReadLineRefusesUselessBuffers) {
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("f.txt"), "abc");
  CGameFile f;
  ASSERT_TRUE(f.Open((dir.File("f.txt")).c_str(), kGameFileRead));
  char b[1] = {'#'};
  // A buffer of one byte has room for the terminator only: an empty line would be returned without
  // any progress, so the call refuses and leaves the buffer as it was.
  EXPECT_EQ(f.ReadLine(b, 1), nullptr);
  EXPECT_EQ(f.ReadLine(nullptr, 10), nullptr);
  EXPECT_EQ(b[0], '#');
}

TEST(GameFile, DiskFilesResolveCaseInsensitivelyAndWrite) {
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("Data/Spieler.dat"), "old");
  CGameFile f;
  EXPECT_TRUE(f.Exists((dir.File("data/SPIELER.DAT")).c_str()));
  // Case and separator both differ from the name on disk.
  ASSERT_TRUE(f.Open((dir.File("DATA\\spieler.dat")).c_str(), kGameFileRead));
  EXPECT_EQ(f.GetLength(), 3);
  f.Close();

  CGameFile w;
  // Creating must find the existing file despite the different case, or a second one would appear
  // beside it.
  ASSERT_TRUE(w.Open((dir.File("data/spieler.DAT")).c_str(), kGameFileCreate | kGameFileWrite));
  EXPECT_EQ(w.Write("new!", 4), 4);
  EXPECT_EQ(w.GetPosition(), 4);
  w.Close();
  // One file, not two differing in case.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("Data")), fs::directory_iterator()), 1);
  // Read back under the spelling the file was first created with.
  std::ifstream in(dir.File("Data/Spieler.dat"));
  std::string s;
  in >> s;
  EXPECT_EQ(s, "new!");
}

TEST(GameFile, WriteDoesNothingForAnArchiveMember) {
  Fixture fx;
  ArcContainer* c = OpenContainer(fx.zip_path);
  CGameFile f(c);
  ASSERT_TRUE(f.Open("Data/Lines.txt", kGameFileRead));
  EXPECT_EQ(f.Write("zz", 2), 0);
  // Closed by hand because f lives until the end of the test, after the container has been
  // released.
  f.Close();
  arc_ReleaseContainer(c);
}

// Global because the observer is a plain function pointer and cannot carry a list of its own. The
// names are kept as strings, since the view passed in need not outlive the call.
std::vector<std::pair<std::string, bool>> g_Lookups;
void NoteLookup(std::string_view name, bool found) { g_Lookups.emplace_back(name, found); }

TEST(PathResolver, TheObserverSeesEveryLookupWithItsResult) {
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("Sound/Speech/Line1.mp3"), "x");
  // The list would otherwise keep what an earlier run of this test left in it.
  g_Lookups.clear();
  zw::SetLookupObserver(&NoteLookup);
  const std::string there = dir.File("sound/speech/LINE1.mp3");
  const std::string absent = dir.File("Sound/Speech/Line2.mp3");
  EXPECT_FALSE(zw::ResolveExistingPath(there).empty());
  EXPECT_TRUE(zw::ResolveExistingPath(absent).empty());
  // Opening for reading goes through the same lookup, which is why the absent name is expected
  // twice.
  CDiskFile file;
  EXPECT_FALSE(file.Open(absent.c_str(), kGameFileRead));
  // Taken off before the checks end, or lookups of later tests would still be recorded.
  zw::SetLookupObserver(nullptr);
  EXPECT_FALSE(zw::ResolveExistingPath(there).empty());  // no longer seen
  const std::vector<std::pair<std::string, bool>> expected = {
      {there, true}, {absent, false}, {absent, false}};
  EXPECT_EQ(g_Lookups, expected);
}

TEST(PathResolver, WritePathKeepsExistingSpelling) {
  testkit::ScratchFolder dir;
  WriteBytes(dir.File("settings.dat"), "x");
  // The existing file decides the spelling, not the caller.
  EXPECT_EQ(zw::ResolveWritePath(dir.File("Settings.dat")), dir.File("settings.dat"));
  // Nothing of "NEW/Thing.dat" exists, so both parts keep the caller's spelling after the folder
  // that does.
  EXPECT_EQ(zw::ResolveWritePath(dir.File("NEW/Thing.dat")), dir.File("NEW/Thing.dat"));
  EXPECT_EQ(zw::ResolveExistingPath(dir.File("nothing.dat")), "");
  EXPECT_EQ(zw::ResolveExistingPath(dir.File("SETTINGS.DAT")), dir.File("settings.dat"));
}

TEST(PathResolver, NormalisesMemberNames) {
  std::string out;
  EXPECT_TRUE(zw::NormaliseMemberName("sound\\\\Boom.wav", &out));
  EXPECT_EQ(out, "sound/Boom.wav");
  EXPECT_TRUE(zw::NormaliseMemberName("./images\\MenuItems\\a.tga", &out));
  EXPECT_EQ(out, "images/MenuItems/a.tga");
  EXPECT_EQ(zw::MemberKey("Images/A.TGA"), "images/a.tga");
  // An empty name, leading separators, a drive prefix, ".." in the middle and alone, and a name
  // with nothing left once "." is dropped.
  for (const char* bad : {"", "/abs", "\\abs", "D:x", "a/../b", "..", "./"}) {
    EXPECT_FALSE(zw::NormaliseMemberName(bad, &out)) << bad;
  }
}

namespace {

long PeakResidentKilobytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  // The highest value of the process so far, in kilobytes on Linux. It does not fall when memory
  // is freed, so the tests compare it before and after.
  return usage.ru_maxrss;
}

// The uncompressed size in a container's headers is the sender's claim: a small file that
// claims a huge member is refused without the memory being taken first.
TEST(Archive, ClaimedMemberSizeIsNotTakenOnTrust) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Main.cpr");
  std::string error;
  ASSERT_TRUE(datakit::WriteContainer({{"Data/Big.dat", datakit::Bytes(2000, 'b')}}, path, &error))
      << error;
  std::string whole = testkit::ReadAll(path);
  const uint32_t claimed = 600u << 20;  // 600 MB, under the layer's own limit
  auto put32 = [&](size_t at) {
    // Lowest byte first, as ZIP stores its numbers: 600 << 20 is 0x25800000 and becomes 00 00 80
    // 25.
    for (int i = 0; i < 4; ++i)
      whole[at + static_cast<size_t>(i)] = static_cast<char>(claimed >> (8 * i));
  };
  const size_t local = whole.find("PK\x03\x04");
  const size_t central = whole.find("PK\x01\x02");
  ASSERT_NE(local, std::string::npos);
  ASSERT_NE(central, std::string::npos);
  // The uncompressed size stands at byte 22 of the local header and at byte 24 of the directory
  // entry. Both get the same claim, so a refusal cannot come from the two disagreeing.
  put32(local + 22);
  put32(central + 24);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;

  // Taken after the container has been built and changed, so that this work is not counted.
  const long before = PeakResidentKilobytes();
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  // The archive may be refused as a whole; if it is taken, neither way to the member may give it
  // out.
  if (arc_AppendArchive(c, path.c_str()) == 1) {
    EXPECT_EQ(arc_CreateFile(c, "Data/Big.dat"), nullptr);
    const void* data = nullptr;
    int32_t length = 0;
    EXPECT_EQ(arc_CreateMemMapped(c, "Data/Big.dat", &data, &length), nullptr);
  }
  arc_ReleaseContainer(c);
  // 64 MB leaves room for ordinary use and is far below the 600 MB claimed.
  EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "the claimed size was allocated";
}

// A stored member's size must be its stored byte count, and a deflated one's at most what
// deflate can give for its stored bytes: either kind that claims more is refused.
TEST(Archive, ClaimedSizeMustBeOneTheStoredBytesCanGive) {
  struct Case {
    const char* what;
    size_t bytes;      // under 64 bytes the container stores a member, above it deflates it
    uint32_t claimed;  // the size the headers then give
    bool taken;
  };
  // 5000 equal bytes deflate to a small fraction of their size, and deflate gives at most about
  // 1032 bytes for each stored one, so a claim of 5000 * 1033 = 5165000 cannot be true.
  const Case cases[] = {
      {"stored, as written", 40, 40, true},
      {"stored, a byte more", 40, 41, false},
      {"stored, a byte less", 40, 39, false},
      {"deflated, far more than deflate gives", 5000, 5000u * 1033u, false},
  };
  for (const Case& c : cases) {
    testkit::ScratchFolder dir;
    const std::string path = dir.File("Main.cpr");
    std::string error;
    ASSERT_TRUE(
        datakit::WriteContainer({{"Data/Some.dat", datakit::Bytes(c.bytes, 'b')}}, path, &error))
        << error;
    std::string whole = testkit::ReadAll(path);
    auto put32 = [&](size_t at) {
      for (int i = 0; i < 4; ++i)
        whole[at + static_cast<size_t>(i)] = static_cast<char>(c.claimed >> (8 * i));
    };
    put32(whole.find("PK\x03\x04") + 22);
    put32(whole.find("PK\x01\x02") + 24);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    ArcContainer* container = arc_CreateContainerEx("Talvar", 1);
    // A false size costs only the member: the archive itself is taken in every case.
    ASSERT_EQ(arc_AppendArchive(container, path.c_str()), 1) << c.what;
    ArcMember* m = arc_CreateFile(container, "Data/Some.dat");
    EXPECT_EQ(m != nullptr, c.taken) << c.what;
    if (m != nullptr) {
      EXPECT_EQ(ReadAll(m), std::string(c.bytes, 'b')) << c.what;
    }
    arc_ReleaseFile(m);
    // Held also when it could not be opened, so a caller can tell a refused member from a missing
    // one.
    EXPECT_EQ(arc_HoldsFile(container, "Data/Some.dat"), 1) << c.what;
    arc_ReleaseContainer(container);
  }
}

// A member whose bytes no longer match their checksum is still held by the archive (so that
// a reader can tell it damaged, not missing), but none of the ways to open it returns it.
TEST(Archive, MemberWithAChecksumErrorIsHeldButNotReturned) {
  Fixture fx;
  std::string whole = testkit::ReadAll(fx.zip_path);
  // Lines.txt has 13 bytes and is stored, Mixed.Bin has 103 and is deflated, so both kinds are
  // covered.
  for (const char* name : {"Data/Lines.txt", "Data/Sub/Mixed.Bin"})
    ASSERT_TRUE(testkit::ChangeMemberChecksum(&whole, name)) << name;
  std::ofstream(fx.zip_path, std::ios::binary | std::ios::trunc) << whole;
  ArcContainer* c = OpenContainer(fx.zip_path);
  for (const char* name : {"Data/Lines.txt", "Data/Sub/Mixed.Bin"}) {
    EXPECT_EQ(arc_HoldsFile(c, name), 1) << name;
    // Opening, the second open call, mapping and CGameFile are tried in turn, as each must check
    // for itself or rely on one that does.
    EXPECT_EQ(arc_CreateFile(c, name), nullptr) << name;
    EXPECT_EQ(cpr_OpenFile(name, c), nullptr) << name;
    const void* data = nullptr;
    int32_t length = 0;
    EXPECT_EQ(arc_CreateMemMapped(c, name, &data, &length), nullptr) << name;
    CGameFile file(c);
    EXPECT_FALSE(file.Open(name, kGameFileRead)) << name;
  }
  // The member left alone still reads; a name nobody holds is missing.
  ArcMember* m = arc_CreateFile(c, "Data/Empty.dat");
  EXPECT_NE(m, nullptr);
  arc_ReleaseFile(m);
  // Asking whether a member is held follows the same name rules as opening: any case matches, and
  // a name with ".." is not held.
  EXPECT_EQ(arc_HoldsFile(c, "data/lines.TXT"), 1);
  EXPECT_EQ(arc_HoldsFile(c, "Data/Nothing.txt"), 0);
  EXPECT_EQ(arc_HoldsFile(c, "../Data/Lines.txt"), 0);
  EXPECT_EQ(arc_HoldsFile(nullptr, "Data/Lines.txt"), 0);
  arc_ReleaseContainer(c);
}

// A large member is unpacked only as far as it is read: reading a record at its start takes
// the memory of what is read, not of the member.
TEST(Archive, LargeMemberTakesTheMemoryOfWhatIsRead) {
  testkit::ScratchFolder dir;
  const std::string path = dir.File("Main.cpr");
  const std::vector<uint8_t> record(324, 0x4C);
  constexpr uint64_t kZeros = 128ull << 20;
  ASSERT_TRUE(testkit::WriteContainerWithZeros(path, "Data/Kampagne/Lv8_1_1.tlv", record, kZeros));
  const long before = PeakResidentKilobytes();
  ArcContainer* c = OpenContainer(path);
  CGameFile file(c);
  ASSERT_TRUE(file.Open("Data/Kampagne/Lv8_1_1.tlv", kGameFileRead));
  // The record and the zeros after it: 324 + 134217728 = 134218052 bytes, known without unpacking
  // them.
  EXPECT_EQ(file.GetLength(), static_cast<int32_t>(record.size() + kZeros));
  std::vector<uint8_t> got(record.size());
  EXPECT_EQ(file.Read(got.data(), static_cast<int32_t>(got.size())),
            static_cast<int32_t>(got.size()));
  EXPECT_EQ(got, record);
  // A seek takes nothing either; the bytes after it are unpacked when read.
  EXPECT_EQ(file.Seek(4 << 20, 0), 4 << 20);
  // The first byte starts as 1, so the count of 16 zeros below holds only if the read has
  // overwritten it.
  uint8_t zeros[16] = {1};
  EXPECT_EQ(file.Read(zeros, sizeof zeros), 16);
  EXPECT_EQ(std::count(std::begin(zeros), std::end(zeros), 0), 16);
  file.Close();
  arc_ReleaseContainer(c);
  // A quarter of the 128 MB that unpacking the whole member would take.
  EXPECT_LT(PeakResidentKilobytes() - before, 32 * 1024) << "the member was unpacked whole";
}

// Read to its end, a large member gives every byte when its checksum matches, and nothing for
// the read that reaches the end when it does not; a member that is open stays readable after
// its container is released.
TEST(Archive, LargeMemberReadsToItsEndAndItsChecksumIsChecked) {
  constexpr uint64_t kZeros = 3ull << 20;
  const std::vector<uint8_t> head = {'z', 'l', 'f', 1, 2, 3};
  for (const bool damaged : {false, true}) {
    testkit::ScratchFolder dir;
    const std::string path = dir.File("Main.cpr");
    ASSERT_TRUE(testkit::WriteContainerWithZeros(path, "Data/Big.zlf", head, kZeros));
    if (damaged) {
      std::string whole = testkit::ReadAll(path);
      ASSERT_TRUE(testkit::ChangeMemberChecksum(&whole, "Data/Big.zlf"));
      std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    }
    ArcContainer* c = OpenContainer(path);
    ArcMember* m = arc_CreateFile(c, "Data/Big.zlf");
    // Released before the first read on purpose: the member must keep what it needs by itself.
    arc_ReleaseContainer(c);
    ASSERT_NE(m, nullptr) << damaged;  // opened: its checksum is only known at its end
    const int32_t length = arc_FileLength(m);
    ASSERT_EQ(length, static_cast<int32_t>(head.size() + kZeros));
    // Filled with 0xFF, so the zeros counted below can only have come from the reads.
    std::vector<uint8_t> got(static_cast<size_t>(length), 0xFF);
    const int32_t part = 1 << 20;
    // The first 1048576 bytes come out even when the checksum is wrong, because the end has not
    // been reached yet.
    EXPECT_EQ(arc_Read(m, got.data(), part), part) << damaged;
    EXPECT_TRUE(std::equal(head.begin(), head.end(), got.begin())) << damaged;
    // Asks for the remaining 3145734 - 1048576 = 2097158 bytes; this read reaches the end, and a
    // wrong checksum makes it return 0.
    EXPECT_EQ(arc_Read(m, got.data() + part, length - part), damaged ? 0 : length - part);
    // A damaged member has given only the zeros of the first part, 1048576 - 6 = 1048570, so the
    // failed read must leave the rest of the buffer alone. A good one gives all 3145728.
    EXPECT_EQ(std::count(got.begin() + static_cast<long>(head.size()), got.end(), 0),
              damaged ? part - static_cast<long>(head.size()) : static_cast<long>(kZeros))
        << damaged;
    // Once found damaged it reads as nothing, from anywhere.
    EXPECT_EQ(arc_Seek(m, 0, 0), 0);
    EXPECT_EQ(arc_Read(m, got.data(), 4), damaged ? 0 : 4) << damaged;
    arc_ReleaseFile(m);
  }
}

}  // namespace
