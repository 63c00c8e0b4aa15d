// A configured match (scenario, hotseat or lobby) from its set-up file, prepared as the game's
// level preparation does it: the level record of the mode, the match built from the set-up, the
// castles fitted, the level started and the warm-up tick run. simrun plays it on its own;
// netrun's host builds it through the session and its clients receive it.
#pragma once

#include <string>

#include "game/sim/session_hooks.h"
#include "platform/archive/archive.h"
#include "tools/simrun/setup_file.h"

namespace simrun {

// Reads the set-up file; false with "<tool>: <file>: <reason>" on standard error.
bool SetupMatch_ReadFile(const std::string& path, const char* tool, SetupFile* file);
// The simulation reset for the mode's level and the role (0 local, 1 host, 2 client); the level
// record read into both records; the generator seeded with the file's seed for the match's
// build. False with a message.
bool SetupMatch_ReadLevel(ArcContainer* container, const SetupFile& file, int role,
                          const char* tool);
// The session's four slots the match takes its players from, and its own slot (null: simrun's
// own, the first of them).
void SetupMatch_UseSessionSlots(PlayerSlot* slots, const int32_t* ownSlot);
// The slots as the lobby leaves them on every peer: kinds, teams, computers and names.
void SetupMatch_TakeLobbySlots(const MatchSetup& setup);
// The match built on this machine, as the level preparation of a scenario, hotseat or host
// does it (a host: then SetupMatch_HostRecord).
void SetupMatch_Build(const SetupFile& file, int role);
// What a host's level preparation adds to the built record: the network colours, and its own
// player in the record it sends.
void SetupMatch_HostRecord(int hostPlayer);
// The built record's castles: the platforms read, fitted to the set-up, the weapon limits.
bool SetupMatch_FitCastles(ArcContainer* container, const SetupFile& file, const char* tool);
// The level start for the agreed record and seed, the warm-up tick included; the number of
// castle placement orders the rules refused.
int SetupMatch_Start(ArcContainer* container, uint32_t seed, int role);
// The tick limit of the prepared match: the file's, else past the level's time limit by one
// victory check.
long SetupMatch_TickLimit(const SetupFile& file);
// One tick of the game loop's simulation part.
void SetupMatch_RunTick();
// "result s0 s1 s2 s3": the outcome of the player of each slot of the set-up (-1 for an empty
// slot), the winners of a local match its player lost shown as such.
std::string SetupMatch_ResultLine(const MatchSetup& setup);
// "result o0 o1 o2 o3", the players' outcomes as the game's hash log writes them.
std::string SetupMatch_PlayerOutcomes();

// The "setup" command: simrun setup <file> [--data DIR] [--hash-log FILE] [--expect HASH].
int SetupCommand(int argc, char** argv);

}  // namespace simrun
