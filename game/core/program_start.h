// What the game program checks before it starts: its command line, its environment values, a
// display to show its window on, and its data archive. Each failure is told to the user in one
// message.
#pragma once

// -1 when the game is to start; otherwise the exit code (0 after --help, 2 for an unknown
// argument, with the reason on standard error).
int Program_ParseArguments(int argc, char** argv);

// False, with one line on standard error naming the first, when a value the game reads from the
// environment is set but not one it can take: ZW_AUDIO ("null"), ZW_DEVICE_THREADS (a count
// from 1), ZW_FRAME_TIME and ZW_NET_LOOPBACK (0 or 1), ZW_NET_PORT (a port 1024-65534). An
// empty value counts as unset.
bool Program_EnvironmentUsable();

// The port ZW_NET_PORT gives: true with *port set for digits that make a port 1024-65534 (the
// LAN search port goes one above it).
bool Program_NetPortFrom(const char* text, int* port);

// False, with a message on standard error, when there is no display: SDL would fall back to
// its offscreen driver and the game would run unseen. A headless driver named in
// SDL_VIDEODRIVER is taken as wanted.
bool Program_HasDisplay();

// False, with a message box naming the file, the folder and the reason, when "Data/Main.cpr"
// cannot be read as an archive.
bool Program_DataReadable();
