/*
 * Copies archive members into memory in one piece. The fixed-size read goes through the capped one
 * with its size as the cap, so only a member of exactly that length passes.
 */
#include "game/world/world_files.h"

#include "game/core/game_state.h"
#include "game/world/shared_assets.h"
#include "platform/archive/game_file.h"

namespace world {

bool World_ReadArchiveFile(const std::string& name, void* out, size_t size) {
  std::vector<uint8_t> bytes;
  if (!World_ReadWholeFile(name, size, &bytes) || bytes.size() < size) return false;
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
            static_cast<uint8_t*>(out));
  return true;
}

bool World_ReadWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>* out) {
  Assets_NoteName(name);
  out->clear();
  CGameFile file(g_Game.archive);
  if (!file.Open(name.c_str(), kGameFileRead)) return false;
  const int32_t length = file.GetLength();
  bool ok = length >= 0 && static_cast<size_t>(length) <= maxBytes;
  if (ok) {
    out->resize(static_cast<size_t>(length));
    // An empty member succeeds without a read.
    ok = length == 0 || file.Read(out->data(), length) == length;
  }
  file.Close();
  // After a short read the resized buffer is dropped, so a failure hands out no partial bytes.
  if (!ok) out->clear();
  return ok;
}

}  // namespace world
