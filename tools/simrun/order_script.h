// Orders for a headless match, one a line: "<tick> <player> <command> <arguments...>".
// Commands: build kind x z rotation | repair x z hitpoints | demolish x z (the object at the
// castle cell) |
// upgrade from to | research item | cancel reason | sendgold target amount |
// heading slot value | fire slot | spell target spell count; and the game's own orders as its
// order log writes them (objects by index): repairpiece piece hp | repairnow piece hp |
// demolishobject kind index | firenow slot | bookshot slot | bookunitshot slot |
// aim slot orientation power | tax rate | unitmode slot | buyrepair piece weaponslot |
// maintlevels r0 r1 r2 r3 r4 | reserve hundreds | target player index | learnspell |
// cancelspell | debugspells | debugwin | debuggold amount | debugdamage piece |
// interface screen weapon shotview heading continue selection piecepick weaponcount castleview
// popup (the interface values a tutorial lesson reads, set before the tick). '#' starts a
// comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simrun {

struct Order {
  uint32_t tick = 0;
  int player = 0;
  std::string command;
  std::vector<int> args;
  // A network match's order as the order log holds it (command "event"): the game event every
  // peer applied at the tick, its actions starting a turn later.
  std::vector<uint8_t> event;
  int line = 0;
};

// The words of a line without its comment.
std::vector<std::string> SplitLine(std::string raw);
// One order from the words of a line; false with the reason (no line number) in why.
bool ParseOrderWords(const std::vector<std::string>& words, int line, Order* order,
                     std::string* why);
// Parses the script text; on a bad line returns false with the line and reason in error.
bool ParseOrders(const std::string& text, std::vector<Order>* orders, std::string* error);
// Issues the order through the player commands; the command's result (0 accepted, 1 refused;
// commands without a result give 0).
int IssueOrder(const Order& order);

}  // namespace simrun
