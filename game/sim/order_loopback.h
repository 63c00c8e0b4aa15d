// Where a player's order goes once it is written as its game event: to the network session in a
// network game (every peer applies it at the tick the host stamps its turn with), and in a local
// game to the loopback queue here, which applies it at once, starting its action at the next
// tick, as a peer applies its batch.
#pragma once

#include <cstdint>

// Hands a written event over (size 0: nothing written, nothing done). A network game's event
// is refused here as the receivers would refuse it; a computer player's order is applied here
// in every game, as every peer gives it alike. False when refused, or when applied here and
// refused by the rules (a limit, a full action pool).
bool Order_Submit(const uint8_t* event, int size);
// Local events handed over and not yet applied (only while one of them is being applied).
int Loopback_Pending();
