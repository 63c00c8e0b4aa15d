// The 3D device's work on several threads: a frame's primitives are kept with their prepared
// states, sorted into bands of rows, and the bands are drawn side by side, each band's
// primitives in the order they were submitted, each in the floating-point rounding mode of the
// thread that asked for it. A pixel belongs to one band and gets the same value as when each
// primitive is drawn at once, so the picture never depends on the thread count or on
// which thread draws which band. One thread draws the bands one after another on the caller's
// thread, so that a band's colour and depth rows stay in the core's cache, and sets up a
// triangle reaching several bands once, in the first band that draws it. Everything that touches a
// surface outside the device finishes the queued work first (FinishDrawingInto, FinishDrawing).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/rasterizer.h"

namespace zw::display {

// A clear of the target and the Z buffer, resolved to raw values.
struct ClearJob {
  Rect rc;   // inside the target
  Rect zrc;  // inside the Z buffer
  bool color = false, depth = false;
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  uint32_t bpp = 4, raw = 0;
  uint8_t* zpixels = nullptr;
  int32_t zpitch = 0;
  int32_t zbits = 16;
  uint32_t zfix = 0;
};
// The rows [top, bottom) of a clear.
void RunClear(const ClearJob& job, int32_t top, int32_t bottom);

// Threads the device draws with now (the setting, else ZW_DEVICE_THREADS, else every core).
int ResolvedDeviceThreads();
// The thread count the environment variable asks for, or 0 when it is unset or not a count.
int ThreadsFromEnvironment(const char* value);

class DrawQueue {
 public:
  DrawQueue() = default;
  ~DrawQueue();
  DrawQueue(const DrawQueue&) = delete;
  DrawQueue& operator=(const DrawQueue&) = delete;

  // True when the device should queue its work rather than draw at once (always, unless a test
  // asks for drawing at once).
  static bool Enabled();

  // Work for a target (and its Z buffer, possibly null) of the given height.
  void Use(Surface* target, Surface* zbuffer, int32_t height);
  uint32_t AddDraw(const raster::Context& c);
  void AddTriangle(uint32_t draw, const TLVertex& a, const TLVertex& b, const TLVertex& d);
  void AddLine(uint32_t draw, const TLVertex& a, const TLVertex& b);
  void AddPoint(uint32_t draw, const TLVertex& a);
  void AddClear(const ClearJob& job);

  // Starts drawing what is queued on the worker threads and returns at once (without worker
  // threads, Finish draws it on the caller's thread).
  void Kick();
  // The end of a scene: starts the workers when enough is queued to be worth waking them;
  // smaller scenes wait for the next one or for Finish (the picture is the same either way).
  void SceneEnded();
  // Draws everything queued, touches the surfaces drawn into, and returns the shaded pixels.
  uint64_t Finish();
  bool Empty() const { return prims_.empty() && !kicked_; }
  // Pixels shaded by the work finished so far.
  uint64_t Shaded() const { return shaded_; }
  bool Writes(const Surface* s) const { return !Empty() && s && (s == target_ || s == zbuffer_); }

 private:
  enum class Kind : uint8_t { Triangle, Line, Point, Clear };
  struct Prim {
    uint32_t index;  // draw, or clear for a clear
    Kind kind;
    uint32_t shared;  // the set-up slot of a triangle in several bands, else kNoSlot
    TLVertex v[3];
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // A triangle set up by the first band that draws it, for the bands after it (one thread
  // only, so no locking).
  struct Slot {
    // The round of the frame it was set up in: numbering the rounds spares touching every slot
    // to free it before a frame.
    uint32_t round = 0;
    bool draws = false;
    raster::PreparedTriangle p;
  };
  void DrawShared(raster::Context& c, const Prim& p);
  void Add(Prim&& p, int32_t top, int32_t bottom);
  // Makes room for this frame's set-up slots and frees them, before any band is drawn.
  void Ready();
  void RunBand(int band);
  // The band's primitives, writing only the columns [left, right) of the rows [top, bottom).
  uint64_t RunTile(const std::vector<uint32_t>& bin, int32_t top, int32_t bottom, int32_t left,
                   int32_t right);

  Surface* target_ = nullptr;
  Surface* zbuffer_ = nullptr;
  int32_t height_ = 0, bandRows_ = 16;
  std::vector<raster::Context> draws_;
  std::vector<int> roundings_;  // the floating-point rounding mode each draw was asked in
  std::vector<ClearJob> clears_;
  std::vector<Prim> prims_;
  std::unique_ptr<Slot[]> slots_;
  uint32_t slotCount_ = 0, slotCapacity_ = 0;
  uint32_t round_ = 0;  // the slots' round for this frame (never 0)
  bool shareSetUps_ = true;
  std::vector<std::vector<uint32_t>> bins_;
  std::vector<uint64_t> bandPixels_;
  uint64_t shaded_ = 0;
  bool kicked_ = false;
  bool registered_ = false;
};

// Finishes the queued work of every device.
void FinishDrawing();
// True when some device has queued work that writes the surface.
bool DrawingInto(const Surface* s);
// Finishes the queued work when some of it writes the surface. Queued draws sample their
// own copy of a texture's picture, so a texture can be written without waiting.
void FinishDrawingInto(const Surface* s);
// True when any device has queued work.
bool DrawingPending();

}  // namespace zw::display
