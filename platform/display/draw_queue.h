// The 3D device's work on several threads: a frame's primitives are kept with their prepared
// states, sorted into bands of rows, and the bands are drawn side by side, each band's
// primitives in the order they were submitted, each in the floating-point rounding mode of the
// thread that asked for it. A pixel belongs to one band and gets the same value as when each
// primitive is drawn at once, so the picture never depends on the thread count or on
// which thread draws which band. One thread draws the bands one after another on the caller's
// thread, so that a band's colour and depth rows stay in the core's cache, and sets up a
// triangle reaching several bands once, in the first band that draws it. While the workers draw
// one batch of work, the caller queues the next beside it; a batch for the same bands may start
// before the one before it is done, each band waiting for its own rows of the earlier batch to
// be drawn, so the caller does not wait for the workers. Everything that touches a surface
// outside the device finishes the queued work first (FinishDrawingInto, FinishDrawing); a frame
// copied out whole is copied band by band as the workers finish drawing each, while the caller
// goes on to the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/rasterizer.h"
#include "platform/display/worker_pool.h"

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

// A copy of whole rows of a target into another surface of its format (showing a frame): row y
// of the target, from column left to right, goes to row y + rowShift of the other.
struct RowCopyJob {
  const uint8_t* src = nullptr;
  int32_t srcPitch = 0;
  uint8_t* dst = nullptr;
  int32_t dstPitch = 0;
  int32_t top = 0, bottom = 0;  // source rows
  int32_t left = 0, right = 0;  // source columns
  int32_t rowShift = 0, columnShift = 0;
  uint32_t bpp = 4;
};
// The source rows [top, bottom) and columns [left, right) of a copy.
void RunRowCopy(const RowCopyJob& job, int32_t top, int32_t bottom, int32_t left, int32_t right);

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
  // Queues the copy into dest after what is queued for its source, the target of this queue's
  // work; false when nothing is queued for that surface.
  bool AddRowCopy(const Surface* source, const Surface* dest, const RowCopyJob& job);

  // Starts drawing what is queued on the worker threads and returns at once (without worker
  // threads, Finish draws it on the caller's thread). What is queued after it is kept apart and
  // drawn once the started work is done, so the caller goes on queueing meanwhile.
  void Kick();
  // The end of a scene: starts the workers when enough is queued to be worth waking them;
  // smaller scenes wait for the next one or for Finish (the picture is the same either way).
  void SceneEnded();
  // Draws everything queued, touches the surfaces drawn into, and returns the shaded pixels.
  uint64_t Finish();
  bool Empty() const { return fill_->prims.empty() && running_ == 0; }
  // True when work is queued that has not been started.
  bool Queued() const;
  // Pixels shaded by the work finished so far.
  uint64_t Shaded() const { return shaded_; }
  bool Writes(const Surface* s) const;

 private:
  enum class Kind : uint8_t { Triangle, Line, Point, Clear, Copy };
  struct Prim {
    uint32_t index;  // draw, or clear for a clear, or copy for a copy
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
  // Work for one target, drawn in one go. Its storage is kept from one use to the next.
  struct Batch {
    Surface* target = nullptr;
    Surface* zbuffer = nullptr;
    int32_t height = 0, bandRows = 16;
    std::vector<raster::Context> draws;
    std::vector<int> roundings;  // the floating-point rounding mode each draw was asked in
    std::vector<ClearJob> clears;
    std::vector<RowCopyJob> copies;
    std::vector<const Surface*> copiedInto;  // the surfaces the copies write
    std::vector<Prim> prims;
    std::vector<std::vector<uint32_t>> bins;
    std::vector<uint64_t> bandPixels;
    std::vector<uint32_t> bandOfRow;  // the band of each row, for bandRows
    int32_t tableRows = 0;            // the bandRows bandOfRow was made for
    uint64_t ticket = 0;              // the worker pool's number for it while it runs
    // Its place in the order of the batches drawn in these bands; when it follows a running
    // batch, each band waits for that batch's turn in the band first.
    uint64_t turn = 0;
    bool follows = false;
  };
  void DrawShared(raster::Context& c, const Prim& p);
  // Files a primitive of the rows [top, bottom) with its corners into the bands it reaches;
  // false when it reaches none.
  bool Add(uint32_t index, Kind kind, int32_t top, int32_t bottom, const TLVertex& a,
           const TLVertex& b, const TLVertex& d);
  // Makes room for this frame's set-up slots and frees them, before any band is drawn.
  void Ready();
  void RunBand(Batch& b, int band);
  // The band's primitives, writing only the columns [left, right) of the rows [top, bottom).
  uint64_t RunTile(const Batch& b, const std::vector<uint32_t>& bin, int32_t top, int32_t bottom,
                   int32_t left, int32_t right);
  // Waits for the oldest started batch and ends it: its pixels counted, its surfaces touched,
  // its storage emptied for the next use.
  void RetireOldest();
  void RetireAll();
  // True when batch b may start while the running batch before it still draws: the same bands
  // of the same surfaces, and every row copy of both into one place.
  bool MayFollow(const Batch& b, const Batch& before) const;
  static void Reset(Batch& b);

  static constexpr int kInFlight = WorkerPool::kInFlight;
  Batch batches_[kInFlight + 1];
  Batch* fill_ = &batches_[0];  // queued into
  Batch* run_[kInFlight] = {};  // drawn by the workers, oldest first
  int running_ = 0;
  // The turn of the last batch drawn in each band.
  std::unique_ptr<std::atomic<uint64_t>[]> bandTurn_;
  size_t bandTurns_ = 0;
  uint64_t turn_ = 0;
  std::unique_ptr<Slot[]> slots_;
  uint32_t slotCount_ = 0, slotCapacity_ = 0;
  uint32_t round_ = 0;  // the slots' round for this frame (never 0)
  bool shareSetUps_ = true;
  uint64_t shaded_ = 0;
  bool registered_ = false;
};

// Finishes the queued work of every device.
void FinishDrawing();
// True when some device has queued work that writes the surface.
bool DrawingInto(const Surface* s);
// True when every device whose queued work writes dest also has queued work that writes src (a
// copy from src queued after that work keeps every write into dest in order).
bool QueuedOnlyWith(const Surface* dest, const Surface* src);
// Finishes the queued work when some of it writes the surface. Queued draws sample their
// own copy of a texture's picture, so a texture can be written without waiting.
void FinishDrawingInto(const Surface* s);
// True when any device has queued work.
bool DrawingPending();
// Queues the copy into dest after the work queued for its source and starts drawing it, so that
// the copy is made on the workers, band by band, as the bands are drawn; the caller does not
// wait for it (reading or writing either surface does). Returns false (and does nothing) when
// no work is queued for the source.
bool CopyRowsAfterDrawing(const Surface* source, const Surface* dest, const RowCopyJob& job);

}  // namespace zw::display
