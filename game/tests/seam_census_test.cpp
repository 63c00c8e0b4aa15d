// The seam census: the program's subsystems are installed by the program's one install call, and
// every entry of every seam, and of the session's hook record for the interface, must be
// answered by the subsystem that installed the seam. An entry left on its default is allowed only
// when it is listed below: as a default that is the intended behaviour (with its reason), or as
// not yet wired. A listed entry that is answered now fails too, so both lists only shrink.
//
// The census counts exactly: the seams it sees are the seams the sources define, every installer
// that is not a seam's own is listed with what it installs, and game/main.cpp installs through
// the one call and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/program/program_install.h"
#include "game/session/net_session.h"
#include "game/sim/seam.h"
#include "game/sim/world_hooks.h"

using namespace session;
namespace fs = std::filesystem;

namespace {

struct Listed {
  const char* entry;  // "Seam.entry"
  const char* reason;
};

// Defaults that are what the program should do.
const Listed kIntendedDefaults[] = {
    {"WorldHooks.ShotFx_NoOp", "the action step of a shot kind without an effect of its own"},
    {"SessionUiHooks.chatLine", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.remoteSlotJoined", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.openSlotReset", "installed by the lobby screen while it is open"},
    {"SessionUiHooks.lobbyClosed", "installed by the lobby screen while it is open"},
};

// Entries that a subsystem must still answer; each wiring change takes its line away. Empty:
// every entry is answered by its owner or is an intended default.
const std::vector<Listed> kNotYetWired = {};

// Installers that are not a seam's own (ZW_SEAM_INSTALLER), each with what it puts in force and
// why the census rows do not cover it. A new one fails until it is listed here; a listed one
// that is gone fails too.
const Listed kOtherInstallers[] = {
    {"Ui_InstallRead", "installs the interface's UiRead object: a census row"},
    {"FrameUi_Install", "installs the interface's FrameUiServices object: a census row"},
    {"FrontendUi_Install", "installs the interface's FrontendUiServices object: a census row"},
    {"ShopPreviewModels_Install", "installs the world's ShopPreviewScene object: a census row"},
    {"PlacementGhost_Install", "installs the world's PlacementScene object: a census row"},
    {"CastleEffectPools_Install", "installs the world's CastleEffects object: a census row"},
    {"UiNeighbours_Install",
     "a test's one object for the four interface neighbour seams, each a census row"},
    {"ScreenNeighbours_Install",
     "a test's one object for the two screen neighbour seams, each a census row"},
    {"Session_InstallLobbyMessageHooks",
     "fills the lobby message entries of the session's SessionUiHooks record, counted entry by "
     "entry"},
    {"Session_InstallPauseHook",
     "fills the pause entry of the session's SessionUiHooks record, counted entry by entry"},
    {"Net_SetUiHooks", "the session's SessionUiHooks record, counted entry by entry"},
    {"Speech_SetVideo",
     "the talking head's table of the video library's four calls, bound by the sound's install "
     "and played by TalkingHead.* through the program"},
    {"MeshDraw_InstallCallbacks",
     "the world hangs its pre- and post-draw callbacks on its own scene objects at every level "
     "load; only the renderer's scene walk calls them"},
    {"Action_SetHandlers",
     "the rules' own table of action steps; a presentation step is a WorldHooks entry"},
    {"Orders_SetListener", "the order log of a replay (game/core), off in a plain run"},
    {"Orders_SetEventListener", "the order log of a replay (game/core), off in a plain run"},
    {"Net_SetTransport",
     "the session's network library; replaced only by the tests' and the fuzzer's transport"},
    {"Widget_SetRightHooks",
     "each screen's build step sets the right button's drag and release for that screen"},
    {"Ui_InstallScreens",
     "fills the interface's rows of the screen table (its build, leave and draw steps), which "
     "EveryScreenTypeHasItsRowOnceTheSubsystemsAreInstalled checks through the program"},
    {"Frontend_InstallScreens",
     "fills the front end's rows of the screen table (its menu screens' steps), which "
     "EveryScreenTypeHasItsRowOnceTheSubsystemsAreInstalled checks through the program"},
};

struct Answer {
  bool answered = false;
  std::string owner;  // the subsystem whose install put the seam's object in force
};

struct Census {
  std::map<std::string, Answer> entries;
  std::vector<std::string> problems;
  std::vector<std::string> installOrder;
};

std::vector<int> InstallCounts() {
  std::vector<int> counts;
  for (int i = 0; i < SeamCensus_Count(); ++i) counts.push_back(SeamCensus_Row(i).installs);
  return counts;
}

// What each step of the one install call installed (the observer has no context of its own).
Census* g_Taking = nullptr;
std::map<std::string, std::string>* g_Owners = nullptr;
std::vector<int>* g_Before = nullptr;

void AfterSubsystem(const char* subsystem) {
  g_Taking->installOrder.push_back(subsystem);
  const std::vector<int> after = InstallCounts();
  for (int i = 0; i < SeamCensus_Count(); ++i) {
    if (after[i] == (*g_Before)[i]) continue;
    std::string& owner = (*g_Owners)[SeamCensus_Row(i).seam];
    // Two installs of one seam: the later silently replaces the earlier.
    if (!owner.empty() || after[i] - (*g_Before)[i] > 1)
      g_Taking->problems.push_back(std::string(SeamCensus_Row(i).seam) + " is installed by " +
                                   (owner.empty() ? subsystem : owner) + " and again by " +
                                   subsystem);
    owner = subsystem;
  }
  *g_Before = after;
}

Census TakeCensus() {
  Census census;
  std::map<std::string, std::string> owners;
  std::vector<int> before = InstallCounts();
  g_Taking = &census;
  g_Owners = &owners;
  g_Before = &before;
  Program_InstallSubsystems(&AfterSubsystem);
  g_Taking = nullptr;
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

const fs::path kSourceRoot = fs::weakly_canonical(fs::path(ZW_TEST_SOURCE_DIR) / ".." / "..");

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sources of the program's rooms, without their tests.
std::vector<fs::path> ProgramSources() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "game")) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), kSourceRoot).generic_string();
    if (path.find("/tests/") != std::string::npos) continue;
    const std::string ext = entry.path().extension().string();
    if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
  }
  return files;
}

