// One peer of a network match played headless over the real transport on loopback: a host or a
// client, with its local player's orders from a script or from its own order generator, and
// computer players in the positions no peer holds. Prints the state hash at every turn.
#pragma once

#include <cstdint>
#include <string>

namespace netrun {

struct PeerOptions {
  bool host = false;
  std::string dataDir;
  int clients = 3;    // host: how many clients to wait for (0-3)
  int computers = 0;  // host: computer players in the free positions
  int computerSkill = 5;
  long ticks = 2000;
  uint32_t seed = 1;
  int level = 1;         // skirmish level 8-level
  uint16_t port = 4882;  // game port (the search port is the next one)
  int orders = 3;        // generated orders per order window of the local player (0 none)
  std::string script;    // orders from a script file instead
  long exitAt = -1;      // client: killed at this tick
  int rttSamples = 50;   // host: pings per client at the end
  // host: 1 holds each turn after an order tick until every client's statistics sample of that
  // tick is in, so that repeated runs give the same batches; 0 releases turns as the game does
  int holdTurns = 0;
  // A lobby match from a set-up file (simrun setup --help): its slots, rules and seed; the
  // humans give no orders and the match is played to its result or the file's tick limit.
  std::string setupFile;
};

// Plays the match; the exit code of the peer.
int RunPeer(const PeerOptions& options);

}  // namespace netrun
