// simrun replay: the matches of the game's order log (ZW_ORDER_LOG) played again headless, from
// the same set-up with the same orders at the same ticks, with the game's hash log written
// alike (--hash-log), so that the two can be compared tick by tick.
#pragma once

#include <cstdio>

#include "platform/archive/archive.h"
#include "tools/simrun/order_log.h"

namespace simrun {

// Sets the logged match up as the game's level preparation does, its warm-up tick logged to
// hashLog (may be null) as the game logs it.
void Replay_Prepare(const LoggedMatch& match, ArcContainer* container,
                    std::FILE* hashLog = nullptr);
// Plays the prepared match to its end tick, the orders each at its tick, writing "tick <n>
// <hash>" after every tick to hashLog (may be null). Returns the orders the simulation refused.
int Replay_Play(const LoggedMatch& match, std::FILE* hashLog);

// simrun replay <order log> [--data DIR] [--hash-log FILE]
int ReplayCommand(int argc, char** argv);

}  // namespace simrun
