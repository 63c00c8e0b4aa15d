// The outside film player: found from a setting as an absolute path or a plain name in the
// program's own folder (never on the search path), started with an exact argument vector and
// no shell, and waited for.
#pragma once

#include <string>
#include <vector>

// The player's path, or empty when the setting names no usable program: empty, a relative
// path with a folder part, or a file that is not an executable regular file.
std::string Process_ResolveFilmPlayer(const std::string& setting);

// The folder the running program lies in (with a trailing '/'), empty when unknown.
std::string Process_ProgramFolder();

// Starts the program with the argument vector (argv[0] included) and waits until it ends.
// Returns its exit status, or -1 when it could not be started.
int Process_RunAndWait(const std::string& path, const std::vector<std::string>& argv);

// Tests replace the start with a recorder; null restores the real start.
using ProcessRunner = int (*)(const std::string& path, const std::vector<std::string>& argv);
void Process_SetRunner(ProcessRunner runner);
