/*
 * Sends datagrams to a Unix socket whose path is held in g_Path. The environment is read on first
 * use, unless process_SetMatcherPath came first.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process/process.h"

namespace {

bool g_PathRead = false;
std::string g_Path;

void ReadEnvironmentOnce() {
  if (g_PathRead) return;
  g_PathRead = true;
  const char* env = std::getenv("ZW_MATCHER_SOCKET");
  if (env != nullptr) g_Path = env;
}

}  // namespace

void process_SetMatcherPath(const char* path) {
  // Marks the environment as read, so a later call cannot replace this path, even an empty one.
  g_PathRead = true;
  g_Path = path ? path : "";
}

const char* process_MatcherPath() {
  ReadEnvironmentOnce();
  return g_Path.empty() ? nullptr : g_Path.c_str();
}

int process_SendToMatcher(const void* bytes, int count) {
  ReadEnvironmentOnce();
  if (g_Path.empty() || bytes == nullptr || count < 0) return 0;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Leaves room for the terminator copied below.
  if (g_Path.size() >= sizeof address.sun_path) return 0;
  std::memcpy(address.sun_path, g_Path.c_str(), g_Path.size() + 1);
  // Non-blocking, so a full receiver queue makes sendto fail instead of waiting.
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return 0;
  const ssize_t sent = sendto(fd, bytes, static_cast<size_t>(count), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(fd);
  return sent == count ? 1 : 0;
}
