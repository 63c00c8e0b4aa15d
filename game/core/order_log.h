// ZW_ORDER_LOG=<file>: what a headless run needs to play a match of this program again, for
// the replay tests ("simrun replay" reads it). Per match: the set-up the level start takes
// (level records, platforms, seed, teams, the players as the start left them) and then every
// order a human player gives, with the tick it enters the simulation at, as an order-script
// line "<tick> <player> <command> <arguments>"; in a network match, where every order enters the
// simulation as a game event, every event each peer applies instead, as "<tick> <player> event
// <bytes>" (the tick its batch is applied at, the event's owner, its bytes in hexadecimal); "end
// <tick>" when the match loop ends. The log only reads the simulation.
#pragma once

// False, with the reason on standard error, when the file cannot be written.
bool OrderLog_Open(const char* path);
// After the seed, before the level start: the set-up the start takes.
void OrderLog_MatchStart();
// Once the match runs: the players as the start left them and the state hash; from here on
// the orders of human players are logged.
void OrderLog_MatchReady();
// Before each tick of a running match, once the view is stamped: in a tutorial lesson, whose
// steps move on by the view read inside the tick, the view's values when they differ from those
// the last tick left ("interface", as an order at the tick).
void OrderLog_TickDue();
// After each tick.
void OrderLog_TickDone();
// The match loop has ended.
void OrderLog_MatchEnd();
void OrderLog_Close();
