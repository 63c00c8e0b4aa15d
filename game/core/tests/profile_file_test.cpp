/*
 * Checks how the profile block travels between memory and disk: its defaults, its save, its load
 * with repair, the texts that name damage, and the reset of a slot. Most tests fill a ProfileBlock
 * with defaults, put good, short or damaged bytes into a fresh scratch folder, read them back and
 * compare fields or raw bytes. Defaults go in before a load that may find too few bytes, because
 * what the file lacks keeps what the block held. The last test makes the round trip through the
 * shared g_Profile and a path relative to the working folder.
 */
#include "game/sim/profile_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/core/tests/spine_support.h"
#include "tools/datakit/profile_writer.h"
#include "tools/testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testkit::ReadAll;
using testkit::ScratchFolder;

// Writes the first count bytes, which is how a file cut short is made. The count must not exceed
// bytes.size(), as the stream reads straight from the buffer. The stream is a temporary, so the
// file is closed when the statement ends.
void WriteBytes(const std::string& path, const datakit::Bytes& bytes, size_t count) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
}

// Takes the block as raw memory, so one comparison covers all its fields, also those a test does
// not name.
std::string BlockBytes(const ProfileBlock& block) {
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

// The folder holds no profile, so the load returns false, and the checks after it show that a
// failed load leaves the defaults in place.
TEST(ProfileFile, FirstStartDefaults) {
  ScratchFolder dir("Data");
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  EXPECT_FALSE(Profile_LoadFrom(dir.File("Data/Spieler.dat"), &p));
  for (int i = 0; i < kProfileCount; ++i) {
    EXPECT_STREQ(p.names[i], "") << i;
    EXPECT_EQ(p.coats[i], kFreeCoat) << i;
    // The attributes repeat every four slots: 0, 16, 32, 48, then 0 again, so slot 5 has (5 % 4) *
    // 16 = 16.
    EXPECT_EQ(p.attributes[i], (i % 4) * 16) << i;
    EXPECT_EQ(p.bestTimes[i][31], kNoTime) << i;
  }
  for (int m = 0; m < kCampaignMissions; ++m) {
    EXPECT_STREQ(p.missionRecordNames[m], "Quendel");
    EXPECT_EQ(p.missionRecordTimes[m], kNoTime);
  }
  EXPECT_STREQ(p.recordNames[8][7], "Quendel");
  EXPECT_EQ(p.recordValues[0][1], 10);
  EXPECT_EQ(p.recordValues[3][0], 100);
  EXPECT_EQ(p.recordValues[8][0], kNoTime);
  EXPECT_EQ(p.recordTeams[2][5], 2);  // name 2, column 1
  EXPECT_EQ(p.musicVolume, 48);
  EXPECT_EQ(p.effectVolume, 112);
  EXPECT_EQ(p.speechVolume, 80);
  EXPECT_EQ(p.commentaryLevel, 4);
  // The file writer of the tools states the same defaults field by field.
  const datakit::Bytes expected = datakit::WriteProfile(datakit::DefaultProfileData());
  ASSERT_EQ(expected.size(), sizeof p);
  EXPECT_EQ(BlockBytes(p), std::string(expected.begin(), expected.end()));
}

TEST(ProfileFile, SaveAndLoadKeepEveryByteButTheCommentaryLevel) {
  ScratchFolder dir("Data");
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  std::strcpy(p.names[3], "Hildegard");
  p.coats[3] = 15;
  p.currentProfile = 3;
  // These values sit at the edges: the top and bottom bits of progress, 65535 for a score, 255 for
  // a volume. All of them are legal, so a load that clamped one would fail the comparison at the
  // end.
  p.progress[3] = 0x80000001u;
  p.bestTimes[3][17] = 1234;
  p.medals[3] = 0x3FFFFFFFu;
  p.missionRecordScores[31] = 65535;
  p.recordValues[4][1] = 4711;
  p.musicVolume = 255;
  p.commentaryLevel = 2;
  // Taken before the save with level 2 still in it: the file must hold that 2, which shows that
  // the level is changed by the load and not by the save.
  const std::string saved = BlockBytes(p);
  ASSERT_TRUE(Profile_SaveTo(dir.File("Data/Spieler.dat"), p));
  EXPECT_EQ(ReadAll(dir.File("Data/Spieler.dat")), saved);

  ProfileBlock back{};
  Profile_SetDefaultsIn(&back);
  // The file was saved as "Data/Spieler.dat"; the load must find it whatever the case of the
  // letters, also on a file system that tells them apart.
  ASSERT_TRUE(Profile_LoadFrom(dir.File("data/spieler.dat"), &back));
  EXPECT_EQ(back.commentaryLevel, 4);  // a stored 2 comes back as 4
  // Puts back the one field the load changes, so that the whole blocks can be compared.
  back.commentaryLevel = 2;
  EXPECT_EQ(BlockBytes(back), saved);
}

TEST(ProfileFile, ShortFileOverlaysOnlyItsLength) {
  ScratchFolder dir("Data");
  datakit::ProfileData data = datakit::DefaultProfileData();
  data.currentProfile = 2;
  data.names[0] = "Anna";
  data.musicVolume = 1;  // beyond the short file's end
  // Thirty bytes hold the current profile (byte 0), the first name (bytes 1 to 24) and five bytes
  // of the second name. The music volume lies behind them and keeps the default 48.
  WriteBytes(dir.File("Data/Spieler.dat"), datakit::WriteProfile(data), 30);
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  ASSERT_TRUE(Profile_LoadFrom(dir.File("Data/Spieler.dat"), &p));
  EXPECT_EQ(p.currentProfile, 2);
  EXPECT_STREQ(p.names[0], "Anna");
  EXPECT_EQ(p.musicVolume, 48);
}

// The load succeeds in spite of bad values and repairs each by its own rule: a profile index of
// 200 becomes 0, coats 16 and 0xFE become 15, team 9 becomes 3, and a name without an end keeps 23
// letters and a zero. The marker for a free coat is outside the clamp and must survive.
TEST(ProfileFile, BadFileIsMadeSafe) {
  ScratchFolder dir("Data");
  datakit::ProfileData data = datakit::DefaultProfileData();
  data.currentProfile = 200;
  data.names[1] = std::string(30, 'A');  // no end within its field
  data.missionRecordNames[0] = std::string(24, 'B');
  data.recordNames[8][7] = std::string(24, 'C');
  data.coats[1] = 16;
  data.coats[2] = 0xFE;
  data.coats[4] = kFreeCoat;
  data.recordTeams[0][0] = 9;
  WriteBytes(dir.File("Data/Spieler.dat"), datakit::WriteProfile(data), kProfileBlockSize);
  // No defaults are needed here, because the file has the full block size and covers every byte.
  ProfileBlock p{};
  ASSERT_TRUE(Profile_LoadFrom(dir.File("Data/Spieler.dat"), &p));
  EXPECT_EQ(p.currentProfile, 0);
  EXPECT_EQ(std::string(p.names[1]), std::string(23, 'A'));
  EXPECT_EQ(std::string(p.missionRecordNames[0]), std::string(23, 'B'));
  EXPECT_EQ(std::string(p.recordNames[8][7]), std::string(23, 'C'));
  EXPECT_EQ(p.coats[1], 15);
  EXPECT_EQ(p.coats[2], 15);
  EXPECT_EQ(p.coats[4], kFreeCoat);
  EXPECT_EQ(p.recordTeams[0][0], 3);
}

// A file the game wrote is never found damaged; each check the format allows finds its fault,
// and the salvaged block, saved again, is whole.
TEST(ProfileFile, DamageIsFoundByTheFormatsChecksAndTheSalvageIsWhole) {
  // One way to spoil a good file: damage changes its bytes in place, and found is the exact text
  // the read must report, empty for a whole file.
  struct Case {
    const char* name;
    void (*damage)(std::string* bytes);
    const char* found;
  };
  // A wrong length is told by its size, 2000 or one byte over 4600. Bad names and bad values each
  // have one text however many there are, and when both occur the names come first, joined by a
  // comma.
  const Case cases[] = {
      {"as the game wrote it", [](std::string*) {}, ""},
      {"cut to 2000 bytes", [](std::string* b) { b->resize(2000); }, "2000 statt 4600 Bytes"},
      {"longer", [](std::string* b) { *b += "x"; }, "mehr als 4600 Bytes"},
      {"a name without its end", [](std::string* b) { b->replace(1, 24, 24, 'A'); },
       "Namen beschädigt"},
      {"a control character in a record name",
       [](std::string* b) { (*b)[offsetof(ProfileBlock, recordNames) + 2] = '\x07'; },
       "Namen beschädigt"},
      {"current profile 11", [](std::string* b) { (*b)[0] = 11; },
       "Werte außerhalb ihres Bereichs"},
      {"coat 16", [](std::string* b) { (*b)[offsetof(ProfileBlock, coats) + 1] = 16; },
       "Werte außerhalb ihres Bereichs"},
      {"commentary level 9",
       [](std::string* b) { (*b)[offsetof(ProfileBlock, commentaryLevel)] = 9; },
       "Werte außerhalb ihres Bereichs"},
      {"record team 4", [](std::string* b) { (*b)[offsetof(ProfileBlock, recordTeams) + 5] = 4; },
       "Werte außerhalb ihres Bereichs"},
      {"random bytes",
       [](std::string* b) {
         // A fixed start value gives the same bytes on every run, so the expected text cannot
         // change by chance. Bits 23 to 30 are taken because the low bits of such a generator
         // repeat after a short period.
         uint32_t x = 12345;
         for (char& c : *b) {
           x = x * 1103515245u + 12345u;
           c = static_cast<char>(x >> 23);
         }
       },
       "Namen beschädigt, Werte außerhalb ihres Bereichs"},
  };
  ProfileBlock good{};
  Profile_SetDefaultsIn(&good);
  // Where char is signed, 0xEB is negative, so a check that compared plain chars with the space
  // would take this letter for a control character.
  std::strcpy(good.names[2], "Zo\xeb");  // a Latin-1 letter is a letter
  good.coats[2] = 7;
  good.commentaryLevel = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir("Data");
    std::string bytes = BlockBytes(good);
    c.damage(&bytes);
    std::ofstream(dir.File("Data/Spieler.dat"), std::ios::binary) << bytes;
    ProfileBlock p{};
    // For the file cut to 2000 bytes these defaults supply the remaining 2600, which is why the
    // salvaged block can be whole.
    Profile_SetDefaultsIn(&p);
    const ProfileLoad load = Profile_ReadFrom(dir.File("Data/Spieler.dat"), &p);
    // The state says that the file could be read, not that its content was good; damage is
    // reported apart from it.
    EXPECT_EQ(load.file.state, KeptFileState::kRead);
    EXPECT_EQ(load.damage, c.found);
    // What the game keeps of it is whole: saved and read again, nothing is found.
    ASSERT_TRUE(Profile_SaveTo(dir.File("Data/Spieler.dat"), p));
    ProfileBlock again{};
    Profile_SetDefaultsIn(&again);
    EXPECT_EQ(Profile_ReadFrom(dir.File("Data/Spieler.dat"), &again).damage, "");
    // A second read must change nothing more, so the repair is complete after one pass.
    EXPECT_EQ(BlockBytes(again), BlockBytes(p));
  }
}

