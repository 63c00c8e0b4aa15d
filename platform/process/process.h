// Stands in for the Windows process services the game uses: the link to the outside matchmaking
// program (a window it sent copy-data messages to) and, later, the outside film player.
//
// Matchmaking link: one datagram per message on a Unix datagram socket. It is opt-in: without a
// socket path nothing is sent, and when nobody listens on the path the send does nothing.
#pragma once

#include <cstdint>

// The socket path of the matchmaking program; null or empty turns the link off. At start the
// path comes from the environment variable ZW_MATCHER_SOCKET (unset: off).
void process_SetMatcherPath(const char* path);
const char* process_MatcherPath();

// Sends the bytes as one datagram to the matchmaking program; 1 when it was taken, 0 when the
// link is off, nobody listens or the send failed. Never blocks.
int process_SendToMatcher(const void* bytes, int count);

// Child processes (the match runner starts its peers): started from an argument vector with no
// shell in between, waited for, or killed.
using ProcessId = int;
constexpr ProcessId kNoProcess = -1;
// Starts the program (an absolute path) with the arguments (argv[0] first, null-terminated),
// its standard output written to the file outputPath (null: the parent's). kNoProcess on failure.
ProcessId process_Start(const char* program, const char* const* argv, const char* outputPath);
// Waits for the child to end; its exit code, 128 + the signal when one ended it, -1 on failure.
int process_Wait(ProcessId id);
// Ends the child at once (as a crash would).
void process_Kill(ProcessId id);
// Ends this program at once with the kill signal, as another program's kill would.
[[noreturn]] void process_KillSelf();
// This program's own path, empty when it cannot be found.
const char* process_OwnPath();
