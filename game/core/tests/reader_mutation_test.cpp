// Damaged files through every file reader of the game: level records, castle platforms, the
// settings text, the profile block and the interface texts. A reader may accept or refuse,
// but it must stay inside its buffers and leave what it promises on a refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/core/settings_file.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/profile_file.h"
#include "platform/archive/archive.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/datakit/phrase_table_writer.h"
#include "tools/datakit/platform_writer.h"
#include "tools/datakit/profile_writer.h"
#include "tools/testkit/byte_mutations.h"
#include "tools/testkit/scratch_folder.h"

namespace {

using Bytes = testkit::MutationBytes;

// Truncates, since the cases of a format write to the same path: a shorter case must not keep the
// tail of a longer one before it.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Builds a record with the local player in seat 2 and three opponents. It is the start for the
// mutations, so it should be well formed: a record refused at the first check would leave the
// later ones untried.
Bytes ValidLevelRecord() {
  LevelRecord r{};
  r.map = 7;
  r.localPlayer = 2;
  for (int p = 0; p < 4; ++p) {
    // The opponents in seats 0, 1 and 3 get skills 3, 4 and 6; the local player's seat gets 0.
    r.skill[p] = static_cast<uint8_t>(p == 2 ? 0 : 3 + p);
    r.personality[p] = static_cast<uint8_t>(p == 2 ? 1 : 4);
    r.researchScript[p] = static_cast<uint8_t>(p);
    r.startGold[p] = 5000;
    r.platform[p] = static_cast<uint8_t>(p + 1);
    r.colour[p] = static_cast<uint8_t>(13 + p);
  }
  r.windStrength = 4;
  r.windVariability = 2;
  r.pieceLimit = 120;
  return datakit::WriteLevelRecord(r);
}

// Holds the parser to all or nothing. The output starts as a 0xA5 pattern, so a refusal that had
// already stored a field shows in the byte comparison. Each result code must also have a text.
void CheckLevelRecord(const Bytes& b) {
  LevelRecord before;
  std::memset(&before, 0xA5, sizeof before);
  LevelRecord out = before;
  const int e = Level_ParseRecord(b.data(), static_cast<int32_t>(b.size()), &out);
  ASSERT_NE(Level_ErrorText(e), nullptr);
  if (e == kLevelOk) {
    // What the parser accepts must pass the validation too, so neither can be laxer than the other
    // without notice.
    EXPECT_EQ(Level_ValidateRecord(out, true), kLevelOk);
  } else {
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "a refused record changed the output";
  }
}

Bytes ValidPlatform() {
  return datakit::WritePlatform(
      {{0, 2, 2, 0}, {12, 3, 2, 1}, {15, 10, 10, 2}, {34, 8, 8, 0}, {31, 8, 8, 3}});
}

// The promise on a refusal differs from that of the level record: the buffer is not left alone but
// filled with kPlatformEnd to its last word. The 0x5A pattern makes a word that was skipped
// visible.
void CheckPlatform(const Bytes& b) {
  int32_t buffer[kPlatformWords];
  for (int32_t& w : buffer) w = 0x5A5A5A5A;
  const int e = Platform_Parse(b.data(), static_cast<int32_t>(b.size()), buffer);
  if (e == kLevelOk) {
    EXPECT_EQ(Platform_Validate(buffer, kPlatformWords), kLevelOk);
  } else {
    for (int32_t w : buffer) ASSERT_EQ(w, kPlatformEnd) << "a refused platform is an empty one";
  }
}

// Takes the text from the game's own writer, so the mutations start from the real keys and layout.
Bytes ValidSettings() {
  GameSettings s;
  s.resolutionX = s.gameWidth = 1024;
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  const std::string text = Settings_Compose(s, p);
  return Bytes(text.begin(), text.end());
}

// Settings are never refused for their content: the load must return true for any bytes, and both
// depths must be 16 afterwards, whatever the text says.
void CheckSettings(const testkit::ScratchFolder& dir, const Bytes& b) {
  const std::string path = dir.File("settings.dat");
  WriteFile(path, b);
  GameSettings s;
  ProfileBlock p{};
  ASSERT_TRUE(Settings_LoadFrom(path, &s, &p));
  EXPECT_EQ(s.screenDepth, 16);
  EXPECT_EQ(s.textureDepth, 16);
}

// A damaged profile is repaired, not refused, so the load must succeed and every name, index, coat
// and team must then be within its range.
void CheckProfile(const testkit::ScratchFolder& dir, const Bytes& b) {
  const std::string path = dir.File("Data/Spieler.dat");
  WriteFile(path, b);
  ProfileBlock p{};
  Profile_SetDefaultsIn(&p);
  ASSERT_TRUE(Profile_LoadFrom(path, &p));
  // The search stops at the field's size; strlen would run on into the next name and hide a
  // missing end.
  auto terminated = [](const char* name) {
    return std::memchr(name, 0, kProfileNameSize) != nullptr;
  };
  for (const auto& name : p.names) ASSERT_TRUE(terminated(name));
  for (const auto& name : p.missionRecordNames) ASSERT_TRUE(terminated(name));
  for (const auto& category : p.recordNames) {
    for (const auto& name : category) ASSERT_TRUE(terminated(name));
  }
  EXPECT_LE(p.currentProfile, kGuestProfile);
  // A coat is either the free marker or a real coat, so a plain upper limit would not do.
  for (uint8_t coat : p.coats) EXPECT_TRUE(coat == kFreeCoat || coat < kCoatCount);
  for (const auto& category : p.recordTeams) {
    for (uint8_t team : category) EXPECT_LE(team, 3);
  }
  EXPECT_EQ(p.commentaryLevel, kCommentaryLevelAfterLoad);
}

// The four interface text files; one of them is replaced by the damaged bytes.
struct TextFiles {
  // Each block goes with a pointer file, and damage to one of a pair leaves the two in
  // disagreement, which the loader has to survive.
  Bytes phrases, phrasePointers, tooltips, tooltipPointers;
};

// Builds the files once and keeps them for all text cases. Callers get a const reference and copy
// it before they change a member.
const TextFiles& ValidTexts() {
  static const TextFiles files = [] {
    std::vector<std::string> phrases;
    for (int i = 0; i < 40; ++i) phrases.push_back("Satz " + std::to_string(i));
    std::vector<std::pair<std::string, std::string>> tooltips;
    for (int i = 0; i < 20; ++i)
      tooltips.emplace_back("Hilfe " + std::to_string(i), "Mehr " + std::to_string(i));
    datakit::TextTableFiles p, t;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns one.
    EXPECT_TRUE(datakit::BuildPhraseFiles(phrases, &p, &error)) << error;
    EXPECT_TRUE(datakit::BuildTooltipFiles(tooltips, &t, &error)) << error;
    return TextFiles{p.block, p.pointers, t.block, t.pointers};
  }();
  return files;
}

// Loads all four files the way an archive is read, with the scratch folder appended to a
// container.
void CheckTexts(const testkit::ScratchFolder& dir, const TextFiles& files) {
  WriteFile(dir.File(kPhraseBlockName), files.phrases);
  WriteFile(dir.File(kPhrasePointerName), files.phrasePointers);
  WriteFile(dir.File(kTooltipBlockName), files.tooltips);
  WriteFile(dir.File(kTooltipPointerName), files.tooltipPointers);
  ArcContainer* container = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(container, dir.Path().string().c_str()), 1);
  Phrases_Load(container);
  // The container goes before the texts are read, so the loaded texts must not depend on it.
  arc_ReleaseContainer(container);
  // Every text ends inside its block (the sanitizer sees a read past it).
  size_t total = 0;
  // strlen walks each text to its zero, and that walk is the real check. The sum is compared with
  // a very loose limit, which keeps the calls from being dropped as unused.
  for (int n = 0; n < kPhraseCount; ++n) total += std::strlen(Phrase_Get(n));
  for (int t = 0; t < kTooltipCount; ++t)
    total += std::strlen(Tooltip_Get(t, 0)) + std::strlen(Tooltip_Get(t, 1));
  EXPECT_LT(total, size_t{1} << 30);
}

