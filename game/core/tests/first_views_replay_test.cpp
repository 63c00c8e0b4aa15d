// The first view of every weapon a new player starts with, in each match the scenario page
// starts (arcade, quick game, tactics, strategy, against one computer, on the map its start
// plays): the real talvar, played by a script from the title, grabs each weapon's aiming view
// once its camera has come to rest. With the grab's camera from the view log and the castles of
// the logged match at the grab's tick, each view is sampled: the share of it that the player's
// own castle covers stays below a bound, and an enemy's keep shows, not hidden by the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/presentation_units.h"
#include "game/core/tests/grab_views.h"
#include "game/core/tests/replay_run.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/screen_types.h"
#include "game/sim/sim_state.h"
#include "tools/testkit/castle_in_view.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// At most this share of a weapon's first view may be the own castle: what stands in front of a
// weapon on its castle's edge (a wall end, a tower's corner) may show, a block of it may not.
constexpr double kOwnShareBound = 0.15;

struct FirstViews {
  const char* name;
  const char* script;
  int weapons;       // the weapons the castle starts with
  bool opensAiming;  // the match opens in a weapon's aiming view (arcade has no castle view)
};

std::ostream& operator<<(std::ostream& out, const FirstViews& f) { return out << f.name; }

class ReplayFirstViews : public ::testing::TestWithParam<FirstViews> {};

// The weapon whose camera this is: the local player's weapon nearest to it on the ground.
int WeaponOfView(const FrameView& view, int player) {
  float eye[3];
  for (int j = 0; j < 3; ++j) {
    eye[j] = 0.0f;
    for (int i = 0; i < 3; ++i) eye[j] -= view.rows[i][j] * view.position[i];
  }
  const PlayerRecord& r = g_Players[player];
  int best = -1;
  float nearest = 0.0f;
  for (int s = r.weaponHead; s < kWeaponSlots; s = r.weapons[s].next) {
    const float dx = Castle_WeaponCoord(player, s, 'x') / kWorldPerRender - eye[0];
    const float dz = Castle_WeaponCoord(player, s, 'z') / kWorldPerRender - eye[2];
    const float d = std::hypot(dx, dz);
    if (best < 0 || d < nearest) best = s, nearest = d;
  }
  return best;
}

TEST_P(ReplayFirstViews, EveryWeaponsFirstViewShowsTheFieldAndAnEnemyKeep) {
  const FirstViews& level = GetParam();
  testkit::ScratchFolder dir("Data");
  if (!CopySampleData(dir)) GTEST_SKIP() << "no sample data";
  const ReplayRun run = RunReplay(dir, kReplays + level.script, kReplayDeadline);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("replay"), std::string::npos) << run.errors;  // played to its end

  std::map<std::string, FrameView> views;
  for (const GrabView& g : ReadViewLog(testkit::ReadAll(dir.File(kReplayViewLog))))
    views[g.grab] = g.view;
  // An arcade match opens in a weapon's aiming view: that is the first view of that weapon.
  std::vector<std::string> grabs;
  if (level.opensAiming) grabs.push_back("opening.tga");
  for (int n = 1; n <= level.weapons; ++n) grabs.push_back("weapon" + std::to_string(n) + ".tga");
  std::vector<int> seen;
  for (const std::string& grab : grabs) {
    SCOPED_TRACE(grab);
    ASSERT_EQ(views.count(grab), 1u);
    const FrameView& view = views[grab];
    EXPECT_EQ(view.screen, kScreenAiming);
    ASSERT_TRUE(PlayLoggedMatchTo(dir.Path().string(), 0, view.tick));
    const int me = g_Sim.localPlayer & 3;
    ASSERT_EQ(g_Players[me].weaponCount, level.weapons);
    const int slot = WeaponOfView(view, me);
    ASSERT_GE(slot, 0);
    if (grab != "opening.tga") {
      for (int s : seen) EXPECT_NE(s, slot) << "each key shows another weapon";
      seen.push_back(slot);
    }
    bool stands[4];
    for (int q = 0; q < 4; ++q) stands[q] = Level_Current().platform[q] != 0xFF;
    const uint16_t placement = g_Players[me].weapons[slot].placement;
    const int kind = PlacementKind(placement);
    // The weapon's own stand (its tower or platform) lies under the camera.
    const testkit::castle_sight::CellSquare stand{PlacementX(placement), PlacementZ(placement),
                                                  kinds::Footprint(kind)};
    const testkit::CastleSight sight =
        testkit::SightOfCastles(view, me, stands, Ground_Heights(), stand);
    int enemyKeep = 0;
    for (int q = 0; q < 4; ++q) {
      if (q != me) enemyKeep += sight.keep[q];
    }
    // What each view shows: level, weapon kind and place, own share, enemy keep samples.
    std::printf(
        "first view | %s | %s | kind %d at cell %d,%d | own castle %.1f %% | enemy "
        "keep %d samples\n",
        level.name, grab.c_str(), kind, PlacementX(placement), PlacementZ(placement),
        100.0 * sight.OwnShare(), enemyKeep);
    EXPECT_LT(sight.OwnShare(), kOwnShareBound) << "the own castle covers the view";
    EXPECT_GT(enemyKeep, 0) << "no enemy keep in view";
  }
}

// The scenario page's start plays its mode's level (chapter 8, levels 1-4) on map 0 against the
// page's opponents (one for a new player); tactics and strategy take the standard castle's
// catapult and cannons away and leave the trebuchet.
INSTANTIATE_TEST_SUITE_P(
    ScenarioPage, ReplayFirstViews,
    ::testing::Values(FirstViews{"arcade", "first_views_arcade.txt", 4, true},
                      FirstViews{"quick", "first_views_quick.txt", 4, false},
                      FirstViews{"tactics", "first_views_tactics.txt", 1, false},
                      FirstViews{"strategy", "first_views_strategy.txt", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
