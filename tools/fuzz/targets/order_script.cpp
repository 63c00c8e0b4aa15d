// simrun order scripts: a script the reader takes is played on the started sample level (its
// ticks counted from the start, kept within the first 200). Every input restarts from a
// snapshot of the started level.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/fuzz/targets/started_level.h"
#include "tools/simrun/order_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint32_t startTick = 0;
  static const SimSnapshot* started = [] {
    zwfuzz::PrepareSampleLevel();
    zwfuzz::StartInstalledLevel();
    startTick = g_Sim.tick;
    auto* s = new SimSnapshot;
    s->Take();
    return s;
  }();
  std::vector<simrun::Order> orders;
  std::string error;
  if (!simrun::ParseOrders(std::string(reinterpret_cast<const char*>(data), size), &orders, &error))
    return 0;
  started->Restore();
  std::stable_sort(orders.begin(), orders.end(),
                   [](const simrun::Order& a, const simrun::Order& b) { return a.tick < b.tick; });
  size_t next = 0;
  for (uint32_t t = 0; t < 200; ++t) {
    while (next < orders.size() && orders[next].tick <= t) (void)simrun::IssueOrder(orders[next++]);
    if (next == orders.size() && t > (orders.empty() ? 0 : orders.back().tick) + 40) break;
    zwfuzz::RunGameTick();
  }
  (void)startTick;
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddText("build_and_fire.txt",
                "# a wall, a catapult, an upgrade, a shot and a spell\n"
                "1 1 build 0 4 4 0\n2 1 build 34 10 12 0\n5 1 upgrade 0 6\n30 1 heading 0 200\n"
                "40 1 fire 0\n60 1 spell 0 113 1\n70 1 research 100\n80 1 sendgold 0 200\n"
                "90 1 repair 4 4 3\n100 1 demolish 4 4\n120 1 cancel 1\n");
  seeds.AddText("under_construction_upgrade.txt",
                "1 1 build 0 3 3 0\n1 1 build 12 5 3 0\n3 1 upgrade 0 6\n4 1 upgrade 12 13\n");
}
