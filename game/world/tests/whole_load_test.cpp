// A whole load of the shared assets and of each sample level, through the recording renderer
// library, on the generated sample data: every name the presentation asks for must exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/sim/level_record.h"
#include "game/sim/sim_state.h"
#include "game/world/level_assets.h"
#include "game/world/level_terrain.h"
#include "game/world/mesh_names.h"
#include "game/world/shared_assets.h"
#include "platform/archive/archive.h"
#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "tools/datakit/container_writer.h"
#include "tools/datakit/level_terrain_writer.h"
#include "tools/testkit/scratch_folder.h"

using namespace world;

namespace fs = std::filesystem;

namespace {

// A name under four characters gives an empty ending, because size() - 4 would wrap around. The
// comparison is case-sensitive.
bool IsSceneFile(const std::string& name) {
  const std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  return end == ".6qm" || end == ".7qm";
}

// The recording renderer library bound into the game's slots, the sample container lent to
// the game, and the data folder as the working folder.
class WholeLoad : public ::testing::Test {
 protected:
  // Message boxes are recorded from the start, so a failing load leaves a count to check instead
  // of a window. The noted names are cleared last, so each test sees only the names of its own
  // loads.
  void SetUp() override {
    win_RecordMessageBoxes(true);
    module_ = Renderer_Load(ZW_FAKE_RENDERER);
    ASSERT_NE(module_, nullptr);
    Open((fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr").string());
    previous_ = fs::current_path();
    fs::current_path(ZW_DATA_DIR);
    Assets_ClearNotedNames();
  }
  void TearDown() override {
    fs::current_path(previous_);
    Renderer_Unload();
    if (g_Game.archive) arc_ReleaseContainer(g_Game.archive);
    // Cleared so that the next test's Open does not release the same container a second time.
    g_Game.archive = nullptr;
    win_RecordMessageBoxes(false);
  }
  // Swaps the game's container for a new one holding only the archive at path. A failed assertion
  // here leaves this helper only; the calling test runs on.
  void Open(const std::string& path) {
    if (g_Game.archive) arc_ReleaseContainer(g_Game.archive);
    g_Game.archive = arc_CreateContainerEx("Talvar", 1);
    ASSERT_EQ(arc_AppendArchive(g_Game.archive, path.c_str()), 1) << path;
  }
  // The fake library's controls are looked up by name in the loaded module and cast to their
  // signature, which must match the library's own.
  void Fail(const char* name) {
    reinterpret_cast<void (*)(const char*)>(win_GetProcAddress(module_, "fake_FailCall"))(name);
  }
  // Lets the named call succeed the given number of times before it fails, which reaches the
  // clean-up of a half-finished load.
  void FailAfter(const char* name, int successes) {
    reinterpret_cast<void (*)(const char*, int)>(win_GetProcAddress(module_, "fake_FailCallAfter"))(
        name, successes);
  }
  // Names under Data/Shading are looked for on disk, all others in the container. An opened member
  // is released at once, since only its presence matters.
  bool Exists(const std::string& name) {
    if (name.rfind("Data/Shading", 0) == 0) return fs::exists(fs::path(ZW_DATA_DIR) / name);
    ArcMember* f = arc_CreateFile(g_Game.archive, name.c_str());
    if (f) arc_ReleaseFile(f);
    return f != nullptr;
  }
  void* module_ = nullptr;
  fs::path previous_;
};

// Loads everything once per display mode and checks the names afterwards. The noted names pile up
// over all four modes, so a file that only one width or depth asks for is checked too.
TEST_F(WholeLoad, EverySampleLevelFindsEveryNameItOpens) {
  // Both art widths and both colour depths.
  const int modes[4][2] = {{640, 16}, {1024, 32}, {800, 16}, {640, 32}};
  for (const auto& mode : modes) {
    g_Display.width = mode[0];
    g_Settings.screenDepth = mode[1];
    ASSERT_EQ(SharedAssets_Load(), 1);
    // Every map whose level the sample set holds: the set-up screens offer those maps.
    int maps = 0;
    for (int map = 0; map < 28; ++map) {
      char pln[32];
      std::snprintf(pln, sizeof pln, "Level/Level%.2d.pln", map);
      if (!Exists(pln)) continue;
      ++maps;
      // Zeroed so that nothing of the previous map's record reaches this load; only the map number
      // is set.
      std::memset(&Level_Current(), 0, sizeof(LevelRecord));
      Level_Current().map = static_cast<uint8_t>(map);
      EXPECT_EQ(LevelAssets_Load(map), 1) << map;
      EXPECT_TRUE(g_LevelTerrain.heightsValid) << map;
      LevelAssets_Free();
    }
    // The loop skips a map without a level file, so this count is what catches a missing one.
    EXPECT_EQ(maps, 28);  // every map of the lists
    SharedAssets_Free();
  }
  // These are globals, so the defaults go back before later tests read them.
  g_Display = DisplayMode{};
  g_Settings = GameSettings{};

  std::set<std::string> seen;
  int missing = 0, scene = 0;
  for (const std::string& name : Assets_NotedNames()) {
    // The same name is noted again on each load; only its first appearance is looked up and
    // printed.
    if (!seen.insert(name).second) continue;
    if (IsSceneFile(name)) ++scene;
    const bool found = Exists(name);
    std::printf("%s %s\n", found ? "found  " : "MISSING", name.c_str());
    if (!found) ++missing;
  }
  std::printf("%zu names, %d of them scene objects and meshes\n", seen.size(), scene);
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(win_RecordedMessageBoxes().empty());
}

// The interface as the level loading sees it: it counts the loads of its button sheets and the
// releases of the shop's preview.
class CountingInterface : public UiServices {
 public:
  int sheetLoads = 0;
  int previewReleases = 0;
  void Hud_LoadButtonSheets() override { ++sheetLoads; }
  void ShopPreview_Release() override { ++previewReleases; }
};

// Only a tutorial level loads the button sheets; every level load forgets the shop's preview
// of the match before.
TEST_F(WholeLoad, ATutorialLevelLoadsTheInterfacesButtonSheetsAndOtherLevelsDoNot) {
  CountingInterface ui;
  Ui_Install(&ui);
  ASSERT_EQ(SharedAssets_Load(), 1);
  int map = 0;
  // Finds the first map with a level file. The number is padded to two digits, so map 5 asks for
  // "Level/Level05.pln".
  while (map < 28 &&
         !Exists("Level/Level" + std::string(map < 10 ? "0" : "") + std::to_string(map) + ".pln"))
    ++map;
  ASSERT_LT(map, 28);
  const auto savedChapter = g_Sim.chapter;
  // 6 is the tutorial chapter; 8 (skirmish) and 1 (campaign) stand for the others.
  for (const int chapter : {6, 8, 1}) {
    std::memset(&Level_Current(), 0, sizeof(LevelRecord));
    Level_Current().map = static_cast<uint8_t>(map);
    g_Sim.chapter = static_cast<decltype(g_Sim.chapter)>(chapter);
    // The counters run on over the whole test, so each pass compares the growth since its own
    // start.
    const int before = ui.sheetLoads;
    const int releasesBefore = ui.previewReleases;
    LevelAssets_Load(map);
    EXPECT_EQ(ui.sheetLoads - before, chapter == 6 ? 1 : 0) << "chapter " << chapter;
    EXPECT_EQ(ui.previewReleases - releasesBefore, 1) << "chapter " << chapter;
    LevelAssets_Free();
  }
  SharedAssets_Free();
  // The interface is a local object, so it is uninstalled before it goes out of scope.
  Ui_Install(nullptr);
  g_Sim.chapter = savedChapter;
}

// Rebuilds the expected order from the rows in four passes: all shadows, then full, low detail and
// highlight row by row, then each light object's normal and alien mesh, and last all ground
// planes. Empty names are left out, as nothing is loaded for them.
TEST_F(WholeLoad, MeshNamesFollowTheListInLoadOrder) {
  ASSERT_EQ(SharedAssets_Load(), 1);
  std::vector<std::string> expected;
  const auto& rows = MeshNames_Rows();
  for (const auto& r : rows) {
    if (!r.shadow.empty()) expected.push_back(r.shadow);
  }
  for (const auto& r : rows) {
    for (const std::string* n : {&r.full, &r.lowDetail, &r.highlight}) {
      if (!n->empty()) expected.push_back(*n);
    }
  }
  for (const auto& l : MeshNames_LightObjects()) {
    expected.push_back(l.normal);
    expected.push_back(l.alien);
  }
  for (const auto& r : rows) {
    if (!r.groundPlane.empty()) expected.push_back(r.groundPlane);
  }
  std::vector<std::string> meshes;
  for (const std::string& n : Assets_NotedNames()) {
    // Both spellings are needed because the list mixes them: most prefixes are lower case, but
    // some shadows start with "Objects/Shadows/". The objects/Misc names are dropped because the
    // rows do not list them.
    if (n.rfind("objects/", 0) == 0 || n.rfind("Objects/Shadows/", 0) == 0) {
      if (n.rfind("objects/Misc/", 0) != 0) meshes.push_back(n);
    }
  }
  EXPECT_EQ(meshes, expected);
  SharedAssets_Free();
}

TEST(MeshNames, RowsAsListed) {
  const auto& rows = MeshNames_Rows();
  EXPECT_EQ(rows.size(), 238u);
  std::map<int, const MeshFiles*> byId;
  for (const auto& r : rows) byId[r.id] = &r;
  for (int unused :
       {14, 23, 30, 33, 39, 42, 54, 63, 69, 72, 83, 86, 89, 99, 133, 140, 154, 200, 202}) {
    // Uses count because operator[] would insert a null entry for an absent id.
    EXPECT_EQ(byId.count(unused), 0u) << unused;
  }
  EXPECT_EQ(byId[286]->full, "objects/buildings/Bauernhaus_z0.7qm");
  EXPECT_EQ(byId[286]->shadow, "Objects/Shadows/Bauernhaus_z0.6qm");
  EXPECT_EQ(byId[35]->full, "objects/objects/Feuerkatapult_Gestell.7qm");
  EXPECT_EQ(byId[35]->shadow, "objects/Shadows/Katapult_Gestell.6qm");
  // Here the value is 256 plus the id, 291, but that is no general rule: row 124 has 379, not 380,
  // and row 240 has 410, not 496.
  EXPECT_EQ(byId[35]->shadowValue, 256 + 35);
  EXPECT_EQ(byId[124]->shadowValue, 379);
  EXPECT_EQ(byId[127]->shadowValue, 382);
  EXPECT_EQ(byId[240]->shadowValue, 410);
  EXPECT_EQ(byId[241]->full, "objects/Buildings/Ruine_1x1_1_lp.7qm");
  EXPECT_EQ(byId[241]->lowDetail, byId[241]->full);
  EXPECT_EQ(byId[241]->groundPlane, "objects/Groundplanes/Ruine1_groundplane.7qm");
  EXPECT_EQ(byId[16]->groundPlane, "objects/GroundPlanes/Lavafeld_groundplane.7qm");
  EXPECT_EQ(byId[45]->highlight, byId[45]->full);
  EXPECT_EQ(byId[26]->highlight, "objects/BuildingsHighlight/UniversalGenie_z0_hl.7qm");
  EXPECT_EQ(byId[34]->highlight, "objects/ObjectsHighlight/Katapult_Gestell_hl.7qm");
  EXPECT_EQ(byId[0]->lowDetail, "objects/Buildings/Mauerklein_0_z0_lp.7qm");
  // A row may lack a full mesh, so users of the list must allow for an empty name.
  EXPECT_TRUE(byId[31]->full.empty());
  EXPECT_EQ(MeshNames_LightObjects().size(), 9u);
  EXPECT_EQ(MeshNames_LightObjects()[0].alien, "objects/LightObjectsAlien/Burgtor_Beleuchtung.6qm");
}

TEST_F(WholeLoad, StartUpFailsWhenTheRendererMakesNoWorld) {
  Fail("prs_CreateWorld");
  EXPECT_EQ(SharedAssets_Load(), 0);
  EXPECT_EQ(win_RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(g_SceneRoots.mainWorld, nullptr);
}

TEST_F(WholeLoad, StartUpFailsWhenTheRendererMakesNoNode) {
  // Four nodes are made and the fifth fails, so the load has to undo work already done.
  FailAfter("prs_AddNullObject", 4);
  EXPECT_EQ(SharedAssets_Load(), 0);
  EXPECT_EQ(win_RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(g_SceneRoots.effectsRoot, nullptr);  // released again
}

TEST_F(WholeLoad, MalformedLevelFilesAreRefused) {
  // Must come before the first Open below, which replaces the sample container with one holding
  // only level 5's files.
  ASSERT_EQ(SharedAssets_Load(), 1);
  testkit::ScratchFolder dir;
  std::vector<int16_t> heights(128 * 128, 100);
  // One height and one cell for each point of the 128 by 128 field.
  std::vector<uint16_t> cells(128 * 128, 0x0907);
  const datakit::Bytes pln = datakit::WritePln(heights, cells);
  struct Case {
    const char* what;
    datakit::Bytes pln;
    datakit::Bytes hmm;
    int result;
  } cases[] = {
      {"sound", pln, datakit::Bytes(4096, 0x40), 1},
      {"short heights", datakit::Bytes(pln.begin(), pln.end() - 1), datakit::Bytes(4096, 0), 0},
      {"long heights",
       [&] {
         auto b = pln;
         b.push_back(0);
         return b;
       }(),
       datakit::Bytes(4096, 0), 0},
      {"no flag map", pln, {}, 0},
      {"huge flag map", pln, datakit::Bytes(1 << 20, 0x80), 0},
  };
  for (const Case& c : cases) {
    datakit::MemberMap members;
    members["Level/Level05.pln"] = c.pln;
    // An empty flag map is left out of the container altogether, which makes the "no flag map"
    // case a missing member.
    if (!c.hmm.empty()) members["Level/Level05.hmm"] = c.hmm;
    members["Level/Level05.him"] = datakit::Bytes(100, 1);  // short: zero sky colours
    const std::string path = (dir.Path() / "level.cpr").string();
    std::string error;
    ASSERT_TRUE(datakit::WriteContainer(members, path, &error)) << error;
    Open(path);
    Level_Current().map = 5;
    EXPECT_EQ(LevelAssets_Load(5), c.result) << c.what;
    // A stored height of 100 is read back as -100. The sound case runs first, so the zeros after
    // it also show that its heights do not linger when a later file is refused.
    EXPECT_EQ(g_LevelTerrain.heights[5], c.result ? -100 : 0) << c.what;
    EXPECT_EQ(g_LevelTerrain.skyColours[0], 0) << c.what;
    LevelAssets_Free();
  }
  // Valid maps run from 0 to 27; these two are the nearest numbers outside.
  EXPECT_EQ(LevelAssets_Load(28), 0);
  EXPECT_EQ(LevelAssets_Load(-1), 0);
  SharedAssets_Free();
}

}  // namespace
