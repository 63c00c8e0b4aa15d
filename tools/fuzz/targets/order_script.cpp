// simrun order scripts: a script the reader takes is played on the started sample level (its
// ticks counted from the start, within the first 96). Every input restarts from a
// snapshot of the started level.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/fuzz/targets/started_level.h"
#include "tools/simrun/order_script.h"

namespace {

constexpr uint32_t kTicks = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const SimSnapshot* started = [] {
    zwfuzz::PrepareSampleLevel();
    zwfuzz::StartInstalledLevel();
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
  // Orders for the first 96 ticks, and 16 ticks past the last one for its actions to start.
  size_t next = 0;
  const uint32_t last = orders.empty() ? 0 : orders.back().tick;
  for (uint32_t t = 0; t < kTicks && t <= last + 16; ++t) {
    while (next < orders.size() && orders[next].tick <= t) (void)simrun::IssueOrder(orders[next++]);
    zwfuzz::RunGameTick();
  }
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  seeds.AddText("build_and_fire.txt",
                "# a wall, a catapult, an upgrade, a shot and a spell\n"
                "1 1 build 0 4 4 0\n2 1 build 34 10 12 0\n5 1 upgrade 0 6\n30 1 heading 0 200\n"
                "40 1 fire 0\n60 1 spell 0 113 1\n70 1 research 100\n80 1 sendgold 0 200\n"
                "90 1 repair 4 4 3\n100 1 demolish 4 4\n120 1 cancel 1\n");
  seeds.AddText("game_orders.txt",
                "# the game's own orders, as its order log writes them\n"
                "1 1 build 34 10 12 0\n3 1 tax 45\n4 1 aim 0 200 90\n5 1 target 2 0\n"
                "6 1 learnspell\n7 1 cancelspell\n8 1 reserve 3\n9 1 maintlevels 1 2 3 0 1\n"
                "20 1 fire 0\n21 1 firenow 0\n22 1 bookshot 0\n23 1 unitmode 0\n"
                "24 1 buyrepair 0 255\n25 1 repairpiece 0 5\n26 1 repairnow 0 5\n"
                "27 1 demolishobject 34 0\n28 1 bookunitshot 0\n29 1 debuggold 500\n"
                "30 1 debugdamage 0\n31 1 debugspells\n32 1 debugwin\n");
  seeds.AddText("under_construction_upgrade.txt",
                "1 1 build 0 3 3 0\n1 1 build 12 5 3 0\n3 1 upgrade 0 6\n4 1 upgrade 12 13\n");
}
