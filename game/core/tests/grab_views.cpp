/*
 * Turns a replay's text logs back into values a test can measure: camera views parsed from one
 * log, and a match from the other re-simulated in this process. ExpectCastleWholeInGrab joins the
 * two: the view gives the tick, the match is played to it, and the castle is then read from the
 * global g_Sim that the playback leaves behind. Errors are recorded as non-fatal test failures and
 * also handed back as false or 0, so a caller must check the result before using the output.
 */
#include "game/core/tests/grab_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "game/core/tests/simrun_replay_check.h"
#include "game/sim/sim_snapshot.h"
#include "game/sim/sim_state.h"
#include "game/sim/state_hash.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/order_log.h"
#include "tools/simrun/replay.h"
#include "tools/testkit/castle_in_view.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

std::vector<GrabView> ReadViewLog(const std::string& text) {
  std::vector<GrabView> views;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The width in %255s leaves one byte for the terminator. A name ends at the first white space,
    // so a grab name with a space in it makes the line malformed.
    char grab[256] = {};
    FrameView v;
    float* r = &v.rows[0][0];
    float* p = v.position;
    int used = 0;
    const int n = std::sscanf(
        line.c_str(),
        "grab %255s tick %u screen %d seconds %f rows %f %f %f %f %f %f %f %f %f position %f %f "
        "%f projection %d %d %f %f %f %f orbit %f %f %f%n",
        grab, &v.tick, &v.screen, &v.seconds, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
        &r[7], &r[8], &p[0], &p[1], &p[2], &v.screenWidth, &v.screenHeight, &v.zoomX, &v.zoomY,
        &v.originX, &v.originY, &v.distance, &v.pitch, &v.yaw, &used);
    // The 25 are the name, tick, screen and seconds, then 9 row, 3 position, 6 projection and 3
    // orbit values; %n is not counted. It stores how far the scan got, so even one trailing space
    // after the last number is rejected.
    if (n != 25 || static_cast<size_t>(used) != line.size()) {
      ADD_FAILURE() << "malformed view log line \"" << line << "\"";
      continue;
    }
    views.push_back({grab, v});
  }
  return views;
}

bool GrabViewOf(const std::string& runFolder, const std::string& grab, FrameView* view) {
  const std::vector<GrabView> views =
      ReadViewLog(testkit::ReadAll((fs::path(runFolder) / kReplayViewLog).string()));
  for (const GrabView& g : views) {
    // If a name was logged twice, the first line wins.
    if (g.grab != grab) continue;
    *view = g.view;
    return true;
  }
  ADD_FAILURE() << "the view log has no view of " << grab;
  return false;
}

bool PlayLoggedMatchTo(const std::string& runFolder, size_t match, uint32_t tick) {
  const fs::path dir(runFolder);
  std::vector<simrun::LoggedMatch> matches;
  std::string error;
  if (!simrun::ParseOrderLog(testkit::ReadAll((dir / kReplayOrderLog).string()), &matches,
                             &error)) {
    ADD_FAILURE() << "the order log: " << error;
    return false;
  }
  if (match >= matches.size()) {
    ADD_FAILURE() << "the order log has " << matches.size() << " matches, not " << match + 1;
    return false;
  }
  // From here on there is no early return: each step depends on ok, so that the container is
  // released on every path.
  ArcContainer* container = simrun::OpenDataArchive(dir.string(), "test");
  if (!container) {
    ADD_FAILURE() << "the run's data cannot be opened";
    return false;
  }
  bool ok = simrun::LoadSineTable(container);
  EXPECT_TRUE(ok) << "the run's sine table";
  simrun::LoggedMatch m = matches[match];
  if (ok) {
    // From the values the program started with, as simrun starts: a match played before in this
    // process (another peer's log) leaves values that the set-up does not write.
    Sim_ResetState();
    simrun::Replay_Prepare(m, container);
    // Compared before any order is played, so that a wrong set-up is not mistaken for a playback
    // that diverges later.
    EXPECT_EQ(Sim_StateHash(), m.readyHash) << "the set-up is the game's";
    ok = Sim_StateHash() == m.readyHash;
  }
  if (ok) {
    // The level preparation draws its frame after the warm-up tick, before the tick count moves
    // on: a view of tick 0 shows the castles as the warm-up tick left them.
    const uint32_t at = std::max<uint32_t>(tick, g_Sim.tick);
    // The end is only ever lowered. A tick past the logged end leaves the match its own length,
    // and the check after the playback then reports the tick as not reached.
    if (at < m.endTick) m.endTick = at;
    simrun::Replay_Play(m, nullptr);
    EXPECT_EQ(g_Sim.tick, at) << "the logged match reached the tick";
    ok = g_Sim.tick == at;
  }
  arc_ReleaseContainer(container);
  return ok;
}

int ExpectCastleWholeInGrab(const std::string& runFolder, const std::string& grab, size_t match,
                            testkit::CastleCells which) {
  SCOPED_TRACE(grab);
  FrameView view;
  // The order matters: the playback needs the tick that the view supplies.
  if (!GrabViewOf(runFolder, grab, &view) || !PlayLoggedMatchTo(runFolder, match, view.tick))
    return 0;
  int cells = 0;
  const int outside =
      testkit::CastleCellsOutsideTheView(view, g_Sim.localPlayer & 3, &cells, which);
  // Without a minimum, a castle with no cells would pass the next check with nothing outside the
  // view.
  EXPECT_GT(cells, 100) << "the castle of player " << (g_Sim.localPlayer & 3);
  EXPECT_EQ(outside, 0) << "of " << cells << " built cells at tick " << view.tick
                        << ", the orbit at distance " << view.distance << " pitch " << view.pitch
                        << " yaw " << view.yaw;
  return cells;
}
