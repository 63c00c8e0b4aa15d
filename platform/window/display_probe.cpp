/*
 * Tries a real video start with standard error pointed at /dev/null, then reports whether the
 * driver that came up shows windows.
 */
#include "platform/window/display_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/window.h"

bool win_HasDisplay() {
  if (win_IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return true;
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  const bool started = win_Startup();
  if (saved >= 0) {
    // Flushed while the descriptor still points at /dev/null, or buffered complaints would appear
    // after the restore.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return started && !win_IsHeadless();
}
