/*
 * Checks, before the game starts, that it can run at all, and tells the user what is wrong when it
 * cannot. The command line gives an exit code or -1 to go on; the other checks give true or false.
 * Environment values go through a table of small tests, the numeric ones built on WholeNumber. The
 * data check opens the archive on trial and lets it go again. The checks keep no state between
 * them.
 */
#include "game/core/program_start.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/archive.h"
#include "platform/archive/path_resolver.h"
#include "platform/window/display_probe.h"
#include "platform/window/message_box.h"

namespace {

constexpr const char* kDataArchive = "Data/Main.cpr";

void PrintUsage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: talvar [--help]\n"
      "\n"
      "Starts Zinnwacht in the current folder, which must hold the data archive Data/Main.cpr\n"
      "(scripts/run starts it in build/release/data). The game reads and writes Settings.dat\n"
      "(written by kalibra) and the player profiles Data/Spieler.dat in that folder.\n"
      "\n"
      "Environment:\n"
      "  ZW_AUDIO=null             play on the silent null sound backend\n"
      "  ZW_DEVICE_THREADS=N       drawing threads of the software 3D device (default: cores)\n"
      "  ZW_FRAME_TIME=1           show a match's frame time (ms wall, ms game thread) and\n"
      "                            write it to standard error every 30 frames\n"
      "  ZINNWACHT_FILM_PLAYER=P   the outside film player (without one, films are skipped)\n"
      "  ZW_MATCHER_SOCKET=PATH    the Unix datagram socket of a matchmaking program\n"
      "  SDL_VIDEODRIVER=offscreen run without a window (tests)\n"
      "  ZW_REPLAY, ZW_HASH_LOG, ZW_ORDER_LOG, ZW_NET_PORT  whole-program tests "
      "(docs/replays.md)\n"
      "\n"
      "Exit codes: 0 after a normal end, 1 when the game could not start (a bad value of one\n"
      "of these settings, no display, no or damaged data, no screen), 2 for a bad command\n"
      "line.\n");
}

// Digits only, no sign or blank, and at most `most`.
bool WholeNumber(const char* text, unsigned long most, unsigned long* value) {
  // Testing the first character refuses null, empty text, blanks and signs. strtoul alone would
  // skip blanks and take "-1", turning it into a huge number.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  // strtoul reports an overflow through errno and does not clear it on success, so an old error
  // would otherwise look like a new one.
  errno = 0;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  // Text left after the digits, as in "80x", fails here; a number equal to `most` still passes.
  // *value is set only on success.
  if (*end != '\0' || errno == ERANGE || n > most) return false;
  *value = n;
  return true;
}

bool ZeroOrOne(const char* text) {
  return std::strcmp(text, "0") == 0 || std::strcmp(text, "1") == 0;
}

// Serves only the text of a message, so a folder that cannot be found out becomes "." instead of
// an error.
std::string CurrentFolder() {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : folder;
}

}  // namespace

int Program_ParseArguments(int argc, char** argv) {
  // Every argument is searched for the help switch before any is refused, so "talvar foo --help"
  // prints the usage and returns 0.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(stdout);
      return 0;
    }
  }
  if (argc > 1) {
    std::fprintf(stderr, "talvar: unknown argument \"%s\" (talvar --help shows the usage)\n",
                 argv[1]);
    return 2;
  }
  return -1;
}

bool Program_NetPortFrom(const char* text, int* port) {
  unsigned long p = 0;
  // WholeNumber checks the upper limit and this line the lower one: "1023" is a valid number but
  // is refused here. *port keeps its value on failure.
  if (!WholeNumber(text, 65534, &p) || p < 1024) return false;
  *port = static_cast<int>(p);
  return true;
}

bool Program_EnvironmentUsable() {
  // One row per variable: its name, the test its value must pass, and the words that follow
  // "takes" in the message.
  struct Value {
    const char* name;
    bool (*usable)(const char*);
    const char* takes;
  };
  static const Value kValues[] = {
      {"ZW_AUDIO", [](const char* v) { return std::strcmp(v, "null") == 0; },
       "\"null\" (the silent sound backend) or nothing"},
      {"ZW_DEVICE_THREADS",
       [](const char* v) {
         unsigned long n = 0;
         // "0" gets through WholeNumber and is refused by n >= 1; the highest count taken is
         // 1048576.
         return WholeNumber(v, 1u << 20, &n) && n >= 1;
       },
       "a count of drawing threads from 1"},
      {"ZW_FRAME_TIME", ZeroOrOne, "0 or 1"},
      {"ZW_NET_LOOPBACK", ZeroOrOne, "0 or 1"},
      {"ZW_NET_PORT",
       [](const char* v) {
         int port = 0;
         return Program_NetPortFrom(v, &port);
       },
       "a port 1024-65534"},
  };
  for (const Value& v : kValues) {
    const char* value = std::getenv(v.name);
    // Unset and empty values are passed over before the test is called, so the tests never get a
    // null pointer.
    if (value == nullptr || *value == '\0' || v.usable(value)) continue;
    std::fprintf(stderr, "talvar: %s takes %s, not \"%s\"\n", v.name, v.takes, value);
    return false;
  }
  return true;
}

bool Program_HasDisplay() {
  // This call alone decides the result. The two variables below only choose which message is
  // printed.
  if (win_HasDisplay()) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX11 = x11 != nullptr && *x11 != '\0';
  const bool hasWayland = wayland != nullptr && *wayland != '\0';
  if (!hasX11 && !hasWayland) {
    std::fprintf(stderr,
                 "talvar: no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the game "
                 "has no desktop to open its window on\n");
  } else {
    // With both variables set, only DISPLAY is named.
    const std::string where =
        hasX11 ? std::string("DISPLAY=") + x11 : std::string("WAYLAND_DISPLAY=") + wayland;
    std::fprintf(stderr, "talvar: no display: the window cannot be opened on %s\n", where.c_str());
  }
  return false;
}

bool Program_DataReadable() {
  std::string reason;
  const std::string path = zw::ResolveExistingPath(kDataArchive);
  if (path.empty()) {
    reason = "the file is missing";
  } else if (std::FILE* f = std::fopen(path.c_str(), "rb"); f == nullptr) {
    // errno is read straight after the failed fopen, before another call can change it.
    reason = std::strerror(errno);
  } else {
    // The plain open only serves to get the system's reason for a failure, such as missing rights.
    // The archive library then opens the file by its path.
    std::fclose(f);
    // A container for this trial only, released whether or not the archive could be appended. Only
    // a result of 1 from arc_AppendArchive counts as readable.
    ArcContainer* probe = arc_CreateContainerEx("Talvar", 0);
    const bool ok = probe != nullptr && arc_AppendArchive(probe, path.c_str()) == 1;
    if (probe != nullptr) arc_ReleaseContainer(probe);
    if (ok) return true;
    reason = "it is damaged or not an archive";
  }
  const std::string text = std::string(kDataArchive) + " in " + CurrentFolder() +
                           " cannot be read: " + reason +
                           ". Start talvar in the folder that holds its data (scripts/run "
                           "starts it in build/release/data).";
  win_MessageBox(nullptr, text.c_str(), "Talvar");
  return false;
}
