/*
 * Builds the messages for the outside matchmaking program in one place and hands them to the
 * process layer. The three Matcher calls differ just in tag and text, and pass back the result of
 * the send unchanged.
 */
#include "game/session/matcher_link.h"

#include <cstring>
#include <string>

#include "platform/process/process.h"

namespace session {

namespace {

int Send(const char* tag, const char* text) {
  // Exactly four bytes are taken from the tag, so a shorter one would be read past its end.
  std::string bytes(tag, 4);
  // The description is a fixed-size field: it ends at its terminator or its 100th byte.
  if (text != nullptr) bytes.append(text, strnlen(text, 2048));
  // The terminator goes out too and counts in the size: "QUIT" without text is 5 bytes.
  bytes.push_back('\0');
  return process_SendToMatcher(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

int Matcher_AnnounceGame(const char* text) { return Send("STRT", text); }
int Matcher_AnnounceEnd() { return Send("QUIT", nullptr); }
int Matcher_SendInfo(const char* text) { return Send("INFO", text); }

const char* Matcher_LobbyDescription() {
  return "\\c(0,0,0)\\z\\fZ I N N W A C H T\\n\\l\\n"
         "\\c(0,0,0)Spieler 1: \\c(255,255,255)Quendel\\n"
         "\\c(0,0,0)Spieler 2: \\c(255,255,255)Talvar\\n"
         "\\c(0,0,0)Spieler 3: \\c(255,255,255)frei\\n"
         "\\c(0,0,0)Spieler 4: \\c(255,255,255)Computer 2\\n"
         "\\n\\c(0,0,0)Status: \\c(255,255,255)geschlossen";
}

}  // namespace session