// The seams the sources define: every ZW_SEAM_DEFINE and ZW_SEAM_COUNT outside the macros' own
// header.
std::set<std::string> SeamsInTheSources() {
  std::set<std::string> seams;
  const std::regex use(R"(^\s*ZW_SEAM_(?:DEFINE|COUNT)\(\s*(\w+)\s*,)");
  for (const fs::path& file : ProgramSources()) {
    if (file.filename() == "seam.h") continue;
    std::istringstream in(ReadText(file));
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, use)) seams.insert(m[1]);
  }
  return seams;
}

// The installers the headers declare outside ZW_SEAM_INSTALLER, by name: an install, or a setter
// of hooks, handlers, a listener, a transport or a video table. A subsystem's and the program's
// own install calls are what the census runs, so they are not counted.
std::map<std::string, std::string> OtherInstallersInTheSources() {
  std::map<std::string, std::string> found;
  const std::regex declared(
      R"(^\s*(?:[\w:<>*&]+\s+)+\**([A-Z]\w*_(?:Install\w*|Set\w*(?:Hooks?|Handlers?|Listener|Transport|Video)))\s*\()");
  for (const fs::path& file : ProgramSources()) {
    if (file.extension() != ".h" || file.filename() == "seam.h") continue;
    std::istringstream in(ReadText(file));
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (line.find("override") != std::string::npos) continue;
      if (!std::regex_search(line, m, declared)) continue;
      const std::string name = m[1];
      if (name.ends_with("_InstallSubsystem") || name == "Program_InstallSubsystems") continue;
      found[name] = fs::relative(file, kSourceRoot).generic_string();
    }
  }
  return found;
}

