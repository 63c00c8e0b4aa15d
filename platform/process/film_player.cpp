/*
 * Turns the film player setting into a checked path and runs that program to its end.
 * Process_ResolveFilmPlayer yields a path or an empty string, and Process_RunAndWait refuses an
 * empty path, unless a runner is set: it then takes over every call.
 */
#include "platform/process/film_player.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

ProcessRunner g_Runner = nullptr;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  // Folders usually carry execute permission too, so access alone would accept them.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return access(path.c_str(), X_OK) == 0;
}

int SpawnAndWait(const std::string& path, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings in argv, which outlive the spawn.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A player ended by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string Process_ProgramFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // Keeps the slash, so a plain name can be appended directly.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Process_ResolveFilmPlayer(const std::string& setting) {
  if (setting.empty()) return {};
  std::string path;
  if (setting[0] == '/') {
    path = setting;
  } else {
    // Refusing every slash keeps a relative setting from leading out of the program's folder.
    if (setting.find('/') != std::string::npos || setting == "." || setting == "..") return {};
    const std::string folder = Process_ProgramFolder();
    if (folder.empty()) return {};
    path = folder + setting;
  }
  return IsExecutableFile(path) ? path : std::string();
}

int Process_RunAndWait(const std::string& path, const std::vector<std::string>& argv) {
  if (g_Runner) return g_Runner(path, argv);
  if (path.empty() || argv.empty()) return -1;
  return SpawnAndWait(path, argv);
}

void Process_SetRunner(ProcessRunner runner) { g_Runner = runner; }
