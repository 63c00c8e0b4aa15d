/*
 * Keeps in-memory scripts, keyed by handle, that stand in for the kernel's side of a stream
 * socket. The test-facing calls queue steps and read records, while the functions in
 * sockets_internal are asked first by the sockets layer and use those steps up. Both sides share
 * g_scripts under g_lock. A script exists from sock_OpenScripted until ScriptedClose; queueing on
 * any other handle does nothing, and reading its records gives empty or zero results.
 */
#include "platform/sockets/scripted_socket.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sockets/scripted_backend.h"

namespace {

// The chunk is played only while status is Ok; a step with another status delivers no bytes.
struct ReceiveStep {
  std::vector<uint8_t> chunk;
  SockStatus status = SockStatus::Ok;
};

struct Script {
  std::deque<ReceiveStep> receives;
  std::deque<int> send_limits;
  std::vector<uint8_t> sent;
  bool writable = true;
  int receive_calls = 0;
  int send_calls = 0;
};

// The handle is a real descriptor of /dev/null, so no real socket can get the same number
// while the script lives.
std::mutex g_lock;
// Guarded by g_lock, as are the scripts themselves.
std::map<SockHandle, std::unique_ptr<Script>> g_scripts;
// Lets real sockets skip the lookup while no script exists.
std::atomic<int> g_script_count{0};

// The caller must hold g_lock and keep it while using the result, since ScriptedClose destroys the
// script.
Script* Find(SockHandle socket) {
  auto it = g_scripts.find(socket);
  return it == g_scripts.end() ? nullptr : it->second.get();
}

}  // namespace

SockHandle sock_OpenScripted() {
  int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (fd < 0) return kNoSocket;
  std::lock_guard<std::mutex> guard(g_lock);
  g_scripts[fd] = std::make_unique<Script>();
  ++g_script_count;
  return fd;
}

void sock_ScriptReceive(SockHandle socket, const std::vector<uint8_t>& chunk) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Script* s = Find(socket)) s->receives.push_back({chunk, SockStatus::Ok});
}

void sock_ScriptReceiveStatus(SockHandle socket, SockStatus status) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Script* s = Find(socket)) s->receives.push_back({{}, status});
}

void sock_ScriptSend(SockHandle socket, int limit) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Script* s = Find(socket)) s->send_limits.push_back(limit);
}

void sock_ScriptWritable(SockHandle socket, bool writable) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Script* s = Find(socket)) s->writable = writable;
}

std::vector<uint8_t> sock_ScriptSent(SockHandle socket) {
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  return s != nullptr ? s->sent : std::vector<uint8_t>{};
}

int sock_ScriptReceiveCalls(SockHandle socket) {
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  return s != nullptr ? s->receive_calls : 0;
}

int sock_ScriptSendCalls(SockHandle socket) {
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  return s != nullptr ? s->send_calls : 0;
}

bool sock_IsScripted(SockHandle socket) {
  std::lock_guard<std::mutex> guard(g_lock);
  return Find(socket) != nullptr;
}

namespace sockets_internal {

bool ScriptedClose(SockHandle socket) {
  if (g_script_count == 0) return false;
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_scripts.find(socket);
  if (it == g_scripts.end()) return false;
  // The entry goes before the descriptor is closed. Once closed, the number can be given to a real
  // socket, which must not be found here.
  g_scripts.erase(it);
  --g_script_count;
  ::close(socket);
  return true;
}

bool ScriptedSend(SockHandle socket, const void* data, int length, SockStatus* status, int* moved) {
  if (g_script_count == 0) return false;
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  if (s == nullptr) return false;
  // Counted before the outcome is known, so blocked and failed sends count as well.
  ++s->send_calls;
  *moved = 0;
  int limit = length;
  if (!s->send_limits.empty()) {
    limit = s->send_limits.front();
    s->send_limits.pop_front();
  }
  // Both markers are negative, so they must be handled before the clamp below would turn them into
  // 0.
  if (limit == kScriptWouldBlock || limit == kScriptFail) {
    *status = limit == kScriptWouldBlock ? SockStatus::WouldBlock : SockStatus::Failed;
    return true;
  }
  // With length 4, a limit of 2 takes 2 bytes and a limit of 10 takes 4. A limit of 0 takes none
  // and reports WouldBlock.
  int take = std::clamp(limit, 0, std::max(length, 0));
  const auto* bytes = static_cast<const uint8_t*>(data);
  s->sent.insert(s->sent.end(), bytes, bytes + take);
  *moved = take;
  *status = take > 0 ? SockStatus::Ok : SockStatus::WouldBlock;
  return true;
}

bool ScriptedReceive(SockHandle socket, void* data, int capacity, SockStatus* status, int* moved) {
  if (g_script_count == 0) return false;
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  if (s == nullptr) return false;
  ++s->receive_calls;
  *moved = 0;
  if (s->receives.empty()) {
    *status = SockStatus::WouldBlock;
    return true;
  }
  ReceiveStep& step = s->receives.front();
  if (step.status != SockStatus::Ok) {
    *status = step.status;
    // Removed once reported, so a queued status such as Closed shows up for one call only.
    s->receives.pop_front();
    return true;
  }
  // A 5-byte chunk read with capacity 3 gives 3 bytes now and leaves 2 at the front for the next
  // call.
  size_t take = std::min(step.chunk.size(), static_cast<size_t>(std::max(capacity, 0)));
  if (take > 0) std::memcpy(data, step.chunk.data(), take);
  *moved = static_cast<int>(take);
  *status = take > 0 ? SockStatus::Ok : SockStatus::WouldBlock;
  // An empty chunk also ends here: it reads as WouldBlock once and is gone. A capacity of 0 leaves
  // a non-empty chunk untouched.
  if (take == step.chunk.size()) {
    s->receives.pop_front();
  } else {
    step.chunk.erase(step.chunk.begin(), step.chunk.begin() + static_cast<std::ptrdiff_t>(take));
  }
  return true;
}

bool ScriptedWaitWritable(SockHandle socket, bool* writable) {
  if (g_script_count == 0) return false;
  std::lock_guard<std::mutex> guard(g_lock);
  Script* s = Find(socket);
  if (s == nullptr) return false;
  *writable = s->writable;
  return true;
}

}  // namespace sockets_internal
