// The replays' check against the headless runner: talvar run with ZW_ORDER_LOG writes the match
// set-up and the human players' orders; "simrun replay" plays them again and must reach the same
// state hash at every tick that talvar's hash log holds.
#pragma once

#include <cstddef>
#include <string>

// The order log and hash log names of a replay's run folder (ZW_ORDER_LOG=orders.txt
// ZW_HASH_LOG=hashes.txt).
inline constexpr const char* kReplayOrderLog = "orders.txt";
inline constexpr const char* kReplayHashLog = "hashes.txt";

// Runs "simrun replay" on the order log in the run folder (with the folder's Data as its data)
// and checks with gtest that simrun's hash log has talvar's matches, in order, and at every tick
// talvar logged the same hash and, in a tutorial lesson, the same view before the tick ("view"
// lines); other lines are ignored. Returns the ticks compared (0 after a failure to run
// simrun), so that a caller can require enough of them.
size_t ExpectSimrunPlaysTheSame(const std::string& runFolder,
                                const std::string& orderLog = kReplayOrderLog,
                                const std::string& hashLog = kReplayHashLog);
