// The link to the outside matchmaking program: each message is a four-character tag directly
// followed by a text and its terminator ("STRT" with the game description, "QUIT" without text,
// "INFO" with the lobby description). Nothing happens when no matchmaking program listens.
#pragma once

namespace session {

// 1 when the program took the message, else 0 (callers may ignore it).
int Matcher_AnnounceGame(const char* text);
int Matcher_AnnounceEnd();
int Matcher_SendInfo(const char* text);
// The fixed lobby description in the matchmaking program's markup.
const char* Matcher_LobbyDescription();

}  // namespace session
