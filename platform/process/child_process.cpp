/*
 * Starts, waits for and kills child processes through POSIX calls; the id from process_Start is
 * the pid that process_Wait and process_Kill take.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/process/process.h"

extern char** environ;

ProcessId process_Start(const char* program, const char* const* argv, const char* outputPath) {
  if (program == nullptr || argv == nullptr || argv[0] == nullptr) return kNoProcess;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputPath != nullptr) {
    posix_spawn_file_actions_addopen(&actions, 1, outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = -1;
  const int r =
      posix_spawn(&pid, program, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? static_cast<ProcessId>(pid) : kNoProcess;
}

int process_Wait(ProcessId id) {
  // waitpid gives 0 and negative ids a wider meaning, such as any child for -1, which is
  // kNoProcess.
  if (id <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(static_cast<pid_t>(id), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void process_Kill(ProcessId id) {
  // kill with -1 would signal every process it may reach, so kNoProcess must not get through.
  if (id > 0) kill(static_cast<pid_t>(id), SIGKILL);
}

void process_KillSelf() {
  kill(getpid(), SIGKILL);
  // Keeps the noreturn promise should kill return, with the matching status 128 + 9.
  _exit(137);
}

const char* process_OwnPath() {
  static std::string path;
  if (path.empty()) {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the length comes from n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) path.assign(buffer, static_cast<size_t>(n));
  }
  return path.c_str();
}
