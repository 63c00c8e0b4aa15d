// Research, CancelResearch, SendGold and SetHeading: the actions that change what a player
// knows, where its gold goes and where its zeppelin steers.
#include "game/sim/action_pool.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/timed_actions.h"
#include "game/sim/ui_hooks.h"

namespace {

TimedAction& Rec(int i) { return g_Actions.records[i]; }
bool ValidItem(int i) { return i >= kinds::kFirstResearch && i < kinds::kFirstResearch + 20; }
bool LocalOwnsTavern() { return Castle_CountObjects(g_Sim.localPlayer, kinds::kTavern, 0) > 0; }

// Drops weapon kinds from the producible word; every change also clears bits 20-31.
void DropWeaponKind(int p, int bit) {
  // The bit is the weapon's row in kLaunch: 0 for the catapult, 12 for the cannon, 17 for the
  // rocket launcher.
  uint32_t& w = Level_Current().weaponKinds[p];
  w &= ~(1u << bit);
  w &= 0x000FFFFFu;
}

}  // namespace

void Research_Start(int action) {
  ResearchParams& rp = Rec(action).p.research;
  const int p = rp.player & 3;
  const int i = rp.item;
  if (!ValidItem(i)) return;
  PlayerRecord& r = g_Players[p];
  // Sixteen ticks per unit of build time: 30 gives 480. The counter has 16 bits, so a build time
  // above 2047 would not fit.
  rp.remaining = static_cast<int16_t>(kinds::BuildTime(i) * 16);
  if (p == Level_Current().localPlayer) {
    g_Sim.lastResearchTick = g_Sim.tick;
  } else if (LocalOwnsTavern()) {
    EventLog_Post(kLogResearchStarted, p, i, 0);
  }
  const int price = kinds::Price(i);
  // The price leaves gold in both cases; the branch only picks the second figure that records it,
  // reserved or the research budget.
  if (r.computerSkill == 0) {
    r.reserved += price;
  } else {
    r.budgets[kBudgetResearch] -= price;
  }
  r.gold -= price;
  r.researchItem = static_cast<uint8_t>(i);
  r.researchTicks = rp.remaining;
}

void Research_Update(int action) {
  ResearchParams& rp = Rec(action).p.research;
  const int p = rp.player & 3;
  // Losing the last inventor cancels the research instead of pausing it. While one stands, each
  // call takes one tick off and copies the rest to the player record, so the two counters stay
  // equal.
  if (Castle_CountObjects(p, kinds::kInventor, 0) > 0) {
    --rp.remaining;
    g_Players[p].researchTicks = rp.remaining;
  } else {
    Book_CancelResearch(p, 0);
  }
}

void Research_Finish(int action) {
  const ResearchParams& rp = Rec(action).p.research;
  const int p = rp.player & 3;
  const int i = rp.item;
  if (!ValidItem(i)) return;
  PlayerRecord& r = g_Players[p];
  const bool local = p == g_Sim.localPlayer;
  // Counted at the finish, not at the start, so cancelled research does not enter this total.
  r.goldOnResearch += kinds::Price(i);
  r.researchItem = 0;
  // Item 91 sets bit 1 and item 109 sets bit 19.
  r.unlock |= 1u << (i - 90);
  if (!local) {
    if (LocalOwnsTavern()) {
      EventLog_Post(kLogResearchDone, p, i, 0);
      if (i == 91) Comment_Say(0x1D2, "Kugelschlepper/E511", 2, 1);
    }
  } else {
    EventLog_Post(kLogInventionDone, 0, i, 0);
  }
  bool upgradeLine = false;
  bool limitItem = false;
  switch (i) {
    case 91:
      // Clears bits 0 to 5, 12, 30 and 31. This case leaves upgradeLine false, so the local player
      // hears the general line, unlike after the weapon upgrades.
      Level_Current().buildable[p] &= ~((0x3Fu) | (1u << 12) | (1u << 30) | (1u << 31));
      Book_Upgrade(p, kinds::kSmallWallCross, kinds::kLargeWallCross);
      break;
    case 93:
      // The five weapon upgrades share this order: the old kind leaves the producible word first,
      // then its upgrade to the new kind is booked.
      DropWeaponKind(p, 12);
      Book_Upgrade(p, kinds::kCannon, kinds::kDoubleCannon);
      upgradeLine = true;
      break;
    case 98:
      DropWeaponKind(p, 9);
      Book_Upgrade(p, kinds::kBallista, kinds::kFireBallista);
      upgradeLine = true;
      break;
    case 99:
      DropWeaponKind(p, 17);
      Book_Upgrade(p, kinds::kRocketLauncher, kinds::kRocketLauncherMk2);
      upgradeLine = true;
      break;
    case 100:
      DropWeaponKind(p, 0);
      Book_Upgrade(p, kinds::kCatapult, kinds::kLangerFritz);
      upgradeLine = true;
      break;
    case 102:
      DropWeaponKind(p, 1);
      Book_Upgrade(p, kinds::kFireCatapult, kinds::kHeisseGina);
      upgradeLine = true;
      break;
    case 106:
      // The limit is assigned, not added to, so the item finished last decides it: 107 followed by
      // 108 gives 6.
      r.weaponLimit = 3;
      limitItem = true;
      break;
    case 107:
      r.weaponLimit = 4;
      limitItem = true;
      break;
    case 108:
      r.weaponLimit = 6;
      limitItem = true;
      break;
    case 109:
      r.weaponLimit = 8;
      limitItem = true;
      break;
    case 94:
      // This line comes on top of the general one below, since upgradeLine stays false.
      if (local) Comment_Say(9, "GENIE/U104", 1, 2);
      break;
    default: break;
  }
  if (local) {
    if (upgradeLine) {
      Comment_Say(3, "GENIE/U102", 3, 2);
    } else {
      Comment_Say(6, "GENIE/U103", 3, 2);
    }
  }
  const int screen = g_LocalView.screen;
  if (limitItem &&
      (screen == kScreenCastleView || screen == kScreenAiming || screen == kScreenSpecialWeapon))
    View_SwitchScreen(screen);
  r.researchTicks = 0;
  r.researchItem = 0;
  // An open game menu is left for the castle view and entered again. The research fields are
  // cleared before this, so code that reads them during the switch finds no research running.
  if (g_LocalView.screen == kScreenGameMenu) {
    Popup_Rebuild(1);
    View_SwitchScreen(kScreenCastleView);
    View_SwitchScreen(kScreenGameMenu);
  }
}

