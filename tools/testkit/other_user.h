// Test support: whether an ordinary user can reach what a test runs as that user. Root runs some
// tests as "nobody" (root may read and write any file); a build or source folder that user
// cannot reach, such as a clone in root's home, skips them instead of failing them.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testkit {

// True when the user may run the first path and read the others, tried in a child process that
// takes the user's ids.
inline bool UserCanReach(uid_t uid, gid_t gid, const std::vector<std::string>& paths) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(1);
    for (size_t i = 0; i < paths.size(); ++i) {
      if (access(paths[i].c_str(), i == 0 ? X_OK : R_OK) != 0) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testkit