// One reader under test: valid makes the undamaged input, check feeds one input to the reader and
// reports through the test macros. Readers that work in memory ignore the folder, so one signature
// fits all.
struct Format {
  const char* name;
  int cases;
  std::vector<uint32_t> sizes;  // limits the reader checks against, tried exactly and one off
  std::function<Bytes()> valid;
  std::function<void(const testkit::ScratchFolder&, const Bytes&)> check;
};

// The position in this list is the test's parameter and part of its mutation seed. A format put in
// the middle gives those behind it other seeds, so new ones are best added at the end.
std::vector<Format> Formats() {
  // The member pointer picks which of the four files is damaged. The other three come fresh from
  // ValidTexts() for each case; the name stays empty until the loop below sets it.
  auto texts = [](Bytes TextFiles::*member) {
    return Format{"",
                  400,
                  {kPhraseBlockSize, kTooltipBlockSize},
                  [member] { return ValidTexts().*member; },
                  [member](const testkit::ScratchFolder& dir, const Bytes& b) {
                    TextFiles files = ValidTexts();
                    files.*member = b;
                    CheckTexts(dir, files);
                  }};
  };
  std::vector<Format> formats = {
      {"level record",
       4000,
       {},
       ValidLevelRecord,
       [](const testkit::ScratchFolder&, const Bytes& b) { CheckLevelRecord(b); }},
      {"castle platform",
       4000,
       {},
       ValidPlatform,
       [](const testkit::ScratchFolder&, const Bytes& b) { CheckPlatform(b); }},
      {"settings text", 1500, {}, ValidSettings, CheckSettings},
      {"profile block",
       1500,
       {},
       [] { return datakit::WriteProfile(datakit::DefaultProfileData()); },
       CheckProfile},
  };
  const std::pair<const char*, Bytes TextFiles::*> textFiles[] = {
      {"phrase block", &TextFiles::phrases},
      {"phrase pointers", &TextFiles::phrasePointers},
      {"tooltip block", &TextFiles::tooltips},
      {"tooltip pointers", &TextFiles::tooltipPointers},
  };
  for (const auto& [name, member] : textFiles) {
    Format f = texts(member);
    f.name = name;
    formats.push_back(f);
  }
  return formats;
}

