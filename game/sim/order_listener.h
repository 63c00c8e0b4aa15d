// The orders a human player gives between the ticks of a running local match, and the game
// events of a network match, told to one listener each as they enter the simulation: the replay
// kit logs them, so that a headless run can give the same orders at the same ticks. Nothing here
// changes the simulation.
#pragma once

#include <cstdint>
#include <initializer_list>

// command: the order's name in simrun's order scripts; args: its numbers, count of them.
using OrderListener = void (*)(int player, const char* command, const int* args, int count);
// Null: no listener (the default).
void Orders_SetListener(OrderListener listener);

// The first statement of a player's order: tells the listener of it when a human player gives it
// in a running local match, and not from within another order (the gates' upgrade with the
// walls', a bought repair), which the headless run's own order gives again. The computer players
// and the rules book their actions through functions that carry no note, the castle placement
// comes before the match runs, and a network game's orders enter the simulation as game events,
// told to the event listener.
class OrderNote {
 public:
  OrderNote(int player, const char* command, std::initializer_list<int> args);
  ~OrderNote();
  OrderNote(const OrderNote&) = delete;
  OrderNote& operator=(const OrderNote&) = delete;
};

// A game event of a network match as every peer applies it (its bytes, size of them), told at
// the tick its batch is applied at, whoever issued it (computer players issue none).
using EventListener = void (*)(const uint8_t* event, int size);
// Null: no listener (the default).
void Orders_SetEventListener(EventListener listener);
// Tells the event listener of an event being applied (game/sim/game_events.h).
void Orders_TellEvent(const uint8_t* event, int size);
