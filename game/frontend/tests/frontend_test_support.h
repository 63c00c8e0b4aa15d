// Support for the front end's tests: a fresh front-end, interface and simulation state, a
// renderer stand-in that logs every call the front end makes as a line of text, and a clock
// that advances only when slept on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "renderer/include/prs_types.h"

namespace fetest {

struct RendererLog {
  std::vector<std::string> calls;   // e.g. "Draw 0 0 0 0 1 1", "Fill 0 0 800 600"
  std::vector<std::string> loaded;  // names of textures loaded, in order (handle = index + 1)
  std::vector<std::string> freed;   // names of the textures freed
  uint32_t colour = 0xFFFFFFFFu;
  int swaps = 0;
  // The calls since the last call of this name; the whole log when there is none.
  std::vector<std::string> Since(const std::string& prefix) const;
  int Count(const std::string& prefix) const;
};
extern RendererLog g_Log;

// The name a handle of the stand-in was loaded under ("" for null).
std::string TextureName(TextureHandle handle);

extern uint32_t g_Now;

class Fixture {
 public:
  Fixture();
  ~Fixture();
};

}  // namespace fetest
