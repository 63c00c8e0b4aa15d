// Orders for a headless match, one a line: "<tick> <player> <command> <arguments...>".
// Commands: build kind x z rotation | repair x z hitpoints | demolish x z (the object at the
// castle cell) |
// upgrade from to | research item | cancel reason | sendgold target amount |
// heading slot value | fire slot | spell target spell count. '#' starts a comment.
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
  int line = 0;
};

// Parses the script text; on a bad line returns false with the line and reason in error.
bool ParseOrders(const std::string& text, std::vector<Order>* orders, std::string* error);
// Issues the order through the player commands; the command's result (0 accepted, 1 refused;
// commands without a result give 0).
int IssueOrder(const Order& order);

}  // namespace simrun
