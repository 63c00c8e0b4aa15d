// The view log of a replay (ZW_VIEW_LOG): for every grab of a running match, the 3D view its
// frame was drawn with; and the castles as they stood at a grab's tick, from the run's logged
// match set up in the test's process as simrun sets it up and played to that tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/world_services.h"
#include "tools/testkit/castle_in_view.h"

// The view log's name in a replay's run folder (ZW_VIEW_LOG=views.txt).
inline constexpr const char* kReplayViewLog = "views.txt";

struct GrabView {
  std::string grab;
  FrameView view;
};

// The lines of a view log, in order; a malformed line fails the test.
std::vector<GrabView> ReadViewLog(const std::string& text);

// The view of the named grab in the run folder's view log; fails the test and returns false
// when it has none.
bool GrabViewOf(const std::string& runFolder, const std::string& grab, FrameView* view);

// Sets the run folder's logged match (the order log's match-th, from 0) up as simrun does, on
// the folder's data, and plays its logged orders up to the tick: the castles stand as they
// stood in the game then (tick 0, the level preparation's frame after the warm-up tick, as that
// tick left them). False, with a test failure, when the log or the data cannot be read
// or the set-up's state differs from the game's.
bool PlayLoggedMatchTo(const std::string& runFolder, size_t match, uint32_t tick);

// Checks that the local player's castle stands whole in the named grab of the run (or, with
// kButWeaponStands, all of it but the weapons' stands): the grab's view from the view log, the
// castle from the logged match played to the grab's tick. Returns the castle's checked cells (0
// after a failure).
int ExpectCastleWholeInGrab(const std::string& runFolder, const std::string& grab, size_t match = 0,
                            testkit::CastleCells which = testkit::CastleCells::kEvery);
