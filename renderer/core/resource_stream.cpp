/*
 * Routes named reads through one global archive pointer, which Res_SetArchive swaps without
 * freeing the old one, so ownership stays with the caller.
 */
#include "renderer/core/resource_stream.h"

namespace prs {
namespace {
ArcContainer* g_archive = nullptr;
}

ArcContainer* Res_Archive() { return g_archive; }

ArcContainer* Res_SetArchive(ArcContainer* archive) {
  ArcContainer* previous = g_archive;
  g_archive = archive;
  return previous;
}

int Res_Open(CGameFile& file, const char* name) {
  if (!name) return 0;
  // Sharing needs no flag here: the disk layer never locks files.
  return file.OpenFrom(g_archive, name, kGameFileRead);
}

bool Res_Exists(const char* name) {
  if (!name) return false;
  CGameFile file(g_archive);
  return file.Exists(name);
}

// Clears out first and again after a short read, so a failure always leaves it empty. An empty
// file succeeds with an empty vector.
bool Res_ReadAll(const char* name, std::vector<uint8_t>& out) {
  out.clear();
  CGameFile file;
  if (!Res_Open(file, name)) return false;
  const int32_t length = file.GetLength();
  if (length < 0) return false;
  out.resize(static_cast<size_t>(length));
  if (length > 0 && file.Read(out.data(), length) != length) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace prs
