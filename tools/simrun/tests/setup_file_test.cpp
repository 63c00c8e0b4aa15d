// The set-up file reader: a whole file reaches the set-up record, and every malformed line is
// refused with its line and a reason that names what is wrong.
#include "tools/simrun/setup_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two human slots and a computer; each malformed case below adds one line after it (line 6).
const char kBase[] =
    "mode hotseat\n"
    "# a comment line\n"
    "slot 0 human 0 1 0 Adelheid von Zinn\n"
    "slot 1 human 1 2 4 Bertold   # the name ends at the comment\n"
    "\n";

// Most settings here sit at the top of their range (type 3, switch 15, counter 5 at 20000, counter
// 8 at 240, skill 10, seed 65535), so a limit set one too low fails here. Slot 3 comes before slot
// 2, so slot lines must be accepted in any order.
TEST(SetupFile, AWholeFileReachesTheRecord) {
  const std::string text = std::string(kBase) +
                           "type 3\n"
                           "map random 4 9 21\n"
                           "switch 0 0\n"
                           "switch 15 1\n"
                           "counter 5 20000\n"
                           "counter 8 240\n"
                           "slot 3 computer 10 2 3 1 2\n"
                           "slot 2 none\n"
                           "seed 65535\n"
                           "ticks 5000\n";
  simrun::SetupFile f;
  std::string error;
  // A refusal ends the test and prints the reader's reason, since the checks below only mean
  // something for an accepted file.
  ASSERT_TRUE(simrun::ParseSetupFile(text, &f, &error)) << error;
  EXPECT_EQ(f.mode, simrun::SetupMode::kHotseat);
  EXPECT_EQ(f.setup.gameType, 3);
  // A random list leaves the single map at -1 and goes to randomMaps in file order: "4 9 21" gives
  // a count of 3 and 21 at index 2.
  EXPECT_EQ(f.setup.map, -1);
  ASSERT_EQ(f.setup.randomMapCount, 3);
  EXPECT_EQ(f.setup.randomMaps[2], 21);
  EXPECT_EQ(f.setup.switches[0], 0);
  EXPECT_EQ(f.setup.switches[3], 1);  // a switch not given keeps its default
  EXPECT_EQ(f.setup.switches[15], 1);
  EXPECT_EQ(f.setup.counters[5], 20000);
  EXPECT_EQ(f.setup.counters[8], 240);
  EXPECT_EQ(f.setup.slots[0].slotKind, kSetupHuman);
  // The name is the rest of the line, so the spaces between its words must survive.
  EXPECT_STREQ(f.setup.slots[0].name, "Adelheid von Zinn");
  EXPECT_EQ(f.setup.slots[0].factionChoice, 1);
  // The blanks before the # must go along with the comment, or the name would end in three spaces.
  EXPECT_STREQ(f.setup.slots[1].name, "Bertold");
  EXPECT_EQ(f.setup.slots[1].team, 1);
  EXPECT_EQ(f.setup.slots[1].startMultiplier, 4);
  EXPECT_EQ(f.setup.slots[2].slotKind, kSetupEmpty);
  // For a computer, slotKind carries the skill, here one lower than the file writes it.
  EXPECT_EQ(f.setup.slots[3].slotKind, 9);  // skill 10
  // After the skill, "2 3 1 2" is read as opponent, team, faction and start multiplier; a human's
  // line has no opponent and starts at the team.
  EXPECT_EQ(f.setup.slots[3].computerNameChoice, 2);
  EXPECT_EQ(f.setup.slots[3].team, 3);
  EXPECT_EQ(f.setup.slots[3].factionChoice, 1);
  EXPECT_EQ(f.setup.slots[3].startMultiplier, 2);
  EXPECT_EQ(f.seed, 65535u);
  EXPECT_EQ(f.ticks, 5000);
  // Both start at 0 and neither expected value is 0, so SetupLevel has to write both.
  int chapter = 0, level = 0;
  simrun::SetupLevel(f, &chapter, &level);
  EXPECT_EQ(chapter, 5);
  EXPECT_EQ(level, 9);
}

struct BadLine {
  const char* line;
  const char* error;
};

class SetupFileBadLine : public ::testing::TestWithParam<BadLine> {};

// kBase already has a mode and two human players, so the refusal must come from the added line and
// not from the checks made at the end of a file.
TEST_P(SetupFileBadLine, IsRefusedWithItsLine) {
  const std::string text = std::string(kBase) + GetParam().line + "\n";
  simrun::SetupFile f;
  std::string error;
  EXPECT_FALSE(simrun::ParseSetupFile(text, &f, &error));
  // The whole message is compared, so rewording one in the reader means changing its row here too.
  EXPECT_EQ(error, std::string("line 6: ") + GetParam().error);
}

