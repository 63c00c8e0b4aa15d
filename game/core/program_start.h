// What the game program checks before it starts: its command line, a display to show its
// window on, and its data archive. Each failure is told to the user in one message.
#pragma once

// -1 when the game is to start; otherwise the exit code (0 after --help, 2 for an unknown
// argument, with the reason on standard error).
int Program_ParseArguments(int argc, char** argv);

// False, with a message on standard error, when there is no display: SDL would fall back to
// its offscreen driver and the game would run unseen. A headless driver named in
// SDL_VIDEODRIVER is taken as wanted.
bool Program_HasDisplay();

// False, with a message box naming the file, the folder and the reason, when "Data/Main.cpr"
// cannot be read as an archive.
bool Program_DataReadable();
