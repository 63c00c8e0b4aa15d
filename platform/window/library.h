// Loading a shared library at run time. A bare file name is looked for only in the folder of
// the running program (never on the library search path); an absolute path is used as given.
#pragma once

#include <string>

using WinLibrary = void*;

// The library, or null when it cannot be found or loaded.
WinLibrary win_LoadLibrary(const char* name);
// Where win_LoadLibrary looks for the name (the program's folder for a bare name).
std::string win_LibraryPath(const char* name);
// Why the last win_LoadLibrary failed, as the loader says it (empty after a success).
std::string win_LastLibraryError();
// The exported symbol, or null.
void* win_GetProcAddress(WinLibrary library, const char* name);
void win_FreeLibrary(WinLibrary library);
// The folder of the running program, with a trailing '/'.
std::string win_ProgramFolder();
