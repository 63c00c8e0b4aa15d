/*
 * Decides which entries of the open popup are listed and which of those are greyed. Popup_Rebuild
 * fills g_Ui.rowList with positions 0 to count - 1, lets ApplyRules run the filter for the open
 * menu, and compares the outcome with the old state before it touches the highlight or the panel.
 * The filters for a match share one Facts snapshot from Gather. Two kinds of index are in play:
 * Popup_RemoveRow takes an index into the shrinking list, while Grey takes an entry's fixed
 * position in its menu. A filter that names rows by position has to remove from the highest down,
 * so that lower indexes still equal positions.
 */
#include "game/ui/popup_rules.h"

#include <bit>
#include <cstring>

#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_panel_binding.h"
#include "game/ui/ui_state.h"

namespace ui {

namespace {

// What the rules read, taken once per rebuild.
struct Facts {
  int player;
  const PlayerRecord* r;
  const LevelRecord* lv;
  int64_t gold;  // available gold: gold and the (non-positive) pending orders
  // Counts for the local player: c20 stonemasons, c21 powder factories, c22 smithies.
  int c20, c21, c22;
  // Match time at 16 ticks a second: tick 4800 gives 300, which is still within a phase limit of 5
  // (5 * 60), because the limits are tested with >.
  uint32_t seconds;
  bool nightNoBuild;
  const CastlePiece* piece;  // the selected piece, or null
  const WeaponSlot* weapon;  // the selected weapon, or null
  // Both kinds are -1 when nothing is selected, since 0 is itself a piece kind (see
  // kPositionKinds).
  int pieceKind;
  int weaponKind;
};

Facts Gather() {
  Facts f{};
  f.player = g_Sim.localPlayer & 3;
  f.r = &g_Players[f.player];
  f.lv = &Level_Current();
  // Added in 64 bits, so the sum cannot wrap and may go below zero.
  f.gold = static_cast<int64_t>(f.r->gold) + f.r->reserved;
  f.c20 = Castle_CountObjects(f.player, kinds::kStonemason, 0);
  f.c21 = Castle_CountObjects(f.player, kinds::kPowderFactory, 0);
  f.c22 = Castle_CountObjects(f.player, kinds::kSmithy, 0);
  f.seconds = g_Sim.tick >> 4;
  f.nightNoBuild = g_Sim.night == 1 && f.lv->aiNightWork == 0;
  // An index past the slots gives null, so a filter has to test the pointer before it uses the
  // piece.
  f.piece = g_Ui.selectedPiece < kPieceSlots ? &f.r->pieces[g_Ui.selectedPiece] : nullptr;
  f.weapon = g_Ui.selectedWeapon < kWeaponSlots ? &f.r->weapons[g_Ui.selectedWeapon] : nullptr;
  f.pieceKind = f.piece ? PlacementKind(f.piece->placement) : -1;
  f.weaponKind = f.weapon ? PlacementKind(f.weapon->placement) : -1;
  return f;
}

// Bits outside 0-31 read as unset, which also keeps the shift within the width of the word.
bool Bit(uint32_t word, int bit) { return bit >= 0 && bit < 32 && ((word >> bit) & 1u) != 0; }
// Research items count from 90: item 100 is bit 10 of unlock, the bit WeaponPopup asks for in its
// row 1.
bool Done(const Facts& f, int item) { return Bit(f.r->unlock, item - 90); }
// Takes the position in the menu, not the index in rowList, so it works the same before and after
// removals and does no harm on a removed row.
void Grey(int position) {
  if (position >= 0 && position < 22) g_Ui.enabled[position] = 0;
}
bool FreeSlot(int i) { return g_Profile.coats[i] == kFreeCoat; }
int CurrentProfile() {
  return g_Profile.currentProfile < kProfileSlots ? g_Profile.currentProfile : 0;
}

// Serves menus 3 and 9, where row 0 is entry 98 and profile i sits in row i + 1. Entry 98 goes
// from menu 3 when no slot is free.
void ProfileRows(bool options) {
  int free = 0;
  for (int i = 9; i >= 0; --i) {
    if (FreeSlot(i)) {
      Popup_RemoveRow(i + 1);
      ++free;
    }
  }
  if (!options && free == 0) Popup_RemoveRow(0);
  // Menu 9 ends with entry 99, which leads to the list of profiles to delete; it goes when at most
  // one profile exists. With 9 free slots the list is down to entry 98, one profile and entry 99,
  // so 11 - 9 = 2 hits it; with 10 free it is row 1.
  if (options && free >= 9) Popup_RemoveRow(11 - free);
}

void CastlePopup(const Facts& f) {
  const int state = f.piece ? (f.piece->state >> 14) & 3 : 0;
  const bool pieceDemolish = f.piece && f.piece->countdown != 0;
  const bool weaponDemolish = f.weapon && SlotDemolishFlag(*f.weapon) != 0;
  const uint32_t buildLimit = static_cast<uint32_t>(f.lv->phases[1]) * 60;
  const uint32_t repairLimit = static_cast<uint32_t>(f.lv->phases[2]) * 60;
  // 1. Row 12 lies past the twelve rows: this drops the last row.
  if (g_Ui.selectedWeapon == kNone || f.nightNoBuild || state == 1 || pieceDemolish ||
      weaponDemolish || f.pieceKind == kinds::kKeep) {
    Popup_RemoveRow(12);
  }
  // 2, 3.
  if (f.seconds > buildLimit) Popup_RemoveRow(11);
  if ((f.c22 == 0 && f.c20 == 0) || f.nightNoBuild) Popup_RemoveRow(10);
  // 4. At most one of rows 9-4 stays, by the selected piece's kind.
  int keep = -1;
  // Without a piece, or in state 1, keep stays -1 and the loop below removes all six rows.
  if (f.piece && state != 1) {
    switch (f.pieceKind) {
      case kinds::kWindmill: keep = 9; break;
      case kinds::kStonemason: keep = 8; break;
      case kinds::kKeep: keep = 7; break;
      case kinds::kTavern: keep = 6; break;
      case kinds::kInventor:
        // The research row stays while something offered is still undone: offered 0110 and unlock
        // 0010 mask to 0010, which differs from 0110.
        if ((f.lv->researchOffered[f.player] & f.r->unlock) != f.lv->researchOffered[f.player])
          keep = 5;
        break;
      case kinds::kWizardTower: keep = 4; break;
      default: break;
    }
  }
  for (int row = 9; row >= 4; --row) {
    if (row != keep) Popup_RemoveRow(row);
  }
  // 5. Repair.
  const bool repairable = f.piece && f.piece->hitPoints < kinds::MaxHitPoints(f.pieceKind) &&
                          f.c20 > 0 && state == 0 && !f.nightNoBuild && f.seconds <= repairLimit;
  if (!repairable) Popup_RemoveRow(3);
  // 6-8.
  if (f.weaponKind != 56) Popup_RemoveRow(2);
  if (!f.weapon) Popup_RemoveRow(1);
  if (f.seconds > buildLimit || f.nightNoBuild) Popup_RemoveRow(0);

  // Greying.
  if (f.r->magicCharge < Magic_ChargeLimit(f.player)) Grey(4);
  if (g_Ui.selectedPiece < 254 && f.piece) {
    const int max = kinds::MaxHitPoints(f.pieceKind);
    // Asks for the price of one hit point, rounded down: a price of 500 over 200 hit points needs
    // 2 gold. The test of max avoids a division by zero.
    if (max > 0 && f.gold < kinds::Price(f.pieceKind) / max) Grey(3);
  }
  // Ordered pieces count as built, and the row greys two short of the limit: at a limit of 50 it
  // greys from 48.
  if (f.r->pieceCount + f.r->orderedPieces >= f.lv->pieceLimit - 2) Grey(0);
  if (f.r->weaponCount + f.r->producing >= f.r->weaponLimit) {
    Grey(10);
    Grey(11);
  }
}

// The index into kRows is both row and menu position, so its order must match menu 11 in
// kPopupMenuDef. Level offer and research decide whether a row is shown; buildings and gold only
// grey it.
void WeaponPopup(const Facts& f) {
  // Row: kind, offer bit, research bit (-1 none), from row 15 down.
  constexpr int kRows[16][3] = {{34, 0, -1},  {36, 2, 10},  {35, 1, -1}, {37, 3, 12},
                                {46, 12, -1}, {47, 13, 3},  {52, 18, 0}, {51, 17, -1},
                                {48, 14, 9},  {43, 9, -1},  {44, 10, 8}, {45, 11, 11},
                                {49, 15, 14}, {50, 16, 15}, {38, 4, 13}, {17, 19, 4}};
  const uint32_t offered = f.lv->weaponKinds[f.player];
  for (int row = 15; row >= 0; --row) {
    const bool offer = Bit(offered, kRows[row][1]);
    const bool research = kRows[row][2] < 0 || Bit(f.r->unlock, kRows[row][2]);
    if (!offer || !research) Popup_RemoveRow(row);
  }
  for (int pos = 0; pos < 16; ++pos) {
    const int kind = kRows[pos][0];
    // Positions from 2 on need a smithy, and those from 11 on a powder factory as well.
    if (pos >= 2 && f.c22 == 0) Grey(pos);
    if (pos >= 11 && f.c21 == 0) Grey(pos);
    if (f.gold < kinds::Price(kind)) Grey(pos);
  }
  if (Castle_CountWeaponsOfKind(f.player, kinds::kZeppelin) > 0 || f.c21 == 0) Grey(6);
  if (Castle_CountObjects(f.player, kinds::kSuperweapon, 0) >= 1) Grey(15);
}

// The bit tested in buildable is the piece's kind number. Without a stonemason only the farmhouse
// and the stonemason itself can remain.
void PiecePopup(const Facts& f) {
  const uint32_t F = f.lv->buildable[f.player];
  const bool research1 = Bit(f.r->unlock, 1);
  if (f.c20 == 0) {
    for (int row = 14; row >= 3; --row) Popup_RemoveRow(row);
    if (!Bit(F, 20)) Popup_RemoveRow(2);
    Popup_RemoveRow(1);
    if (!Bit(F, 18)) Popup_RemoveRow(0);
  } else {
    if (f.seconds > static_cast<uint32_t>(f.lv->phases[0]) * 60) {
      for (int row = 14; row >= 11; --row) Popup_RemoveRow(row);
    } else {
      // Research bit 1 swaps the small wall post and tower (rows 11 and 13) for the large ones (12
      // and 14), so the two sizes are not listed together.
      if (!(Bit(F, 13) && research1)) Popup_RemoveRow(14);
      if (!(Bit(F, 12) && !research1)) Popup_RemoveRow(13);
      if (!(Bit(F, 6) && research1)) Popup_RemoveRow(12);
      if (!(Bit(F, 0) && !research1)) Popup_RemoveRow(11);
    }
    if (!Bit(F, 28)) Popup_RemoveRow(10);
    // The carrier's row is dropped here whatever the level allows; it still holds position 9,
    // which the greying loop below skips.
    Popup_RemoveRow(9);
    constexpr int kKinds[9] = {18, 19, 20, 22, 21, 24, 25, 26, 27};
    for (int row = 8; row >= 0; --row) {
      if (!Bit(F, kKinds[row])) Popup_RemoveRow(row);
    }
  }
  if (f.gold < kinds::Price(kinds::kFarmhouse) ||
      Castle_CountObjects(f.player, kinds::kFarmhouse, 1) >= f.lv->countLimit)
    Grey(0);
  constexpr int kPositionKinds[15] = {18, 19, 20, 22, 21, 24, 25, 26, 27, kinds::kCarrier,
                                      28, 0,  6,  12, 13};
  for (int pos = 1; pos <= 14; ++pos) {
    if (pos == 9) continue;
    if (f.gold < kinds::Price(kPositionKinds[pos])) Grey(pos);
  }
  if (Castle_CountObjects(f.player, kinds::kWindmill, 1) > 0) Grey(6);
}

void SpellPopup(const Facts& f) {
  int n = std::popcount(f.r->spellsLearnt);
  // Any of the top four spells counts as five learnt, which hides row 16 just as five ordinary
  // spells do.
  if (f.r->spellsLearnt & 0xF000u) n = 5;
  // Rows 17 and 16 exclude each other: the first needs a running countdown, the second an idle one
  // and at most four spells. They go first because they lie behind the spells.
  if (f.r->spellCountdown == 0) Popup_RemoveRow(17);
  if (f.r->spellCountdown != 0 || n > 4) Popup_RemoveRow(16);
  for (int row = 15; row >= 0; --row) {
    if (!Bit(f.r->spellsLearnt, row)) Popup_RemoveRow(row);
  }
  // The level's delay is in steps of ten seconds: a value of 6 greys the spells up to and
  // including second 60.
  const uint32_t delay = static_cast<uint32_t>(f.lv->startDelay[f.player]) * 10;
  for (int pos = 0; pos < 16; ++pos) {
    if (f.r->spellCountdown > 0 || f.seconds <= delay) Grey(pos);
    if (f.gold < kinds::Price(110 + pos)) Grey(pos);
  }
}

// Works out show[] by menu position first and removes afterwards, because several rows depend on
// other items. kItems must keep the order of menu 16.
void ResearchPopup(const Facts& f) {
  constexpr int kItems[19] = {95,  96, 92, 100, 103, 102, 93,  105, 104, 98,
                              101, 90, 99, 106, 107, 108, 109, 91,  94};
  if (f.r->researchTicks == 0) Popup_RemoveRow(19);
  const uint32_t offered = f.lv->researchOffered[f.player];
  const int spec = f.r->researchScript & 3;
  bool show[19];
  for (int row = 0; row < 19; ++row) {
    const int item = kItems[row];
    show[row] = Bit(offered, item - 90) && !Done(f, item);
  }
  show[18] = show[18] && Done(f, 102) && Done(f, 100) && Done(f, 93) && Done(f, 98) &&
             Done(f, 99) && (Done(f, 101) || Done(f, 103) || Done(f, 104) || Done(f, 105));
  // Items 103, 101, 104 and 105 are alternatives: the low two bits of researchScript admit one of
  // them, once item 100 or 93 is done.
  show[4] = show[4] && Done(f, 100) && spec == 0;
  show[10] = show[10] && Done(f, 100) && spec == 1;
  show[8] = show[8] && Done(f, 93) && spec == 2;
  show[7] = show[7] && Done(f, 93) && spec == 3;
  // Items 106 to 109 form a chain. With only 106 done, 109 and 108 are hidden and 107 is the one
  // left to offer.
  if (!Done(f, 108)) {
    show[16] = false;
    if (!Done(f, 107)) {
      show[15] = false;
      if (!Done(f, 106)) show[14] = false;
    }
  }
  for (int row = 18; row >= 0; --row) {
    if (!show[row]) Popup_RemoveRow(row);
  }
  for (int pos = 0; pos < 19; ++pos) {
    if (Done(f, kItems[pos]) || f.gold < kinds::Price(kItems[pos])) Grey(pos);
    // Research in progress greys all 19 items; row 19, listed only during that time, stays usable.
    if (f.r->researchTicks > 0) Grey(pos);
  }
}

// Row i stands for player i. The player himself and anyone without a keep are left out.
void GoldPopup(const Facts& f) {
  for (int i = 3; i >= 0; --i) {
    if (i == f.player || Castle_CountObjects(i, kinds::kKeep, 0) == 0) Popup_RemoveRow(i);
  }
  if (f.gold < 1000 || Castle_CountObjects(f.player, kinds::kTreasury, 0) == 0) {
    for (int pos = 0; pos < 4; ++pos) Grey(pos);
  }
}

void ApplyRules(int menu) {
  switch (menu) {
    case 3: ProfileRows(false); return;
    case 9: ProfileRows(true); return;
    case 5:
      for (int i = 9; i >= 0; --i) {
        if (FreeSlot(i) || i == g_Profile.currentProfile) Popup_RemoveRow(i);
      }
      return;
    case 7:
    case 17:
    case 18:
    case 22: {
      const int chapter = menu == 7 ? 1 : menu == 17 ? 2 : menu == 18 ? 3 : 4;
      const uint32_t progress = g_Profile.progress[CurrentProfile()];
      for (int level = 8; level >= 2; --level) {
        // Each chapter owns eight bits, of which seven serve levels 2-8: level 3 of chapter 2 is
        // bit 8 + 3 - 2 = 9. Level 1 has no bit and always stays.
        if (!Bit(progress, 8 * (chapter - 1) + level - 2)) Popup_RemoveRow(level - 1);
      }
      return;
    }
    case 31: {
      // Rows 1-4 use bits 31, 23, 15 and 7, which the level rows above leave over; the others
      // share a level's bit. Row 0 is not tested.
      constexpr int kBits[15] = {-1, 31, 23, 15, 7, 8, 12, 16, 9, 17, 24, 1, 25, 5, 10};
      const uint32_t progress = g_Profile.progress[CurrentProfile()];
      for (int row = 14; row >= 1; --row) {
        if (!Bit(progress, kBits[row])) Popup_RemoveRow(row);
      }
      return;
    }
    default: break;
  }
  // Menus without rules leave here with their full list, before Gather reads any match state.
  if (menu != 10 && menu != 4 && menu != 11 && menu != 12 && menu != 15 && menu != 16 &&
      menu != 20) {
    return;
  }
  const Facts f = Gather();
  switch (menu) {
    case 10:
      if (f.seconds > static_cast<uint32_t>(f.lv->phases[1]) * 60 || (f.c22 == 0 && f.c20 == 0)) {
        Popup_RemoveRow(0);
      }
      return;
    case 4: CastlePopup(f); return;
    case 11: WeaponPopup(f); return;
    case 12: PiecePopup(f); return;
    case 15: SpellPopup(f); return;
    case 16: ResearchPopup(f); return;
    case 20: GoldPopup(f); return;
    default: return;
  }
}

}  // namespace

// Closes the gap by shifting, so the rows behind move up by one. An index outside the list takes
// the last row, which means earlier removals decide what such a call hits.
void Popup_RemoveRow(int row) {
  if (g_Ui.rowCount == 0) return;
  if (row >= 0 && row < g_Ui.rowCount) {
    for (int i = row; i + 1 < g_Ui.rowCount; ++i) g_Ui.rowList[i] = g_Ui.rowList[i + 1];
  }
  --g_Ui.rowCount;
}

void Popup_Rebuild(int32_t force) {
  uint8_t savedRows[22], savedEnabled[22];
  std::memcpy(savedRows, g_Ui.rowList, sizeof savedRows);
  std::memcpy(savedEnabled, g_Ui.enabled, sizeof savedEnabled);
  const uint8_t savedCount = g_Ui.rowCount;
  // Remembers the highlighted entry by its menu position, since its index shifts with the filter:
  // with rows 0, 3, 5 and index 2 this is 5, and if the new list is 0, 1, 3, 5 the highlight moves
  // to index 3. It must be read before rowList is refilled.
  const int savedPosition = g_Ui.highlightedRow < savedCount && g_Ui.highlightedRow < 22
                                ? g_Ui.rowList[g_Ui.highlightedRow]
                                : -1;

  const int menu = Popup_OpenMenu();
  const int count = Popup_MenuEntryCount(menu);
  g_Ui.rowCount = static_cast<uint8_t>(count);
  for (int i = 0; i < 22; ++i) {
    g_Ui.rowList[i] = static_cast<uint8_t>(i < count ? i : 0);
    g_Ui.enabled[i] = i < count ? 1 : 0;
  }
  if (menu >= 0) ApplyRules(menu);
  // Removals leave old values behind the count; zeroing them keeps the comparison below to the
  // real rows.
  for (int i = g_Ui.rowCount; i < 22; ++i) g_Ui.rowList[i] = 0;

  const bool same = std::memcmp(savedRows, g_Ui.rowList, sizeof savedRows) == 0 &&
                    std::memcmp(savedEnabled, g_Ui.enabled, sizeof savedEnabled) == 0 &&
                    savedCount == g_Ui.rowCount;
  // Unchanged content keeps the highlight and panel as they are. Only a force of exactly 1
  // overrides this.
  if (same && menu == g_Ui.lastRebuiltPopup && force != 1) return;

  g_Ui.highlightedRow = 0;
  if (menu >= 0) {
    if (menu == g_Ui.lastRebuiltPopup && savedPosition >= 0) {
      g_Ui.remembered[menu] = static_cast<uint8_t>(savedPosition);
    }
    for (int r = 0; r < g_Ui.rowCount; ++r) {
      if (g_Ui.rowList[r] == g_Ui.remembered[menu]) {
        g_Ui.highlightedRow = static_cast<uint8_t>(r);
        break;
      }
    }
  }
  // An empty popup goes to Popup_Toggle, and lastRebuiltPopup keeps its earlier value.
  if (g_Ui.rowCount == 0) {
    Popup_Toggle();
    return;
  }
  if (ML_MenueTyp == kScreenMainMenu) Popup_BuildPanel(g_Ui.rowCount);
  g_Ui.lastRebuiltPopup = static_cast<int8_t>(menu);
  g_Ui.lastRebuiltCount = g_Ui.rowCount;
}

}  // namespace ui
