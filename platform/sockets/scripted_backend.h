// The sockets layer's side of scripted sockets: each call returns false when the handle is
// not scripted, so the real call runs instead.
#pragma once

#include "platform/sockets/sockets.h"

namespace sockets_internal {

bool ScriptedClose(SockHandle socket);
bool ScriptedSend(SockHandle socket, const void* data, int length, SockStatus* status, int* moved);
bool ScriptedReceive(SockHandle socket, void* data, int capacity, SockStatus* status, int* moved);
bool ScriptedWaitWritable(SockHandle socket, bool* writable);

}  // namespace sockets_internal
