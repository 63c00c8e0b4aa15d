/*
 * Creates display surfaces, keeps their pixels in ordinary memory, and carries out locks, fills,
 * copies and flips on them. CreateSurface links back buffers and mip levels through their attached
 * lists, and the destructor releases what is still attached. Drawing may be queued when a call
 * arrives, so pixel access first waits for it or, for a plain copy, may be queued behind it.
 * Locked writes, fills and copies end in Touch, which raises the surface's version and a count
 * shared by all surfaces, and then in PresentSurface if the surface is visible.
 */
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "platform/display/display_internal.h"
#include "platform/display/draw_queue.h"

namespace zw::display {

namespace {

constexpr uint32_t kMaxSide = 16384;
// For large squares this cap bites before kMaxSide does: 8192 x 8192 at 4 bytes is exactly 256 MiB
// and still passes sizeOk.
constexpr uint64_t kMaxBytes = 256ull << 20;

}  // namespace

// Rounds each row up to a multiple of 8 bytes and stores the pixels in 64-bit words, all zero.
// Five pixels of 2 bytes take 10 bytes, so the pitch is (10 + 7) & ~7 = 16, and three such rows
// need 48 bytes or 6 words.
void Allocate(Surface::State& s) {
  const uint32_t bpp = BytesPerPixel(s.fmt);
  s.pitch = static_cast<int32_t>((s.width * bpp + 7u) & ~7u);
  s.store.assign((static_cast<size_t>(s.pitch) * s.height + 7) / 8, 0);
}

Surface::~Surface() {
  FinishDrawing();  // queued work may draw into or sample this surface
  // The core and the owner keep plain pointers to this surface, so both lists must drop it before
  // the state is deleted.
  Core& c = TheCore();
  c.surfaces.erase(std::remove(c.surfaces.begin(), c.surfaces.end(), this), c.surfaces.end());
  if (state_->owner) {
    DirectDraw::State& dd = *state_->owner->InternalState();
    dd.surfaces.erase(std::remove(dd.surfaces.begin(), dd.surfaces.end(), this), dd.surfaces.end());
    if (dd.primary == this) dd.primary = nullptr;
  }
  // Gives back the reference that each attached entry stands for. An attached surface may live on
  // through other references, so its parent pointer is cleared first and cannot dangle.
  for (Surface* a : state_->attached) {
    if (a->state_->parent == this) a->state_->parent = nullptr;
    a->Release();
  }
  if (state_->clipper) state_->clipper->Release();
  if (state_->palette) state_->palette->Release();
  if (state_->gamma) state_->gamma->Release();
  delete state_;
}

// Takes one of three paths: the primary with its back buffers, a depth buffer, or a colour surface
// with optional mip levels. Once out is known to be non-null it is cleared, so a refused request
// leaves a null pointer there.
DdResult DirectDraw::CreateSurface(const SurfaceDesc& desc, Surface** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(desc.flags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  DdResult r;
  if (TakeFault(testing::Op::CreateSurface, &r, desc.caps)) return r;
  const uint32_t caps = desc.caps;
  const DisplayModeDesc& mode = CurrentMode();
  const Fmt displayFmt = mode.bitCount == 16 ? Fmt::RGB565 : Fmt::XRGB8888;

  // Builds one surface and enters it in the owner's and the core's lists; linking it to a parent
  // is left to the caller. The mode generation is recorded because Restore compares it later.
  auto make = [&](Fmt fmt, uint32_t w, uint32_t h, uint32_t c, uint32_t c2) {
    auto* s = new Surface();
    s->state_ = new Surface::State();
    Surface::State& st = *s->state_;
    st.owner = this;
    st.fmt = fmt;
    st.pf = PixelFormatOf(fmt);
    st.width = w;
    st.height = h;
    st.caps = c;
    st.caps2 = c2;
    st.generation = TheCore().modeGeneration;
    Allocate(st);
    state_->surfaces.push_back(s);
    TheCore().surfaces.push_back(s);
    return s;
  };
  // The side limits are tested before the product, so the 64-bit multiplication works on sides of
  // at most 16384 and cannot overflow.
  auto sizeOk = [](uint32_t w, uint32_t h, Fmt f) {
    return w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide &&
           uint64_t(w) * h * BytesPerPixel(f) <= kMaxBytes;
  };

  // The primary takes its size and format from the display mode, so width, height and pixel format
  // in the request are not looked at. It needs a cooperative level, and one DirectDraw object can
  // have one primary at a time.
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (state_->coop == 0) return DDERR_NOCOOPERATIVELEVELSET;
    if (state_->primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const bool flip = (caps & DDSCAPS_FLIP) != 0;
    uint32_t backs = 0;
    if (flip) {
      if (!(state_->coop & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
      if (!(caps & DDSCAPS_COMPLEX) || !(desc.flags & DDSD_BACKBUFFERCOUNT))
        return DDERR_INVALIDPARAMS;
      backs = desc.backBufferCount;
      if (backs < 1 || backs > 3) return DDERR_INVALIDPARAMS;
    }
    // System memory wins when both memory flags are given. Both bits are then masked out of the
    // caps and this one put back, so the surface reports a single kind of memory.
    const uint32_t memCaps =
        (caps & DDSCAPS_SYSTEMMEMORY) ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
    // A windowed primary covers the display, and at least the window when that is larger.
    uint32_t pw = mode.width, ph = mode.height;
    int cw = 0, ch = 0;
    if (!flip && WindowClientSize(state_->window, &cw, &ch)) {
      pw = std::max(pw, static_cast<uint32_t>(cw));
      ph = std::max(ph, static_cast<uint32_t>(ch));
    }
    Surface* front = make(displayFmt, pw, ph,
                          (caps & ~(DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)) | memCaps |
                              (flip ? DDSCAPS_FRONTBUFFER : 0),
                          0);
    state_->primary = front;
    if (flip) {
      // The chain is kept on the front buffer alone, with the front as entry 0. Flip therefore
      // works on the front and answers DDERR_NOTFLIPPABLE on a back buffer, whose own chain is
      // empty.
      front->state_->chain.push_back(front);
      front->state_->chainHead = front;
      Surface* prev = front;
      for (uint32_t i = 0; i < backs; ++i) {
        Surface* b = make(displayFmt, mode.width, mode.height,
                          DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | memCaps |
                              (caps & DDSCAPS_3DDEVICE),
                          0);
        b->state_->chainHead = front;
        // Buffers form a list, front to first back to second back, each held by the one before it.
        // Releasing the last reference to the front thus passes down the list.
        b->state_->parent = prev;
        front->state_->chain.push_back(b);
        prev->state_->attached.push_back(b);
        prev = b;
      }
    }
    *out = front;
    return DD_OK;
  }

  if (!(desc.flags & DDSD_WIDTH) || !(desc.flags & DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
  const uint32_t w = desc.width, h = desc.height;

  if (caps & DDSCAPS_ZBUFFER) {
    // A depth buffer without a pixel format stays Unknown, gets 0 bits below and is refused, as is
    // a depth the adapter does not list.
    Fmt zf = Fmt::Unknown;
    if (desc.flags & DDSD_PIXELFORMAT) zf = FormatOf(desc.pixelFormat);
    const auto& depths = Adapters()[state_->adapter].zBufferDepths;
    const uint32_t bits = zf == Fmt::Z16 ? 16 : (zf == Fmt::Z32 ? 32 : 0);
    if (bits == 0 || std::find(depths.begin(), depths.end(), bits) == depths.end())
      return DDERR_INVALIDPIXELFORMAT;
    if (!sizeOk(w, h, zf)) return DDERR_INVALIDPARAMS;
    *out = make(zf, w, h, caps, desc.caps2);
    return DD_OK;
  }

  Fmt fmt = displayFmt;
  if (desc.flags & DDSD_PIXELFORMAT) {
    fmt = FormatOf(desc.pixelFormat);
    // Depth formats are refused here because they are reachable only through DDSCAPS_ZBUFFER
    // above.
    if (fmt == Fmt::Unknown || fmt == Fmt::Z16 || fmt == Fmt::Z32) return DDERR_INVALIDPIXELFORMAT;
  }
  if (!sizeOk(w, h, fmt)) return DDERR_INVALIDPARAMS;

  // All three caps are needed for a mip chain; with one missing, a single level is made.
  const bool mip = (caps & DDSCAPS_MIPMAP) && (caps & DDSCAPS_COMPLEX) && (caps & DDSCAPS_TEXTURE);
  uint32_t levels = 1;
  if (mip) {
    uint32_t full = 1;
    // Counts the halvings of the longer side down to 1. For 32 x 8 that is 32, 16, 8, 4, 2, 1, so
    // full is 6, and a requested count above it is refused.
    for (uint32_t m = std::max(w, h); m > 1; m >>= 1) ++full;
    levels = (desc.flags & DDSD_MIPMAPCOUNT) ? desc.mipMapCount : full;
    if (levels < 1 || levels > full) return DDERR_INVALIDPARAMS;
  }
  Surface* top = make(fmt, w, h, caps, desc.caps2);
  if (desc.flags & DDSD_CKSRCBLT) {
    top->state_->hasSrcKey = true;
    top->state_->srcKey = desc.srcBltKey;
  }
  Surface* prev = top;
  for (uint32_t i = 1; i < levels; ++i) {
    // The shorter side reaches 1 first and has to stay there: level 2 of an 8 x 2 texture is 2 x
    // 1, since 2 >> 2 would give 0.
    const uint32_t lw = std::max<uint32_t>(1, w >> i), lh = std::max<uint32_t>(1, h >> i);
    Surface* level = make(fmt, lw, lh, caps, desc.caps2 | DDSCAPS2_MIPMAPSUBLEVEL);
    // Each level hangs on the one above it, not on the top. GetSurfaceDesc counts levels by
    // following these links.
    level->state_->parent = prev;
    prev->state_->attached.push_back(level);
    prev = level;
  }
  *out = top;
  return DD_OK;
}

uint32_t Surface::Width() const { return state_->width; }
uint32_t Surface::Height() const { return state_->height; }
// Waits for drawing queued into this surface before reading the count.
uint32_t Surface::Version() const {
  FinishDrawingInto(this);
  return state_->version;
}
namespace {
std::atomic<uint64_t> gSurfaceChanges{1};
}  // namespace

// Relaxed order is enough for a count: no increment is lost, but reading it does not make another
// thread's pixel writes visible.
void NoteSurfaceChange() { gSurfaceChanges.fetch_add(1, std::memory_order_relaxed); }
uint64_t SurfaceChanges() { return gSurfaceChanges.load(std::memory_order_relaxed); }

void Surface::Touch() {
  ++state_->version;
  NoteSurfaceChange();
}

// Fills out with the description of the whole surface, then points it at the first pixel of the
// rectangle; width and height stay those of the surface. A second Lock before Unlock returns
// DDERR_SURFACEBUSY.
DdResult Surface::Lock(const Rect* rect, SurfaceDesc* out, uint32_t flags) {
  FinishDrawingInto(this);
  if (!out) return DDERR_INVALIDPARAMS;
  DdResult r;
  if (TakeFault(testing::Op::Lock, &r)) return r;
  State& s = *state_;
  if (s.IsLost()) return DDERR_SURFACELOST;
  if (s.locked) return DDERR_SURFACEBUSY;
  Rect full{0, 0, int32_t(s.width), int32_t(s.height)};
  const Rect rc = rect ? *rect : full;
  if (rc.left < 0 || rc.top < 0 || rc.right > full.right || rc.bottom > full.bottom ||
      rc.left >= rc.right || rc.top >= rc.bottom)
    return DDERR_INVALIDRECT;
  GetSurfaceDesc(out);
  out->flags |= DDSD_LPSURFACE | DDSD_PITCH;
  out->pitch = s.pitch;
  // With a pitch of 16 and 2 bytes per pixel, left 2 and top 3 give the offset 3 * 16 + 2 * 2 =
  // 52.
  out->surface =
      s.Pixels() + static_cast<std::ptrdiff_t>(rc.top) * s.pitch + rc.left * BytesPerPixel(s.fmt);
  s.locked = true;
  // Kept until Unlock, which neither raises the version nor presents after a read-only lock.
  s.lockedReadOnly = (flags & DDLOCK_READONLY) != 0;
  return DD_OK;
}

DdResult Surface::Unlock(const Rect*) {
  FinishDrawingInto(this);
  State& s = *state_;
  if (!s.locked) return DDERR_NOTLOCKED;
  s.locked = false;
  if (!s.lockedReadOnly) {
    Touch();
    if (s.IsVisible()) PresentSurface(*this);
  }
  return DD_OK;
}

namespace {

// Right and bottom are exclusive, so a rectangle may end at the width or height itself. Empty and
// reversed rectangles fail.
bool InsideRect(const Rect& r, uint32_t w, uint32_t h) {
  return r.left >= 0 && r.top >= 0 && r.right <= int32_t(w) && r.bottom <= int32_t(h) &&
         r.left < r.right && r.top < r.bottom;
}

// Expects a rectangle that InsideRect has accepted. The value is already in the surface's own
// format; its first bpp bytes in memory are copied to each pixel without conversion.
void FillRect(Surface::State& s, const Rect& r, uint32_t raw) {
  const uint32_t bpp = BytesPerPixel(s.fmt);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* p = s.Pixels() + static_cast<std::ptrdiff_t>(y) * s.pitch + r.left * bpp;
    for (int32_t x = r.left; x < r.right; ++x, p += bpp) std::memcpy(p, &raw, bpp);
  }
}

}  // namespace

DdResult Surface::Blt(const Rect* dstRect, Surface* src, const Rect* srcRect, uint32_t flags,
                      const BltFx* fx) {
  // A copy from a surface whose queued work is the only work writing this one can be queued
  // after it (showing frame after frame); every other write waits for work queued on this one.
  const bool fill = (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) != 0;
  if (fill || !src || src == this || !QueuedOnlyWith(this, src)) FinishDrawingInto(this);
  DdResult r;
  if (TakeFault(testing::Op::Blt, &r)) return r;
  State& d = *state_;
  if (d.IsLost()) return DDERR_SURFACELOST;
  Rect dr = dstRect ? *dstRect : Rect{0, 0, int32_t(d.width), int32_t(d.height)};

  if (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) {
    if (!fx) return DDERR_INVALIDPARAMS;
    const bool depth = (flags & DDBLT_DEPTHFILL) != 0;
    // A depth fill needs a depth surface and a colour fill needs any other; a mismatch is refused.
    if (depth != (d.fmt == Fmt::Z16 || d.fmt == Fmt::Z32)) return DDERR_INVALIDPARAMS;
    // Fills are not cut by the clipper, so the rectangle must lie inside the surface.
    if (!InsideRect(dr, d.width, d.height)) return DDERR_INVALIDRECT;
    FillRect(d, dr, depth ? fx->fillDepth : fx->fillColor);
    Touch();
    if (d.IsVisible()) PresentSurface(*this);
    return DD_OK;
  }
  if (!src) return DDERR_INVALIDPARAMS;
  State& s = *src->state_;
  if (s.IsLost()) return DDERR_SURFACELOST;
  Rect sr = srcRect ? *srcRect : Rect{0, 0, int32_t(s.width), int32_t(s.height)};
  if (!InsideRect(sr, s.width, s.height)) return DDERR_INVALIDRECT;
  // The target is checked only for being non-empty here, because with a clipper it may reach
  // outside the surface and is cut below.
  if (dr.left >= dr.right || dr.top >= dr.bottom) return DDERR_INVALIDRECT;

  // With a clipper the target is cut to the window's client area, the source in proportion.
  Rect clip{0, 0, int32_t(d.width), int32_t(d.height)};
  if (d.clipper) {
    void* window = nullptr;
    d.clipper->GetHWnd(&window);
    int cw, ch;
    // Without a window, or when its size cannot be had, the clip stays the whole surface.
    if (window && WindowClientSize(window, &cw, &ch)) {
      clip.right = std::min(clip.right, cw);
      clip.bottom = std::min(clip.bottom, ch);
    }
  } else if (!InsideRect(dr, d.width, d.height)) {
    return DDERR_INVALIDRECT;
  }
  const int64_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  const int64_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  // The uncut target is kept so that clipping hides part of the picture instead of squeezing it.
  // If 50 source columns fill 200 and the clip ends at 100, pixel 99 still reads column 199 * 50 /
  // 400 = 24.
  const Rect full = dr;
  dr.left = std::max(dr.left, clip.left);
  dr.top = std::max(dr.top, clip.top);
  dr.right = std::min(dr.right, clip.right);
  dr.bottom = std::min(dr.bottom, clip.bottom);
  // A target cut away entirely counts as success, with nothing written and no version change.
  if (dr.left >= dr.right || dr.top >= dr.bottom) return DD_OK;

  const bool keyed = (flags & (DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE)) != 0;
  ColorKey key = s.srcKey;
  // An override key from fx wins over the surface's own key, which must have been set if it is to
  // be used.
  if (flags & DDBLT_KEYSRCOVERRIDE) {
    if (!fx) return DDERR_INVALIDPARAMS;
    key = fx->srcKey;
  } else if ((flags & DDBLT_KEYSRC) && !s.hasSrcKey) {
    return DDERR_INVALIDPARAMS;
  }

  const uint32_t sb = BytesPerPixel(s.fmt), db = BytesPerPixel(d.fmt);
  const bool same = s.fmt == d.fmt;
  if (same && !keyed && sw == dw && sh == dh && src != this) {
    // Whole rows, such as a frame being shown: copied on the device's workers right after
    // each band of the source is drawn, when drawing into it is still queued.
    RowCopyJob job;
    // The job's rows and columns are source coordinates, and the shifts lead from them to the
    // target. Source row 10 shown at target row 4 gives a rowShift of -6.
    job.src = s.Pixels();
    job.srcPitch = s.pitch;
    job.dst = d.Pixels();
    job.dstPitch = d.pitch;
    job.top = sr.top + (dr.top - full.top);
    job.bottom = job.top + (dr.bottom - dr.top);
    job.left = sr.left + (dr.left - full.left);
    job.right = job.left + (dr.right - dr.left);
    job.rowShift = dr.top - job.top;
    job.columnShift = dr.left - job.left;
    job.bpp = db;
    if (!CopyRowsAfterDrawing(src, this, job)) {
      // Work already started may still draw the source or this surface.
      FinishDrawingInto(this);
      FinishDrawingInto(src);
      RunRowCopy(job, job.top, job.bottom, job.left, job.right);
    }
    // The write is counted at once, even if the rows are copied later by the workers. Lock and
    // Version wait for queued drawing before they go on.
    Touch();
    if (d.IsVisible()) PresentSurface(*this);
    return DD_OK;
  }
  // The pixels below are read and written on this thread, so both surfaces must be finished first.
  FinishDrawingInto(this);
  FinishDrawingInto(src);
  // A copy of the source when it overlaps the target.
  std::vector<uint64_t> copy;
  const uint8_t* sp = s.Pixels();
  if (src == this) {
    copy = s.store;
    sp = reinterpret_cast<const uint8_t*>(copy.data());
  }
  const PaletteEntry* pal = s.palette ? s.palette->Entries() : nullptr;
  for (int32_t y = dr.top; y < dr.bottom; ++y) {
    // Samples at the centre of each target row, in whole numbers. Two source rows stretched over
    // four give 2/8, 6/8, 10/8 and 14/8, that is rows 0, 0, 1, 1.
    const int64_t sy = sr.top + ((2 * (y - full.top) + 1) * sh) / (2 * dh);
    const uint8_t* srow = sp + sy * s.pitch;
    uint8_t* drow = d.Pixels() + static_cast<std::ptrdiff_t>(y) * d.pitch;
    if (same && !keyed && sw == dw) {
      const int64_t sx = sr.left + (dr.left - full.left);
      std::memcpy(drow + dr.left * db, srow + sx * sb, size_t(dr.right - dr.left) * db);
      continue;
    }
    for (int32_t x = dr.left; x < dr.right; ++x) {
      const int64_t sx = sr.left + ((2 * (x - full.left) + 1) * sw) / (2 * dw);
      const uint8_t* spx = srow + sx * sb;
      if (keyed) {
        uint32_t raw = 0;
        std::memcpy(&raw, spx, sb);
        // The key is compared with the raw source pixel as one number, before any conversion, and
        // both ends of the range count as transparent.
        if (raw >= key.low && raw <= key.high) continue;
      }
      if (same) std::memcpy(drow + x * db, spx, db);
      else WriteArgb(d.fmt, drow + x * db, ReadArgb(s.fmt, spx, pal));
    }
  }
  Touch();
  if (d.IsVisible()) PresentSurface(*this);
  return DD_OK;
}

// Both arguments are ignored. Swapping storage moves pixels between surfaces without copying, so
// all queued drawing has to end first. Contents 1, 2, 3 become 2, 1, 3 and then 2, 3, 1: the old
// front ends up last.
DdResult Surface::Flip(Surface*, uint32_t) {
  FinishDrawing();
  DdResult r;
  if (TakeFault(testing::Op::Flip, &r)) return r;
  State& f = *state_;
  if (f.chain.size() < 2) return DDERR_NOTFLIPPABLE;
  // The whole chain is checked before the first swap, so a lost or locked buffer cannot leave it
  // half rotated.
  for (Surface* s : f.chain) {
    if (s->state_->IsLost()) return DDERR_SURFACELOST;
    if (s->state_->locked) return DDERR_SURFACEBUSY;
  }
  // Each buffer takes the pixels of the next one; the front shows what was the back buffer.
  for (size_t i = 0; i + 1 < f.chain.size(); ++i)
    f.chain[i]->state_->store.swap(f.chain[i + 1]->state_->store);
  for (Surface* s : f.chain) s->Touch();
  PresentSurface(*this);
  return DD_OK;
}

// Looks at direct attachments only and returns the first one having all the requested caps, with a
// reference for the caller. Deeper mip levels are reached by asking each level in turn.
DdResult Surface::GetAttachedSurface(uint32_t caps, Surface** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  for (Surface* a : state_->attached) {
    if ((a->state_->caps & caps) == caps) {
      a->AddRef();
      *out = a;
      return DD_OK;
    }
  }
  return DDERR_NOTFOUND;
}

// Accepts a depth buffer at least as large as this surface, not attached elsewhere, and only if
// none is attached here yet. The list takes its own reference.
DdResult Surface::AddAttachedSurface(Surface* z) {
  if (!z || z == this) return DDERR_INVALIDPARAMS;
  DdResult r;
  if (TakeFault(testing::Op::AddAttachedSurface, &r)) return r;
  if (!(z->state_->caps & DDSCAPS_ZBUFFER)) return DDERR_INVALIDPARAMS;
  if (z->state_->parent) return DDERR_SURFACEALREADYATTACHED;
  for (Surface* a : state_->attached) {
    if (a->state_->caps & DDSCAPS_ZBUFFER) return DDERR_SURFACEALREADYATTACHED;
  }
  if (z->state_->width < state_->width || z->state_->height < state_->height)
    return DDERR_INVALIDPARAMS;
  z->AddRef();
  z->state_->parent = this;
  state_->attached.push_back(z);
  NoteSurfaceChange();
  return DD_OK;
}

// A null argument detaches the first depth buffer. Back buffers and mip levels cannot be detached.
DdResult Surface::DeleteAttachedSurface(uint32_t, Surface* attached) {
  auto& v = state_->attached;
  for (auto it = v.begin(); it != v.end(); ++it) {
    Surface* a = *it;
    if ((attached == nullptr && (a->state_->caps & DDSCAPS_ZBUFFER)) || a == attached) {
      if (!(a->state_->caps & DDSCAPS_ZBUFFER))
        return DDERR_INVALIDPARAMS;  // part of a complex surface
      // The entry and the parent link go before Release, which may destroy the surface if this was
      // its last reference.
      v.erase(it);
      NoteSurfaceChange();
      a->state_->parent = nullptr;
      a->Release();
      return DD_OK;
    }
  }
  return DDERR_SURFACENOTATTACHED;
}

DdResult Surface::GetSurfaceDesc(SurfaceDesc* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  const State& s = *state_;
  *out = SurfaceDesc();
  out->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  out->width = s.width;
  out->height = s.height;
  out->pitch = s.pitch;
  out->pixelFormat = s.pf;
  out->caps = s.caps;
  out->caps2 = s.caps2;
  if (s.chain.size() > 1) {
    out->flags |= DDSD_BACKBUFFERCOUNT;
    out->backBufferCount = uint32_t(s.chain.size() - 1);
  }
  if (s.hasSrcKey) {
    out->flags |= DDSD_CKSRCBLT;
    out->srcBltKey = s.srcKey;
  }
  // Counts from this level downwards, so level 2 of a six-level texture reports 4. Attachments
  // without the mipmap cap, such as a depth buffer, are passed over.
  if (s.caps & DDSCAPS_MIPMAP) {
    uint32_t count = 1;
    for (const Surface* l = this; !l->state_->attached.empty();) {
      const Surface* next = nullptr;
      for (Surface* a : l->state_->attached) {
        if (a->state_->caps & DDSCAPS_MIPMAP) next = a;
      }
      if (!next) break;
      ++count;
      l = next;
    }
    out->flags |= DDSD_MIPMAPCOUNT;
    out->mipMapCount = count;
  }
  return DD_OK;
}

DdResult Surface::GetPixelFormat(PixelFormat* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = state_->pf;
  return DD_OK;
}

DdResult Surface::IsLost() { return state_->IsLost() ? DDERR_SURFACELOST : DD_OK; }

// A surface that is not lost keeps its pixels; a lost one comes back filled with zeros.
DdResult Surface::Restore() {
  FinishDrawingInto(this);
  DdResult r;
  if (TakeFault(testing::Op::Restore, &r)) return r;
  State& s = *state_;
  if (!s.owner) return DDERR_INVALIDOBJECT;
  if (!s.lost) return DD_OK;
  // The primary and the buffers of a flip chain belong to the mode they were made in, so they are
  // refused after a mode change. Other surfaces can be restored.
  const bool modeBound = (s.caps & DDSCAPS_PRIMARYSURFACE) || s.chainHead != nullptr;
  if (modeBound && s.generation != TheCore().modeGeneration) return DDERR_WRONGMODE;
  std::fill(s.store.begin(), s.store.end(), 0);
  s.lost = false;
  Touch();
  return DD_OK;
}

DdResult Surface::SetClipper(Clipper* clipper) {
  // The new reference is taken before the old one is dropped, so setting the same clipper again
  // cannot destroy it.
  if (clipper) clipper->AddRef();
  if (state_->clipper) state_->clipper->Release();
  state_->clipper = clipper;
  return DD_OK;
}

DdResult Surface::GetClipper(Clipper** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = state_->clipper;
  if (!*out) return DDERR_NOCLIPPERATTACHED;
  (*out)->AddRef();
  return DD_OK;
}

DdResult Surface::SetPalette(Palette* palette) {
  if (palette) palette->AddRef();
  if (state_->palette) state_->palette->Release();
  state_->palette = palette;
  // The indices stay the same but the colours they stand for change, so this counts as a change of
  // the surface.
  Touch();
  return DD_OK;
}

DdResult Surface::GetPalette(Palette** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = state_->palette;
  if (!*out) return DDERR_NOTFOUND;
  (*out)->AddRef();
  return DD_OK;
}

// A null key switches source keying off. The first argument is ignored.
DdResult Surface::SetColorKey(uint32_t, const ColorKey* key) {
  state_->hasSrcKey = key != nullptr;
  if (key) state_->srcKey = *key;
  return DD_OK;
}

DdResult Surface::GetGammaControl(GammaControl** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(state_->caps & DDSCAPS_PRIMARYSURFACE)) return DDERR_UNSUPPORTED;
  // Made on first request with a ramp that changes nothing: i * 257 spreads 0 to 255 over 0 to
  // 65535, so 128 becomes 32896. The surface keeps one reference until its destructor, and each
  // caller gets another.
  if (!state_->gamma) {
    state_->gamma = new GammaControl();
    for (int i = 0; i < 256; ++i) {
      const uint16_t v = static_cast<uint16_t>(i * 257);
      state_->gamma->ramp_.red[i] = state_->gamma->ramp_.green[i] = state_->gamma->ramp_.blue[i] =
          v;
    }
  }
  state_->gamma->AddRef();
  *out = state_->gamma;
  return DD_OK;
}

// Makes a new Texture at each call, so two queries on one surface return different objects.
DdResult Surface::QueryTexture(Texture** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(state_->caps & DDSCAPS_TEXTURE)) return DDERR_INVALIDOBJECT;
  *out = new Texture(this);
  return DD_OK;
}

}  // namespace zw::display