// The guest index is not a slot that can be reset, yet it is a valid current profile. The repair
// must set its limit there and not at the last slot, or a guest would fall back to slot 0.
TEST(ProfileFile, GuestProfileIndexIsKept) {
  ProfileBlock p{};
  p.currentProfile = kGuestProfile;
  Profile_Sanitise(&p);
  EXPECT_EQ(p.currentProfile, kGuestProfile);
}

TEST(ProfileFile, ResetMakesAFreeNumberedSlot) {
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  // Fills the field to its last byte, so that the check of byte 23 below shows the reset ends the
  // name itself and does not rely on a zero left from before.
  std::memset(p.names[9], 'X', sizeof p.names[9]);
  p.coats[9] = 3;
  p.progress[9] = 5;
  p.medals[9] = 6;
  p.bestTimes[9][0] = 1;
  Profile_ResetIn(&p, 9);
  // The number in the name is the index plus one: slot 9 is "Spieler 10".
  EXPECT_STREQ(p.names[9], "Spieler 10");
  EXPECT_EQ(p.names[9][23], 0);
  EXPECT_EQ(p.coats[9], kFreeCoat);
  EXPECT_EQ(p.progress[9], 0u);
  EXPECT_EQ(p.medals[9], 0u);
  EXPECT_EQ(p.bestTimes[9][0], kNoTime);
  const std::string before = BlockBytes(p);
  // An index outside the slots must leave the whole block alone; a write at 10 or -1 would land in
  // neighbouring fields.
  Profile_ResetIn(&p, 10);  // the guest entries are no slot to reset
  Profile_ResetIn(&p, -1);
  EXPECT_EQ(BlockBytes(p), before);
}

