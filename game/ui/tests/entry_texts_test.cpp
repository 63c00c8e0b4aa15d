// The text expanders: numbers, the escapes of popup entry texts with their bounds and guarded
// divisions, and the event messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/ui_services.h"
#include "game/sim/event_log_messages.h"
#include "game/sim/kind_tables.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sample_ids.h"
#include "game/sim/sim_state.h"
#include "game/ui/entry_texts.h"
#include "game/ui/event_log.h"
#include "game/ui/popup_commands.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/ui/ui_state.h"

namespace ui {
namespace {

// The string is built from the returned length, so the check covers the count as well as the
// digits and does not depend on a terminator.
std::string Format(int32_t v) {
  char buffer[16];
  const int n = Text_FormatInt(buffer, v);
  return std::string(buffer, static_cast<size_t>(n));
}

class EntryTextTest : public ::testing::Test {
 protected:
  // Both tables are global, so they are emptied before and after each test; a text left over could
  // fill in where an expansion should yield nothing.
  void SetUp() override {
    for (auto& t : g_TooltipTable) t = "";
    for (auto& p : g_PhraseTable) p = "";
  }
  void TearDown() override {
    for (auto& t : g_TooltipTable) t = "";
    for (auto& p : g_PhraseTable) p = "";
  }
  // Opens menu 11 (weapons) with its first row, entry 168 (parameter 34), highlighted.
  std::string Label(const char* text, int menu = 11, int position = 0) {
    // The expander takes its parameter from the open menu's entry, so the menu and its row are set
    // up before the text is expanded.
    Popup_SetOpen(menu);
    ui::g_Ui.rowCount = 1;
    ui::g_Ui.rowList[0] = static_cast<uint8_t>(position);
    ui::g_Ui.highlightedRow = 0;
    const int id = Popup_EntryIdAt(menu, position);
    // Each entry owns two slots in the table, and the even one is what the expander reads when its
    // second argument is 0.
    g_TooltipTable[2 * id] = text;
    return Popup_ExpandText(position, 0);
  }
  uitest::Fixture fixture;
};

TEST_F(EntryTextTest, FormatIntWritesPlainDecimal) {
  // Negative values are written as 0, not with a minus sign.
  EXPECT_EQ(Format(0), "0");
  EXPECT_EQ(Format(-5), "0");
  EXPECT_EQ(Format(7), "7");
  EXPECT_EQ(Format(1000000), "1000000");
  EXPECT_EQ(Format(9999999), "9999999");
  char buffer[4];
  EXPECT_EQ(Text_Append(buffer, ""), 0);
  EXPECT_EQ(Text_Append(buffer, "ab"), 2);
}

TEST_F(EntryTextTest, CostAndBuildTimeByParameterOrDigit) {
  EXPECT_EQ(Label("Preis $p"), "Preis " + Format(kinds::Price(34)));
  // A digit before the letter replaces the entry's parameter, so this prices kind 3 instead of 34.
  EXPECT_EQ(Label("Preis $3p"), "Preis " + Format(kinds::Price(3)));
  EXPECT_EQ(Label("Zeit $b!"), "Zeit " + Format(kinds::BuildTime(34)) + "!");
  // A dollar sign at the end, with or without a digit, is dropped without reading past the text.
  // An unknown letter is dropped too, and the text after it goes on.
  EXPECT_EQ(Label("Ende $"), "Ende ");
  EXPECT_EQ(Label("Ende $3"), "Ende ");
  EXPECT_EQ(Label("$q weg"), " weg");
}

TEST_F(EntryTextTest, ProfileEscapes) {
  g_PhraseTable[658] = "Stufe";
  g_PhraseTable[659] = "Kapitel fertig";
  for (int r = 0; r < 8; ++r)
    g_PhraseTable[457 + r] = r == 7 ? "Kaiser" : r == 0 ? "Knappe" : "Rang";
  // The digit before the letter picks the profile and the one after it picks a byte of progress.
  // 0x7 has three bits set in byte 0 and nothing in byte 1; 0xFF00 fills byte 1, so that chapter
  // is finished.
  g_Profile.progress[0] = 0x7;  // three levels of chapter 1
  g_Profile.progress[1] = 0xFF00;
  // 30 set bits make fifteen medals of two bits with the value 3 each, which gives the top rank,
  // 7.
  g_Profile.medals[0] = 0x3FFFFFFF;  // fifteen gold medals
  g_Profile.medals[1] = 0;
  EXPECT_EQ(Label("$0l0"), "Stufe 3");
  EXPECT_EQ(Label("$0l1"), "-");
  EXPECT_EQ(Label("$1l1"), "Kapitel fertig");
  EXPECT_EQ(Label("$0l7"), "-");  // only bytes 0-3 name chapters
  EXPECT_EQ(Label("$0t"), "Kaiser");
  EXPECT_EQ(Label("$1t"), "Knappe");
  EXPECT_EQ(Profile_Rank(0x3FFFFFFF), 7);
  g_Profile.currentProfile = 2;
  // 3725 seconds are 3600 + 2 * 60 + 5, hence 1h 2m 5s; the two digits after the letter name the
  // slot.
  g_Profile.bestTimes[2][5] = 3725;
  EXPECT_EQ(Label("$z05"), "1h 2m 5s");
  EXPECT_EQ(Label("$z99"), "");  // past the 32 slots
  std::snprintf(g_Profile.names[2], 24, "Gunhild");
  EXPECT_EQ(Label("@V $V"), "@V Gunhild");
  // A name field without its terminator is cut at 24 bytes.
  std::memset(g_Profile.names[3], 'n', 24);
  EXPECT_EQ(Label("$3v"), std::string(24, 'n'));
}

TEST_F(EntryTextTest, AddressWord) {
  EXPECT_EQ(Label("$i"), "---.---.---.---");
  // The address is read from its lowest byte up: 0xC0 is 192 and comes first, 0x01 comes last.
  // Before it is set, dashes are shown.
  fixture.neighbours.address = 0x0100A8C0;
  EXPECT_EQ(Label("$i"), "192.168.0.1");
}

TEST_F(EntryTextTest, RepairAndRefundWithGuardedDivisors) {
  PlayerRecord& r = g_Players[0];
  r.gold = 100000;
  CastlePiece& piece = r.pieces[5];
  piece.placement = MakePlacement(kinds::kStonemason, 1, 1);
  const int max = kinds::MaxHitPoints(kinds::kStonemason);
  ASSERT_GT(max, 0);
  piece.hitPoints = static_cast<uint8_t>(max / 2);
  ui::g_Ui.selectedPiece = 5;
  ui::g_Ui.selectedWeapon = 255;
  // A full repair costs 75 percent of the price; only the missing share of the hit points is paid.
  // The division by 100 comes first here so that the rounding agrees with the expander's.
  const int64_t base = kinds::Price(20) * 75 / 100;
  EXPECT_EQ(Label("$r"), Format(static_cast<int32_t>((max - max / 2) * base / max)));
  EXPECT_EQ(Label("$R"), "100");
  // The refund is half the price scaled by the remaining health.
  EXPECT_EQ(Label("$x"), Format(static_cast<int32_t>(kinds::Price(20) * (max / 2) / (2 * max))));
  r.gold = 3;
  EXPECT_EQ(Label("$r"), "3");  // at most the gold
  // A kind that costs nothing and has no hit points: no division by zero.
  piece.placement = MakePlacement(kinds::kLavaCrater, 1, 1);
  EXPECT_EQ(Label("$r"), "0");
  EXPECT_EQ(Label("$R"), "100");
  EXPECT_EQ(Label("$x"), "0");
  // Gold near the top of its range: the product is taken in 64 bits.
  piece.placement = MakePlacement(kinds::kStonemason, 1, 1);
  r.gold = 2000000000;
  EXPECT_EQ(Label("$R"), "100");
}

TEST_F(EntryTextTest, ExpansionsStopAtTheBuffer) {
  const std::string word(300, 'w');
  const std::string text = word + "$p" + word;
  const std::string out = Label(text.c_str());
  // One byte of the buffer is kept for the terminator, so the second long word is cut and the rest
  // is lost.
  EXPECT_EQ(out.size(), static_cast<size_t>(kEntryTextSize - 1));
}

TEST_F(EntryTextTest, EventMessagesWaitForTheFirstTickAndPlayTheirSound) {
  g_PhraseTable[kLogSpellLearnt] = "$s baut $b ($k, $v) gegen $o$";
  g_PhraseTable[8 + 20] = "Turm";
  std::snprintf(g_PlayerNames[1], 24, "Rot");
  std::snprintf(g_PlayerNames[2], 24, "Blau");
  g_Sim.tick = 0;
  // At tick 0 a message is neither stored nor heard, so the log still points at its first slot.
  EventLog_Post(kLogSpellLearnt, 1, 20);
  EXPECT_TRUE(fixture.sound.samples.empty());
  EXPECT_EQ(g_EventLog.newest, 0);
  g_Sim.tick = 12;
  // The value 2 serves several escapes: as a building it looks up phrase 10, which is empty and
  // leaves two spaces, and as a player it names Blau. The final dollar sign vanishes.
  EventLog_Post(kLogSpellLearnt, 1, 2);
  EXPECT_STREQ(EventLog_Text(g_EventLog.newest), "Rot baut  (2, 1) gegen Blau");
  EXPECT_EQ(g_EventLog.times[g_EventLog.newest], 12);
  EXPECT_EQ(fixture.sound.samples, std::vector<int>({kSampleNotification}));
  // The value 20 finds phrase 28 as a building but is no player, so the opponent's name stays
  // empty; the numbers are printed as they are.
  EventLog_Post(kLogSpellLearnt, 9, 20);  // a player outside 0-3 has no name
  EXPECT_STREQ(EventLog_Text(g_EventLog.newest), " baut Turm (20, 9) gegen ");
}

}  // namespace
}  // namespace ui
