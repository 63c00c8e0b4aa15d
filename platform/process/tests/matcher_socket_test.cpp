// The matchmaking link: one datagram per message to a listener, nothing without one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/process/process.h"
#include "tools/testkit/scratch_folder.h"

namespace {

// The length 5 counts the terminating zero of "QUIT". A null path turns the link off, so a send
// reports 0.
TEST(MatcherSocket, OffWithoutAPath) {
  process_SetMatcherPath(nullptr);
  EXPECT_EQ(process_MatcherPath(), nullptr);
  EXPECT_EQ(process_SendToMatcher("QUIT", 5), 0);
}

// The path lies in a scratch folder where nothing has bound a socket, so the send has a path but
// no receiver and must report 0 too.
TEST(MatcherSocket, NobodyListening) {
  testkit::ScratchFolder folder;
  const std::string path = folder.File("matcher.sock");
  process_SetMatcherPath(path.c_str());
  EXPECT_EQ(process_SendToMatcher("QUIT", 5), 0);
  process_SetMatcherPath(nullptr);
}

TEST(MatcherSocket, ListenerGetsTheBytes) {
  testkit::ScratchFolder folder;
  const std::string path = folder.File("matcher.sock");
  const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // Copying one byte less than the field holds leaves the last byte zero from the initialisation,
  // so the path stays terminated.
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  process_SetMatcherPath(path.c_str());
  // sizeof counts the terminating zero, so 19 bytes travel for 18 characters, and recv must return
  // the same 19.
  const char message[] = "STRTQuendels Spiel";
  EXPECT_EQ(process_SendToMatcher(message, sizeof message), 1);
  char got[64] = {};
  const ssize_t n = recv(fd, got, sizeof got, 0);
  EXPECT_EQ(n, static_cast<ssize_t>(sizeof message));
  EXPECT_STREQ(got, message);
  close(fd);
  process_SetMatcherPath(nullptr);
}

}  // namespace