void CancelResearch_Start(int action) {
  CancelResearchParams& cp = Rec(action).p.cancel;
  const int p = cp.player & 3;
  const int16_t found = Action_FindByType(p, kActResearch);
  // The result is stored even when no research is found; in that case it is kNoAction and nothing
  // else changes.
  cp.result = found;
  if (found == kNoAction) return;
  PlayerRecord& r = g_Players[p];
  if (cp.reason == 1) {
    // Half the price, rounded down: 75 gives back 37. Only reason 1 refunds, and computerSkill
    // decides whether it goes to gold or to account.
    const int refund = kinds::Price(Rec(found).p.research.item) >> 1;
    if (r.computerSkill == 0) {
      r.gold += refund;
    } else {
      r.account += refund;
    }
  }
  r.researchItem = 0;
  r.researchTicks = 0;
  // Freed last, because the refund above still reads the item from this record.
  Action_Free(found);
}

void SendGold_Start(int action) {
  const SendGoldParams& gp = Rec(action).p.gold;
  const int p = gp.player & 3;
  const int t = gp.target;
  if (t > 3 || t == p) return;
  PlayerRecord& r = g_Players[p];
  // The carrier's unit word holds 14 bits of the amount: no more is paid than can arrive.
  int amount = gp.amount;
  // An order of 20000 with 18000 in gold is cut to 18000 here and to 16383 by the next line.
  if (amount > r.gold) amount = r.gold;
  if (amount > 0x3FFF) amount = 0x3FFF;
  if (amount < 1) return;
  // Taken before the carrier is booked, so Book_Build runs with the reduced gold. If it fails, the
  // cut amount is added back, not the one ordered.
  r.gold -= amount;
  if (Book_Build(p, kinds::kCarrier, t, amount, 0) != 0) r.gold += amount;  // no carrier: kept
}

void SetHeading_Start(int action) {
  const TimedAction& a = Rec(action);
  // Set before the checks below, so the shot context changes owner even when the order is then
  // dropped.
  g_ShotContext.owner = a.owner;
  const int p = a.owner & 3;
  if (a.slot >= kWeaponSlots) return;
  WeaponSlot& s = g_Players[p].weapons[a.slot];
  if ((s.unitWord & 0x1000) == 0) return;
  const int value = a.p.heading.value;
  // The value carries two things: its low 12 bits replace those of the course, and its bit 0x2000
  // goes to the unit word. With 0x2ABC, a course of 0x5123 becomes 0x5ABC and the bit is set.
  s.u.course = static_cast<uint16_t>((s.u.course & 0xF000) | (value & 0xFFF));
  s.unitWord = static_cast<uint16_t>((s.unitWord & ~0x2000) | (value & 0x2000));
}
