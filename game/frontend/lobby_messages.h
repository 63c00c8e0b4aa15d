// The two lobby messages: a client's own slot for the host (type 10, 48 bytes) and the host's
// slots and rule options for every client (type 11, 196 bytes). Packers fill the session's
// message buffer from byte 12 on; readers check every field before anything is applied.
#pragma once

#include <cstdint>

namespace fe {

constexpr int kLobbyDataSize = 48;
constexpr int kLobbyInfoSize = 196;
// Entries of the lobby's faction list (the "any" entry and the four factions).
constexpr int kLobbyFactions = 5;

// The option switch that bit k (0-14) of the lobby info carries; switch 7 travels nowhere.
int Lobby_SwitchOfBit(int bit);

// Client: the own slot's name, faction, spare byte, kind and computer choice.
void Setup_PackLocalSlot(uint8_t* message);
// Host: a client's own slot, from the connection of `slot`. Refused (false, nothing changed)
// unless the message is 48 bytes from a joined slot 1-3, the kind is human and the faction is
// one of the list's. A name without its terminator or not a valid name is replaced by
// "Spieler N" (N the slot + 1), as a fresh profile is named. The lobby is marked changed, so every
// client hears of it.
bool Setup_ApplySlotMessage(const uint8_t* message, int length, int slot);

// Host: the four slots and the rule options.
void Setup_PackMessage(uint8_t* message);
// Client: the host's lobby info. Dropped (false, nothing changed) unless it is 196 bytes from
// slot 0 and every field lies inside the set-up record's ranges.
bool Setup_ApplyMessage(const uint8_t* message, int length, int fromSlot);

}  // namespace fe