TEST(SeamCensus, EveryEntryIsAnsweredByItsOwnerOrListedWithItsReason) {
  const Census census = TakeCensus();
  for (const std::string& p : census.problems) ADD_FAILURE() << p;
  EXPECT_EQ(census.installOrder,
            (std::vector<std::string>{"world", "ui", "frontend", "sound", "session"}));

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

// Every seam the sources define is in the census, and nothing else: a seam whose source the
// program does not link, or one counted twice, is told by name.
TEST(SeamCensus, TheCensusSeesExactlyTheSeamsTheSourcesDefine) {
  const std::set<std::string> defined = SeamsInTheSources();
  std::set<std::string> counted;
  for (int i = 0; i < SeamCensus_Count(); ++i) {
    const std::string seam = SeamCensus_Row(i).seam;
    EXPECT_TRUE(counted.insert(seam).second) << seam << " is counted twice";
    EXPECT_TRUE(defined.count(seam)) << seam << " is counted but no source defines it";
  }
  for (const std::string& seam : defined)
    EXPECT_TRUE(counted.count(seam)) << seam << " is defined but the program does not link it";
  EXPECT_EQ(counted.size(), defined.size());
  EXPECT_GT(defined.size(), 0u);
}

TEST(SeamCensus, EveryOtherInstallerIsListedWithWhatItInstalls) {
  const std::map<std::string, std::string> found = OtherInstallersInTheSources();
  std::set<std::string> listed;
  for (const Listed& l : kOtherInstallers) {
    EXPECT_TRUE(listed.insert(l.entry).second) << l.entry << " is listed twice";
    EXPECT_TRUE(found.count(l.entry)) << l.entry << " is listed but no header declares it";
  }
  for (const auto& [name, header] : found)
    EXPECT_TRUE(listed.count(name))
        << name << " (" << header
        << ") installs outside the seam lists: make it a seam, or list it here with what it "
           "installs";
}

// The program installs only through its one call: main makes it once, and no other install,
// so that what the census and every test of the whole program install is what the game runs.
TEST(SeamCensus, TheProgramInstallsOnlyThroughTheOneFunction) {
  const std::string main = ReadText(kSourceRoot / "game" / "main.cpp");
  ASSERT_FALSE(main.empty());
  const std::regex call(R"(\b([A-Za-z]\w*_(?:Install|Set\w*(?:Hooks?|Handlers?))\w*)\s*\()");
  std::vector<std::string> calls;
  for (std::sregex_iterator it(main.begin(), main.end(), call), end; it != end; ++it)
    calls.push_back((*it)[1]);
  EXPECT_EQ(calls, std::vector<std::string>{"Program_InstallSubsystems"});

  // The tests of the whole program install the same way.
  const std::regex subsystem(R"(\b(World|Ui|Frontend|Sound|Session)_InstallSubsystem\s*\()");
  for (const auto& entry : fs::directory_iterator(fs::path(ZW_TEST_SOURCE_DIR))) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadText(entry.path());
    EXPECT_FALSE(std::regex_search(text, subsystem))
        << entry.path().filename() << " installs a subsystem of its own";
  }
}

// A typed install tells which entries the type answers; the base class's own object answers
// none, and a null install restores the defaults.
TEST(SeamCensus, TheInstalledTypeDecidesWhatIsAnswered) {
  Program_InstallSubsystems();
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
  Program_InstallSubsystems();
}

// With ZW_SEAM_CALLS_REPORT naming the file that runs with ZW_SEAM_CALLS wrote, the answered
// entries that no run called are printed: the hunt for answers no test of the program reaches.
TEST(SeamCensus, AnsweredEntriesNoRunCalled) {
  const char* report = std::getenv("ZW_SEAM_CALLS_REPORT");
  if (report == nullptr || *report == '\0') GTEST_SKIP() << "ZW_SEAM_CALLS_REPORT is not set";
  std::map<std::string, unsigned long> calls;
  std::istringstream in(ReadText(report));
  std::string entry;
  unsigned long n = 0;
  while (in >> entry >> n) calls[entry] += n;
  const Census census = TakeCensus();
  int uncalled = 0, answered = 0;
  for (const auto& [name, answer] : census.entries) {
    if (!answer.answered || name.rfind("SessionUiHooks.", 0) == 0) continue;
    ++answered;
    if (calls[name] != 0) continue;
    ++uncalled;
    std::printf("uncalled %s (%s)\n", name.c_str(), answer.owner.c_str());
  }
  std::printf("%d of %d answered entries were not called\n", uncalled, answered);
}

}  // namespace
