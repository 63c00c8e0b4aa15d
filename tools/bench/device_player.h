// Plays a recorded frame on the software 3D device: a 32-bit target with a 16-bit Z buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/bench/recorded_stream.h"

namespace zw::bench {

class DevicePlayer {
 public:
  explicit DevicePlayer(const display::bench::Stream& stream);
  ~DevicePlayer();
  bool Ok() const;
  // One frame: clear, every draw, and the finished picture (the target locked once).
  void Frame();
  // The target's pixels as ARGB with alpha 255.
  std::vector<uint32_t> Picture();
  uint64_t ShadedPixels() const;

 private:
  struct Objects;
  const display::bench::Stream& stream_;
  std::unique_ptr<Objects> o_;
};

}  // namespace zw::bench