// Many rows go one past a limit, such as map 28 or counter 8 at 241, and counter limits differ by
// index. A repeat is refused even with another value: "mode lobby" after hotseat, "slot 1 none"
// after a human. The long name has 25 characters against a limit of 23. Tests are numbered by row,
// so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupFileBadLine,
    ::testing::Values(
        BadLine{"weather rain", "unknown setting 'weather'"},
        BadLine{"mode lobby", "mode is given twice"}, BadLine{"type 4", "type takes 0-3, not '4'"},
        BadLine{"type", "type takes one value 0-3"},
        BadLine{"type 1 2", "type takes one value 0-3"},
        BadLine{"type -1", "type takes 0-3, not '-1'"},
        BadLine{"map 28", "map takes 0-27, not '28'"},
        BadLine{"map two", "map takes 0-27, not 'two'"},
        BadLine{"map random", "map random takes a list of 1-28 maps 0-27"},
        BadLine{"map random 3 3", "map 3 is listed twice"},
        BadLine{"map random 3 30", "a random map takes 0-27, not '30'"},
        BadLine{"switch 16 1", "switch takes 0-15, not '16'"},
        BadLine{"switch 3 2", "switch 3 takes 0-1, not '2'"},
        BadLine{"switch 3", "switch takes a switch 0-15 and 0 or 1"},
        BadLine{"counter 9 0", "counter takes 0-8, not '9'"},
        BadLine{"counter 5 20001", "counter 5 takes 0-20000, not '20001'"},
        BadLine{"counter 4 9", "counter 4 takes 0-8, not '9'"},
        BadLine{"counter 8 241", "counter 8 takes 0-240, not '241'"},
        BadLine{"counter 0 1x", "counter 0 takes 0-5, not '1x'"},
        BadLine{"slot 4 none", "slot takes 0-3, not '4'"},
        BadLine{"slot 1 none", "slot 1 is given twice"},
        BadLine{"slot 2", "slot takes a slot 0-3 and none, human or computer"},
        BadLine{"slot 2 robot", "a slot is none, human or computer, not 'robot'"},
        BadLine{"slot 2 none x", "slot none takes nothing more"},
        BadLine{"slot 2 human 0 0 0", "slot human takes team, faction, start multiplier and name"},
        BadLine{"slot 2 human 4 0 0 Kunz", "the team takes 0-3, not '4'"},
        BadLine{"slot 2 human 0 4 0 Kunz", "the faction takes 0-3, not '4'"},
        BadLine{"slot 2 human 0 0 5 Kunz", "the start multiplier takes 0-4, not '5'"},
        BadLine{"slot 2 human 0 0 0 Kunigunde von Hohenzinnau",
                "a human's name takes 1-23 characters"},
        BadLine{"slot 2 human 0 0 0 K\xC3\xBCnz", "a human's name takes printable characters"},
        BadLine{"slot 2 computer 0 0 0 0 0", "the skill takes 1-10, not '0'"},
        BadLine{"slot 2 computer 11 0 0 0 0", "the skill takes 1-10, not '11'"},
        BadLine{"slot 2 computer 5 3 0 0 0", "the opponent takes 0-2, not '3'"},
        BadLine{"slot 2 computer 5 0 0 0",
                "slot computer takes skill, opponent, team, faction and start multiplier"},
        BadLine{"seed 65536", "seed takes 0-65535, not '65536'"},
        BadLine{"ticks 0", "ticks takes 1-10000000, not '0'"},
        BadLine{"ticks 10000001", "ticks takes 1-10000000, not '10000001'"}));

// What a file as a whole lacks is named at its end.
TEST(SetupFile, AFileWithoutItsPlayersIsRefusedAtTheEnd) {
  // Unlike BadLine, text is a whole file and error is the full message, prefix included.
  struct Case {
    const char* text;
    const char* error;
  };
  // Some files lack more than one thing, which fixes the order of the checks: "type 1" has no
  // players either but is told about the mode, and a lobby with only slot 1 is told about slot 0
  // before the player count. A computer in slot 0 does not count as the first human, and a human
  // with a computer is two players but still no hotseat match.
  const Case cases[] = {
      {"type 1\n", "at the end: no mode line (mode scenario, hotseat or lobby)"},
      {"mode lobby\nslot 1 human 0 0 0 Kunz\n",
       "at the end: slot 0 is the first human: it needs a slot line"},
      {"mode lobby\nslot 0 computer 5 0 0 0 0\nslot 1 human 0 0 0 Kunz\n",
       "at the end: slot 0 is the first human: it needs a slot line"},
      {"mode lobby\nslot 0 human 0 0 0 Kunz\n", "at the end: a match needs at least two players"},
      {"mode scenario\nslot 0 human 0 0 0 Kunz\nslot 1 human 1 0 0 Hinz\n",
       "at the end: a scenario has one human, in slot 0; the others are computers"},
      {"mode hotseat\nslot 0 human 0 0 0 Kunz\nslot 1 computer 5 0 1 0 0\n",
       "at the end: a hotseat match needs a second human"},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps one file's settings from completing the next.
    simrun::SetupFile f;
    std::string error;
    EXPECT_FALSE(simrun::ParseSetupFile(c.text, &f, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