TEST(ProfileFile, UnwritableTargetFailsAndLeavesTheOldFile) {
  ScratchFolder dir("Data");
  std::ofstream(dir.File("Data/Spieler.dat"), std::ios::binary) << "old";
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  // The folder name is taken by a regular file: fails for root too.
  std::ofstream(dir.File("blocker"), std::ios::binary) << "x";
  EXPECT_FALSE(Profile_SaveTo(dir.File("blocker/Spieler.dat"), p));
  EXPECT_EQ(ReadAll(dir.File("Data/Spieler.dat")), "old");
}

TEST(ProfileFile, GlobalsUseTheWorkingFolder) {
  spine::ScratchFolder workingFolder;
  fs::create_directory("Data");
  Profile_SetDefaults();
  // Gives slot 0 a name that differs from the empty default, so the load below has something to
  // prove.
  Profile_Reset(0);
  EXPECT_TRUE(Profile_Save());
  // Wipes the name in memory again; after this "Spieler 1" can come only from the file.
  Profile_SetDefaults();
  Profile_Load();
  EXPECT_STREQ(g_Profile.names[0], "Spieler 1");
  EXPECT_EQ(fs::file_size("Data/Spieler.dat"), static_cast<uintmax_t>(kProfileBlockSize));
}

}  // namespace
