// The match set-up's counters and switches by what each sets, and the kinds of match by their
// chapter and level. The set-up screens, the lobby's messages and the rules all index the
// set-up's counters and switches by these names.
#pragma once

// MatchSetup::counters (and the set-up screens' counters).
enum SetupCounter : int {
  kCounterCatapults = 0,   // catapults a start platform keeps
  kCounterCannons = 1,     // cannons a start platform keeps
  kCounterFarmhouses = 2,  // farmhouses a start platform keeps
  kCounterFarmGold = 3,    // the gold a farmhouse brings (the record's farmhouse bonus)
  kCounterWind = 4,        // wind strength 0-8
  kCounterStartGold = 5,   // each player's gold at the start
  kCounterCeaseFire = 6,   // minutes without shooting at the start
  kCounterWindChange = 7,  // wind variability 0-5
  kCounterPlayTime = 8,    // minutes of each phase
};

// MatchSetup::switches (and the set-up screens' switches).
enum SetupSwitch : int {
  kSwitchDaylight = 0,          // the day runs; off, it stays day
  kSwitchTimeLimit = 1,         // the last phase ends the match
  kSwitchNightRest = 2,         // no fire at night
  kSwitchBuildings = 3,         // the castles may build and produce
  kSwitchNightWork = 4,         // the computer builds at night too
  kSwitchTreasury = 5,          // a start platform keeps its treasury
  kSwitchSpells = 6,            // spells are offered
  kSwitchUnused7 = 7,           // set by the arcade preset, read by nothing, never carried
  kSwitchStonemason = 8,        // a start platform keeps its stonemason
  kSwitchResearch = 9,          // research is offered
  kSwitchSmithy = 10,           // a start platform keeps its smithy
  kSwitchResearchTwo = 11,      // the second research list and its weapons
  kSwitchInventor = 12,         // a start platform keeps its inventor
  kSwitchFactionResearch = 13,  // the research of each player's own faction
  kSwitchWizardTower = 14,      // a start platform keeps its wizard tower
  kSwitchCarrier = 15,          // the gold carrier and its research
};

// The kinds of match by chapter and level: campaign chapters 1-4 and chapter 5's levels 1-8,
// hotseat (chapter 5 from level 9), the tutorial (6), network matches (7) and skirmishes (8):
// the quick matches 1-4 and the configured scenario 5.
constexpr int kHotseatChapter = 5;
constexpr int kFirstHotseatLevel = 9;
constexpr int kTutorialChapter = 6;
constexpr int kNetworkChapter = 7;
constexpr int kSkirmishChapter = 8;
constexpr int kScenarioLevel = 5;

constexpr bool Mode_IsHotseat(int chapter, int level) {
  return chapter == kHotseatChapter && level >= kFirstHotseatLevel;
}
constexpr bool Mode_IsScenario(int chapter, int level) {
  return chapter == kSkirmishChapter && level == kScenarioLevel;
}
// A match whose record is built from the set-up's slots on this machine.
constexpr bool Mode_BuiltFromSlots(int chapter, int level) {
  return Mode_IsScenario(chapter, level) || Mode_IsHotseat(chapter, level);
}
// A network match or a skirmish: the kinds of match that have game types (arcade and the rest).
constexpr bool Mode_HasGameTypes(int chapter) {
  return chapter == kNetworkChapter || chapter == kSkirmishChapter;
}
