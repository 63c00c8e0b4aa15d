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
