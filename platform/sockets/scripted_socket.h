// Scripted stream sockets for tests.
//
// A scripted socket is a handle that every sock_ call accepts. Its receives play back a queue
// of chunks and statuses, one entry per call (a chunk larger than the caller's buffer is cut and
// its rest stays first in the queue); an empty queue reads as WouldBlock. Its sends follow a
// queue of limits and record the bytes taken; an empty queue takes everything. Closing it with
// sock_Close ends it; its records are kept until then.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sockets/sockets.h"

SockHandle sock_OpenScripted();

// Queues what the next receive call returns.
void sock_ScriptReceive(SockHandle socket, const std::vector<uint8_t>& chunk);
void sock_ScriptReceiveStatus(SockHandle socket, SockStatus status);

// Queues how the next send call behaves: a positive count takes at most that many bytes;
// kScriptWouldBlock and kScriptFail make the call report that status.
constexpr int kScriptWouldBlock = -1;
constexpr int kScriptFail = -2;
void sock_ScriptSend(SockHandle socket, int limit);

// Whether sock_WaitWritable reports the socket writable (true unless set otherwise).
void sock_ScriptWritable(SockHandle socket, bool writable);

// What the code under test did.
std::vector<uint8_t> sock_ScriptSent(SockHandle socket);
int sock_ScriptReceiveCalls(SockHandle socket);
int sock_ScriptSendCalls(SockHandle socket);
bool sock_IsScripted(SockHandle socket);