// The parameter is an index into Formats(). Loaded phrases outlive a test, and TearDown clears
// them even when the body returned early on a fatal failure.
class ReaderMutation : public ::testing::TestWithParam<size_t> {
 protected:
  void TearDown() override { Phrases_Load(nullptr); }  // later tests start from empty texts
};

TEST_P(ReaderMutation, DamagedInputIsAcceptedOrRefusedSafely) {
  const Format f = Formats()[GetParam()];
  testkit::ScratchFolder dir("Data");
  const Bytes valid = f.valid();
  ASSERT_FALSE(valid.empty());
  f.check(dir, valid);  // the valid input itself passes
  // The seed is fixed, and adding the index gives each format a sequence of its own.
  testkit::ByteMutator mutator(20261218u + static_cast<uint32_t>(GetParam()));
  for (int i = 0; i < f.cases; ++i) {
    // Each case starts again from the valid bytes, so damage does not pile up until every input is
    // refused at once.
    const Bytes b = mutator.Next(valid, f.sizes);
    SCOPED_TRACE(i);
    f.check(dir, b);
    // A failed ASSERT inside check leaves only that helper; without this line the loop would go on
    // and could report thousands of cases.
    if (HasFatalFailure()) return;
  }
}

// The end of the range is excluded: eight formats give the parameters 0 to 7.
INSTANTIATE_TEST_SUITE_P(Formats, ReaderMutation, ::testing::Range<size_t>(0, Formats().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = Formats()[info.param].name;
                           // GoogleTest allows no spaces in a parameter's name, so "level record"
                           // becomes "level_record".
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

}  // namespace
