// The seam census: the program's subsystems are installed as main installs them, and every
// entry of every seam, and of the session's hook record for the interface, must be answered by
// the subsystem that installed the seam. An entry left on its default is allowed only when it is
// listed below: as a default that is the intended behaviour (with its reason), or as not yet
// wired. A listed entry that is answered now fails too, so both lists only shrink.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/frontend/frontend_install.h"
#include "game/session/net_session.h"
#include "game/session/session_install.h"
#include "game/sim/seam.h"
#include "game/sim/world_hooks.h"
#include "game/sound/sound_install.h"
#include "game/ui/ui_install.h"
#include "game/world/world_install.h"

using namespace session;

namespace {

struct Listed {
  const char* entry;  // "Seam.entry"
  const char* reason;
};

// Defaults that are what the program should do.
const Listed kIntendedDefaults[] = {
    {"WorldHooks.ShotFx_NoOp", "the action step of a shot kind without an effect of its own"},
    {"WorldHooks.Model_UpdateWallJoints",
     "the joints are rebuilt with the wall models; the rule's joint write is the simulation's"},
    {"SessionUiHooks.chatLine", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.remoteSlotJoined", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.openSlotReset", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.lobbyClosed", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.slotCleared", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.allSlotsCleared", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.ownSlotChanged", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.slotReady", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.slotTaken", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.ownSlotJoined", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.slotNameSource", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.lobbySlotsReset", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.slotOpen", "installed by the lobby screen while it is open"},
};

// Entries that a subsystem must still answer; each wiring change takes its line away. Empty:
// every entry is answered by its owner or is an intended default.
const std::vector<Listed> kNotYetWired = {};

struct Answer {
  bool answered = false;
  std::string owner;  // the subsystem whose install put the seam's object in force
};

struct Census {
  std::map<std::string, Answer> entries;
  std::vector<std::string> problems;
};

using InstallCall = void (*)();
struct Subsystem {
  const char* name;
  InstallCall install;
};

// The same calls, in the same order, as game/main.cpp.
const Subsystem kSubsystems[] = {
    {"world", World_InstallSubsystem},       {"ui", Ui_InstallSubsystem},
    {"frontend", Frontend_InstallSubsystem}, {"sound", Sound_InstallSubsystem},
    {"session", Session_InstallSubsystem},
};

std::vector<int> InstallCounts() {
  std::vector<int> counts;
  for (int i = 0; i < SeamCensus_Count(); ++i) counts.push_back(SeamCensus_Row(i).installs);
  return counts;
}

Census TakeCensus() {
  Census census;
  std::map<std::string, std::string> owners;
  std::vector<int> before = InstallCounts();
  for (const Subsystem& s : kSubsystems) {
    s.install();
    const std::vector<int> after = InstallCounts();
    for (int i = 0; i < SeamCensus_Count(); ++i) {
      if (after[i] == before[i]) continue;
      std::string& owner = owners[SeamCensus_Row(i).seam];
      // Two installs of one seam: the later silently replaces the earlier.
      if (!owner.empty() || after[i] - before[i] > 1)
        census.problems.push_back(std::string(SeamCensus_Row(i).seam) + " is installed by " +
                                  (owner.empty() ? s.name : owner) + " and again by " + s.name);
      owner = s.name;
    }
    before = after;
  }
  for (int i = 0; i < SeamCensus_Count(); ++i) {
    const SeamCensusRow& row = SeamCensus_Row(i);
    if (row.installed && !row.answered)
      census.problems.push_back(std::string(row.seam) +
                                " is installed through its base class, so its answers are unknown");
    for (int e = 0; e < row.count; ++e) {
      Answer& a = census.entries[std::string(row.seam) + "." + row.entries[e]];
      a.answered = row.installed && row.answered && row.answered[e];
      a.owner = owners[row.seam];
    }
  }
  // The session's record for the interface: an entry is answered when it is not null.
  const SessionUiHooks& hooks = Net_UiHooks();
#define ZW_CENSUS_UI_HOOK(result, name, params) \
  census.entries["SessionUiHooks." #name] = Answer{hooks.name != nullptr, "session"};
  ZW_SESSION_UI_HOOKS(ZW_CENSUS_UI_HOOK)
#undef ZW_CENSUS_UI_HOOK
  return census;
}

TEST(SeamCensus, EveryEntryIsAnsweredByItsOwnerOrListedWithItsReason) {
  const Census census = TakeCensus();
  for (const std::string& p : census.problems) ADD_FAILURE() << p;
  // The seams of all five subsystems, shell and simulation sides, and the neighbours' seams.
  EXPECT_GE(SeamCensus_Count(), 22);

  std::map<std::string, const char*> listed;
  for (const Listed& l : kIntendedDefaults) listed[l.entry] = "an intended default";
  for (const Listed& l : kNotYetWired) {
    EXPECT_FALSE(listed.count(l.entry)) << l.entry << " is on both lists";
    listed[l.entry] = "not yet wired";
  }
  for (const auto& [entry, why] : listed) {
    const auto it = census.entries.find(entry);
    if (it == census.entries.end()) {
      ADD_FAILURE() << entry << " is listed as " << why << " but no seam has it";
    } else if (it->second.answered) {
      ADD_FAILURE() << entry << " is answered now by " << it->second.owner
                    << ": take it off the list of " << why;
    }
  }
  for (const auto& [entry, answer] : census.entries) {
    if (answer.answered || listed.count(entry)) continue;
    ADD_FAILURE() << entry << " is left on its silent default"
                  << (answer.owner.empty() ? " (no subsystem installs its seam)"
                                           : " by " + answer.owner);
  }
}

// A typed install tells which entries the type answers; the base class's own object answers
// none, and a null install restores the defaults.
TEST(SeamCensus, TheInstalledTypeDecidesWhatIsAnswered) {
  World_InstallSubsystem();
  int row = -1;
  for (int i = 0; i < SeamCensus_Count(); ++i)
    if (std::string(SeamCensus_Row(i).seam) == "WorldHooks") row = i;
  ASSERT_GE(row, 0);
  const SeamCensusRow& hooks = SeamCensus_Row(row);
  ASSERT_TRUE(hooks.installed && hooks.answered);
  std::map<std::string, bool> answered;
  for (int e = 0; e < hooks.count; ++e) answered[hooks.entries[e]] = hooks.answered[e];
  EXPECT_TRUE(answered.at("Decal_StampScorch"));
  EXPECT_FALSE(answered.at("ShotFx_NoOp"));

  struct OneAnswer : WorldHooks {
    void Shock_Clear() override {}
  } one;
  World_InstallHooks(&one);
  for (int e = 0; e < hooks.count; ++e)
    EXPECT_EQ(hooks.answered[e], std::string(hooks.entries[e]) == "Shock_Clear")
        << hooks.entries[e];
  World_InstallHooks(nullptr);
  EXPECT_FALSE(hooks.installed);
  World_InstallSubsystem();
}

}  // namespace
