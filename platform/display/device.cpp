// Direct3D, the 3D device and its viewports and vertex buffers: states are kept as the device
// was told them, and every draw hands the resolved states to the rasteriser.
#include <algorithm>
#include <cstring>

#include "platform/display/display_internal.h"
#include "platform/display/draw_queue.h"

namespace zw::display {

// What the device remembers between calls. The setters only store into it; Draw turns the stored
// values into rasteriser states afresh for each draw. The pointer d3d is held too, by the AddRef
// in CreateDevice, and leads to the adapter through its owner.
struct Device::State {
  Direct3D* d3d = nullptr;
  Surface* target = nullptr;  // held reference
  DeviceType type = DeviceType::Hal;
  uint32_t rs[kRenderStateCount] = {};
  uint32_t ss[kTextureStages][kStageStateCount] = {};
  Texture* textures[kTextureStages] = {};  // held references
  std::vector<Viewport*> viewports;        // held references
  // Has a reference of its own beside the one in the list above, so a viewport that is both listed
  // and current is released twice when it goes.
  Viewport* current = nullptr;             // held reference
  bool inScene = false;
  // Counts drawing done directly; the queue keeps its own count and ShadedPixels adds the two.
  uint64_t pixels = 0;
  raster::Context ctx;
  DrawQueue queue;
};

namespace {

int adapterOf(DirectDraw* dd) { return dd->InternalState()->adapter; }

// Builds the description from the adapter's configuration at each call, so EnumDevices and GetCaps
// agree. A depth other than 16 or 32 adds no bit to zBufferBitDepths, just as EnumZBufferFormats
// passes over it.
DeviceDesc DescFor(int adapter) {
  const auto& a = Adapters()[adapter];
  DeviceDesc d;
  d.triangleTextureCaps = a.squareTexturesOnly ? D3DPTEXTURECAPS_SQUAREONLY : 0;
  d.textureOpCaps =
      0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | (a.modulate2x ? D3DTEXOPCAPS_MODULATE2X : 0);
  d.guardBandLeft = -16384.0f;
  d.guardBandTop = -16384.0f;
  d.guardBandRight = 16384.0f;
  d.guardBandBottom = 16384.0f;
  d.minTextureWidth = d.minTextureHeight = a.minTextureSize;
  d.maxTextureWidth = d.maxTextureHeight = a.maxTextureSize;
  for (uint32_t bits : a.zBufferDepths)
    d.zBufferBitDepths |= bits == 16 ? DDBD_16 : (bits == 32 ? DDBD_32 : 0);
  return d;
}

// Takes the first attached surface with the Z-buffer capability, or null. It is looked up at each
// clear and draw, so an attachment made in between counts from the next one.
Surface* AttachedZ(Surface* s) {
  for (Surface* a : s->InternalState()->attached) {
    if (a->InternalState()->caps & DDSCAPS_ZBUFFER) return a;
  }
  return nullptr;
}

// Only the selector is exchanged; modifier bits outside the mask stay. With Direct3D's values, the
// complemented current colour 0x11 becomes the complemented diffuse colour 0x10.
uint32_t StageArg(uint32_t arg) {
  // At the first stage the current colour is the diffuse colour.
  return (arg & D3DTA_SELECTMASK) == D3DTA_CURRENT ? (arg & ~D3DTA_SELECTMASK) | D3DTA_DIFFUSE
                                                   : arg;
}

// The attached list can hold a Z-buffer as well as the next level, so the capability decides. Null
// ends the chain.
Surface* NextMipLevel(Surface* s) {
  for (Surface* a : s->InternalState()->attached) {
    if (a->InternalState()->caps & DDSCAPS_MIPMAP) return a;
  }
  return nullptr;
}

bool IsPow2(uint32_t v) { return v && !(v & (v - 1)); }

// An empty overlap comes back with crossed edges, not as zeros: columns 0 to 100 against 200 to
// 300 give left 200 and right 100. Callers must test left >= right before using the size.
Rect Intersect(Rect a, const Rect& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  return a;
}

}  // namespace

// Converts a texture and its mip levels to ARGB and keeps the result in the top surface's state.
// Two checks avoid the work: the global change counter first, then the versions of these surfaces
// and palettes. The returned pointer refers to storage that the next rebuild overwrites in place.
const raster::TexImage* TextureImage(Surface* top) {
  Surface::State& t = *top->InternalState();
  // Asked at every draw: when nothing that the check below reads has changed since it last
  // passed, the picture is the one made then.
  if (t.texCheckedAt == SurfaceChanges()) return &t.texImage;
  // The unchanged case allocates nothing.
  constexpr size_t kMax = raster::TexImage::kMaxLevels;
  Surface* levels[kMax];
  // Two entries for each level: the surface's version, then its palette's.
  uint32_t versions[2 * kMax];
  size_t count = 0;
  const Palette* topPal = t.palette;
  // Levels beyond kMax are ignored, which also bounds the two arrays above.
  for (Surface* l = top; l && count < kMax; l = NextMipLevel(l)) {
    levels[count] = l;
    // A level that queued drawing still writes into is finished first (its version counts it).
    if (DrawingInto(l)) FinishDrawing();
    versions[2 * count] = l->InternalState()->version;
    // A level without a palette uses the top level's, so a change to that palette counts for this
    // level too.
    const Palette* p = l->InternalState()->palette ? l->InternalState()->palette : topPal;
    versions[2 * count + 1] = p ? p->Version() : 0;
    ++count;
  }
  // The sizes are compared first: a level added or removed forces a rebuild, and std::equal then
  // never reads past the stored versions.
  if (t.texVersions.size() == 2 * count &&
      std::equal(versions, versions + 2 * count, t.texVersions.begin())) {
    // Something changed elsewhere but not here. The new stamp lets the next draw leave at the
    // first check again.
    t.texCheckedAt = SurfaceChanges();
    return &t.texImage;
  }
  // Queued drawing samples the picture that is about to be replaced.
  FinishDrawing();
  // From here on the stored picture is overwritten, which is why the queue had to be finished
  // first.
  t.texVersions.assign(versions, versions + 2 * count);
  t.texStore.resize(count);
  t.texImage.count = static_cast<int>(count);
  for (size_t i = 0; i < count; ++i) {
    Surface::State& s = *levels[i]->InternalState();
    const PaletteEntry* pal =
        s.palette ? s.palette->Entries() : (topPal ? topPal->Entries() : nullptr);
    auto& store = t.texStore[i];
    store.resize(size_t(s.width) * s.height);
    const uint32_t bpp = BytesPerPixel(s.fmt);
    for (uint32_t y = 0; y < s.height; ++y) {
      // Source rows are pitch bytes apart, stored rows exactly width texels. With a width of 100
      // and a pitch of 256, row 2 is read from byte 512 and stored from texel 200.
      const uint8_t* row = s.Pixels() + size_t(y) * s.pitch;
      for (uint32_t x = 0; x < s.width; ++x)
        store[size_t(y) * s.width + x] = ReadArgb(s.fmt, row + x * bpp, pal);
    }
    raster::TexLevel& tl = t.texImage.levels[i];
    // Taken after the store has its final size, since resizing may move the texels.
    tl.texels = store.data();
    tl.width = int32_t(s.width);
    tl.height = int32_t(s.height);
    tl.pow2 = IsPow2(s.width) && IsPow2(s.height);
    // The smallest shift whose power of two reaches the width: 6 for 64, but 7 for 100. It stands
    // for the exact width only when the width is a power of two, as pow2 tells.
    tl.shift = 0;
    while ((1u << tl.shift) < s.width) ++tl.shift;
    tl.fwidth = float(s.width);
    tl.fheight = float(s.height);
  }
  t.texCheckedAt = SurfaceChanges();
  return &t.texImage;
}

// ---------------------------------------------------------------------------------------------

Direct3D::Direct3D(DirectDraw* dd) : dd_(dd) { dd_->AddRef(); }
// Gives back the reference taken by the constructor. A device holds its Direct3D in turn, so the
// DirectDraw lives at least as long as the device.
Direct3D::~Direct3D() { dd_->Release(); }

// A callback that returns false ends the listing, which still counts as success. The three types
// differ in name only; each gets the same description for both arguments.
DdResult Direct3D::EnumDevices(const DeviceCallback& fn) {
  const DeviceDesc d = DescFor(adapterOf(dd_));
  if (!fn(DeviceType::Hal, "Zinnwacht software device", "HAL", d, d)) return DD_OK;
  if (!fn(DeviceType::Rgb, "Zinnwacht RGB emulation", "RGB", d, d)) return DD_OK;
  fn(DeviceType::Ramp, "Zinnwacht ramp emulation", "Ramp", d, d);
  return DD_OK;
}

DdResult Direct3D::EnumZBufferFormats(DeviceType,
                                      const std::function<bool(const PixelFormat&)>& fn) {
  for (uint32_t bits : Adapters()[adapterOf(dd_)].zBufferDepths) {
    if (bits != 16 && bits != 32) continue;
    if (!fn(PixelFormatOf(bits == 16 ? Fmt::Z16 : Fmt::Z32))) break;
  }
  return DD_OK;
}

// Clears the output first, so that a later failure leaves null there. All checks come before the
// first allocation, so no failure path has anything to free. The new device holds references to
// this object and to the target.
DdResult Direct3D::CreateDevice(DeviceType type, Surface* target, Device** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::CreateDevice, &r)) return r;
  if (!target) return DDERR_INVALIDPARAMS;
  Surface::State& t = *target->InternalState();
  if (t.IsLost()) return DDERR_SURFACELOST;
  if (!(t.caps & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPARAMS;
  // Draw knows two target layouts: RGB565, and 32 bits for everything else. Another format let in
  // here would be drawn with the wrong pixel size.
  if (t.fmt != Fmt::RGB565 && t.fmt != Fmt::XRGB8888 && t.fmt != Fmt::ARGB8888)
    return DDERR_INVALIDPIXELFORMAT;
  auto* dev = new Device();
  dev->state_ = new Device::State();
  Device::State& s = *dev->state_;
  s.d3d = this;
  AddRef();
  s.target = target;
  target->AddRef();
  s.type = type;
  s.rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
  // Decided once, at creation. A Z-buffer attached later is not tested against until the caller
  // sets this state.
  s.rs[D3DRENDERSTATE_ZENABLE] = AttachedZ(target) ? 1 : 0;
  s.rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
  s.rs[D3DRENDERSTATE_ZWRITEENABLE] = 1;
  s.rs[D3DRENDERSTATE_LASTPIXEL] = 1;
  s.rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
  s.rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
  s.rs[D3DRENDERSTATE_TEXTUREMAPBLEND] = D3DTBLEND_MODULATEALPHA;
  s.rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
  s.rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
  s.rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
  s.rs[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFF;
  for (uint32_t i = 0; i < kTextureStages; ++i) {
    uint32_t* st = s.ss[i];
    // The first stage multiplies the texture by the current colour, which StageArg turns into the
    // diffuse colour, and takes alpha from the texture alone. The later stages start disabled.
    st[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    st[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    st[D3DTSS_ADDRESS] = st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    st[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    st[D3DTSS_MINFILTER] = D3DTFN_POINT;
    st[D3DTSS_MIPFILTER] = D3DTFP_NONE;
  }
  *out = dev;
  return DD_OK;
}

// Only pre-transformed vertices are accepted, so DrawIndexedPrimitiveVB needs no format check of
// its own. The upper limit of 65536 is the number of vertices a 16-bit index can reach, 0 to
// 65535.
DdResult Direct3D::CreateVertexBuffer(const VertexBufferDesc& desc, VertexBuffer** out, uint32_t) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::CreateVertexBuffer, &r)) return r;
  if (desc.fvf != D3DFVF_TLVERTEX) return D3DERR_INVALIDVERTEXFORMAT;
  if (desc.numVertices < 1 || desc.numVertices > 65536) return DDERR_INVALIDPARAMS;
  auto* vb = new VertexBuffer();
  vb->desc_ = desc;
  vb->vertices_ = new TLVertex[desc.numVertices];
  *out = vb;
  return DD_OK;
}

DdResult Direct3D::CreateViewport(Viewport** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::CreateViewport, &r)) return r;
  *out = new Viewport();
  return DD_OK;
}

DdResult Direct3D::CreateMaterial(Material** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  DdResult r;
  if (TakeFault(testing::Op::CreateMaterial, &r)) return r;
  *out = new Material();
  return DD_OK;
}

// ---------------------------------------------------------------------------------------------

VertexBuffer::~VertexBuffer() { delete[] vertices_; }

// Hands out the vertex storage itself, not a copy. A second Lock before Unlock fails, and the
// size, if asked for, is in bytes for the whole buffer.
DdResult VertexBuffer::Lock(uint32_t, void** data, uint32_t* size) {
  if (!data) return DDERR_INVALIDPARAMS;
  if (locked_) return DDERR_SURFACEBUSY;
  locked_ = true;
  *data = vertices_;
  if (size) *size = desc_.numVertices * uint32_t(sizeof(TLVertex));
  return DD_OK;
}

DdResult VertexBuffer::Unlock() {
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  return DD_OK;
}

DdResult VertexBuffer::GetDesc(VertexBufferDesc* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = desc_;
  return DD_OK;
}

// ---------------------------------------------------------------------------------------------

Viewport::~Viewport() = default;

// An empty area is refused and leaves the earlier one in force. Until the first success hasDesc_
// keeps Clear2 and Draw from clipping to a viewport that was never set.
DdResult Viewport::SetViewport2(const ViewportDesc& desc) {
  if (desc.width == 0 || desc.height == 0) return DDERR_INVALIDPARAMS;
  desc_ = desc;
  hasDesc_ = true;
  return DD_OK;
}

DdResult Viewport::GetViewport2(ViewportDesc* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = desc_;
  return DD_OK;
}

// Clips each rectangle to the target and the viewport and makes one ClearJob of what is left,
// queued or run at once. The checks for a lost target and a missing Z-buffer come before the first
// job, so a refused clear changes no pixels.
DdResult Viewport::Clear2(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color,
                          float z, uint32_t) {
  if (!device_) return DDERR_INVALIDOBJECT;
  // No rectangles is an error here and does not mean the whole viewport.
  if (count == 0 || rects == nullptr) return DDERR_INVALIDPARAMS;
  DdResult r;
  if (TakeFault(testing::Op::Clear, &r)) return r;
  Surface* target = device_->state_->target;
  Surface::State& t = *target->InternalState();
  if (t.IsLost()) return DDERR_SURFACELOST;
  Surface* zs = AttachedZ(target);
  if ((flags & D3DCLEAR_ZBUFFER) && !zs) return D3DERR_ZBUFFER_NOTPRESENT;
  Rect area{0, 0, int32_t(t.width), int32_t(t.height)};
  if (hasDesc_)
    area = Intersect(area, Rect{int32_t(desc_.x), int32_t(desc_.y), int32_t(desc_.x + desc_.width),
                                int32_t(desc_.y + desc_.height)});
  // The colour in the target's own layout, worked out once for all rectangles. For RGB565 it goes
  // through WriteArgb, so a clear rounds like any other write through that function; memcpy then
  // reads the two bytes without an alignment or aliasing problem.
  uint32_t raw = color;
  if (t.fmt == Fmt::RGB565) {
    uint16_t w;
    uint8_t b[4];
    WriteArgb(Fmt::RGB565, b, color);
    std::memcpy(&w, b, 2);
    raw = w;
  }
  const uint32_t zfix = raster::DepthToFixed(z);
  Device::State& ds = *device_->state_;
  const bool queued = DrawQueue::Enabled();
  // Tells the queue which surfaces the coming jobs write to, before the first of them is added.
  if (queued) ds.queue.Use(target, zs, int32_t(t.height));
  for (uint32_t i = 0; i < count; ++i) {
    // With a viewport at 100,100 of 200 x 100, a rectangle from 0,0 to 150,150 clears 100,100 to
    // 150,150. One that misses the area is skipped without an error.
    const Rect rc = Intersect(rects[i], area);
    if (rc.left >= rc.right || rc.top >= rc.bottom) continue;
    ClearJob job;
    job.rc = rc;
    job.color = (flags & D3DCLEAR_TARGET) != 0;
    job.pixels = t.Pixels();
    job.pitch = t.pitch;
    job.bpp = BytesPerPixel(t.fmt);
    job.raw = raw;
    if ((flags & D3DCLEAR_ZBUFFER) && zs) {
      Surface::State& zt = *zs->InternalState();
      // The Z-buffer may be smaller than the target, so its rectangle is clipped once more. If
      // nothing is left, depth is off for this job while the colour is still cleared.
      job.zrc = Intersect(rc, Rect{0, 0, int32_t(zt.width), int32_t(zt.height)});
      job.depth = job.zrc.left < job.zrc.right && job.zrc.top < job.zrc.bottom;
      job.zpixels = zt.Pixels();
      job.zpitch = zt.pitch;
      job.zbits = zt.fmt == Fmt::Z16 ? 16 : 32;
      job.zfix = zfix;
    }
    // Without the queue the job runs here, with no limit on its range.
    if (queued) ds.queue.AddClear(job);
    else RunClear(job, INT32_MIN, INT32_MAX);
  }
  // Marked once for the call, even when every rectangle was clipped away.
  if (flags & D3DCLEAR_TARGET) target->Touch();
  if ((flags & D3DCLEAR_ZBUFFER) && zs) zs->Touch();
  return DD_OK;
}

// ---------------------------------------------------------------------------------------------

Device::~Device() {
  State& s = *state_;
  // Queued work holds raw pointers to the target's pixels and to texture pictures, so it must end
  // before any reference is given up.
  s.queue.Finish();
  for (Texture*& t : s.textures) {
    if (t) t->Release();
  }
  for (Viewport* v : s.viewports) {
    // A viewport can outlive the device if the caller holds it. With device_ null, Clear2 then
    // returns an error where it would otherwise follow a dead pointer.
    v->device_ = nullptr;
    v->Release();
  }
  if (s.current) s.current->Release();
  s.target->Release();
  // Released after the surfaces and viewports, since it may be the last hold on the DirectDraw.
  s.d3d->Release();
  delete state_;
}

DdResult Device::GetCaps(DeviceDesc* hal, DeviceDesc* hel) {
  const DeviceDesc d = DescFor(adapterOf(state_->d3d->Owner()));
  if (hal) *hal = d;
  if (hel) *hel = d;
  return DD_OK;
}

// Scenes do not nest: a second call without EndScene fails and leaves the first scene open. Draws
// are refused outside a scene, clears are not.
DdResult Device::BeginScene() {
  DdResult r;
  if (TakeFault(testing::Op::BeginScene, &r)) return r;
  if (state_->inScene) return D3DERR_SCENE_IN_SCENE;
  if (state_->target->InternalState()->IsLost()) return DDERR_SURFACELOST;
  state_->inScene = true;
  return DD_OK;
}

DdResult Device::EndScene() {
  DdResult r;
  if (TakeFault(testing::Op::EndScene, &r)) return r;
  if (!state_->inScene) return D3DERR_SCENE_NOT_IN_SCENE;
  state_->inScene = false;
  // The scene is complete: a big one starts the workers while the caller goes on.
  state_->queue.SceneEnded();
  return DD_OK;
}

// Checks the number of the state, not the value. The change counts from the next draw; draws
// already made keep the states they were given.
DdResult Device::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= kRenderStateCount) return DDERR_INVALIDPARAMS;
  state_->rs[state] = value;
  return DD_OK;
}

DdResult Device::GetRenderState(uint32_t state, uint32_t* value) {
  if (state >= kRenderStateCount || !value) return DDERR_INVALIDPARAMS;
  *value = state_->rs[state];
  return DD_OK;
}

DdResult Device::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
  if (stage >= kTextureStages || state >= kStageStateCount) return DDERR_INVALIDPARAMS;
  uint32_t* st = state_->ss[stage];
  st[state] = value;
  // Draw reads only the U and V modes, so the combined state has to be copied into both. A later
  // call for U or V alone overrides that one direction.
  if (state == D3DTSS_ADDRESS) st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = value;
  return DD_OK;
}

DdResult Device::GetTextureStageState(uint32_t stage, uint32_t state, uint32_t* value) {
  if (stage >= kTextureStages || state >= kStageStateCount || !value) return DDERR_INVALIDPARAMS;
  *value = state_->ss[stage][state];
  return DD_OK;
}

DdResult Device::SetTexture(uint32_t stage, Texture* texture) {
  if (stage >= kTextureStages) return DDERR_INVALIDPARAMS;
  // The new reference is taken before the old one is dropped. Setting the texture that is already
  // bound would otherwise free it when the device holds its last reference. Null unbinds the
  // stage.
  if (texture) texture->AddRef();
  if (state_->textures[stage]) state_->textures[stage]->Release();
  state_->textures[stage] = texture;
  return DD_OK;
}

// An empty stage gives null with DD_OK, unlike GetCurrentViewport, which reports DDERR_NOTFOUND.
// The caller must release what it gets.
DdResult Device::GetTexture(uint32_t stage, Texture** out) {
  if (stage >= kTextureStages || !out) return DDERR_INVALIDPARAMS;
  *out = state_->textures[stage];
  if (*out) (*out)->AddRef();
  return DD_OK;
}

DdResult Device::AddViewport(Viewport* viewport) {
  if (!viewport) return DDERR_INVALIDPARAMS;
  DdResult r;
  if (TakeFault(testing::Op::AddViewport, &r)) return r;
  // A viewport belongs to one device at a time, so adding it again is refused, to this device as
  // well.
  if (viewport->device_) return DDERR_INVALIDPARAMS;
  viewport->AddRef();
  viewport->device_ = this;
  state_->viewports.push_back(viewport);
  return DD_OK;
}

DdResult Device::DeleteViewport(Viewport* viewport) {
  auto& v = state_->viewports;
  auto it = std::find(v.begin(), v.end(), viewport);
  if (it == v.end()) return DDERR_INVALIDPARAMS;
  v.erase(it);
  // The current viewport's own reference goes first; the list's reference below keeps the object
  // alive until device_ has been cleared.
  if (state_->current == viewport) {
    state_->current->Release();
    state_->current = nullptr;
  }
  viewport->device_ = nullptr;
  viewport->Release();
  return DD_OK;
}

DdResult Device::SetCurrentViewport(Viewport* viewport) {
  DdResult r;
  if (TakeFault(testing::Op::SetCurrentViewport, &r)) return r;
  // Only a viewport already added to this device can be made current, which lets DeleteViewport
  // and the destructor find it in the list.
  if (!viewport || viewport->device_ != this) return DDERR_INVALIDPARAMS;
  viewport->AddRef();
  if (state_->current) state_->current->Release();
  state_->current = viewport;
  return DD_OK;
}

DdResult Device::GetCurrentViewport(Viewport** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = state_->current;
  if (!*out) return DDERR_NOTFOUND;
  (*out)->AddRef();
  return DD_OK;
}

DdResult Device::EnumTextureFormats(const std::function<bool(const PixelFormat&)>& fn) {
  for (Fmt f : {Fmt::RGB565, Fmt::RGB555, Fmt::ARGB1555, Fmt::ARGB4444, Fmt::ARGB8888, Fmt::P8}) {
    if (!fn(PixelFormatOf(f))) break;
  }
  return DD_OK;
}

DdResult Device::GetRenderTarget(Surface** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = state_->target;
  state_->target->AddRef();
  return DD_OK;
}

// Waits for queued drawing, because the queue's count is complete only then. Calling it often
// takes away the gain of drawing in the background.
uint64_t Device::ShadedPixels() const {
  FinishDrawing();
  return state_->pixels + state_->queue.Shaded();
}

namespace {

// The common path of the three draw calls: checks the input, describes the target, resolves the
// states and splits the primitive into triangles, lines or points, for the queue or the
// rasteriser. A null idx means the vertices are taken in order.
DdResult Draw(Device::State& s, uint32_t type, const TLVertex* v, uint32_t vcount,
              const uint16_t* idx, uint32_t icount) {
  DdResult r;
  if (TakeFault(testing::Op::DrawPrimitive, &r)) return r;
  if (!s.inScene) return D3DERR_SCENE_NOT_IN_SCENE;
  if (!v) return DDERR_INVALIDPARAMS;
  const uint32_t n = idx ? icount : vcount;
  if (idx) {
    // All indices are checked before anything is drawn, so a bad one fails the whole call instead
    // of leaving half a mesh or reading past the vertices.
    for (uint32_t i = 0; i < icount; ++i) {
      if (idx[i] >= vcount) return DDERR_INVALIDPARAMS;
    }
  }
  Surface::State& t = *s.target->InternalState();
  if (t.IsLost()) return DDERR_SURFACELOST;

  raster::TargetBuffers buf;
  buf.pixels = t.Pixels();
  buf.pitch = t.pitch;
  buf.width = int32_t(t.width);
  buf.height = int32_t(t.height);
  buf.fmt = t.fmt == Fmt::RGB565 ? raster::TargetFmt::RGB565 : raster::TargetFmt::ARGB8888;
  // The clip starts as the whole target and is only ever narrowed, by the Z-buffer's size and then
  // by the viewport, so later pixel and depth access stays within both surfaces.
  buf.clip = Rect{0, 0, buf.width, buf.height};
  Surface* zs = AttachedZ(s.target);
  if (zs) {
    Surface::State& z = *zs->InternalState();
    buf.zpixels = z.Pixels();
    buf.zpitch = z.pitch;
    buf.zbits = z.fmt == Fmt::Z16 ? 16 : 32;
    buf.clip = Intersect(buf.clip, Rect{0, 0, int32_t(z.width), int32_t(z.height)});
  }
  if (s.current && s.current->HasDesc()) {
    const ViewportDesc& d = s.current->Desc();
    buf.clip = Intersect(buf.clip, Rect{int32_t(d.x), int32_t(d.y), int32_t(d.x + d.width),
                                        int32_t(d.y + d.height)});
  }

  raster::DrawStates st;
  const uint32_t* rs = s.rs;
  // Drawing uses the first stage alone, so it is this row of states and textures[0] that decide
  // the picture.
  const uint32_t* ss = s.ss[0];
  st.zEnable = rs[D3DRENDERSTATE_ZENABLE] != 0;
  st.zWrite = rs[D3DRENDERSTATE_ZWRITEENABLE] != 0;
  st.zFunc = rs[D3DRENDERSTATE_ZFUNC];
  st.alphaTest = rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0;
  st.alphaFunc = rs[D3DRENDERSTATE_ALPHAFUNC];
  // Alpha has 8 bits; a reference of 300 is taken as 255.
  st.alphaRef = std::min<uint32_t>(rs[D3DRENDERSTATE_ALPHAREF], 255);
  st.blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
  st.srcBlend = rs[D3DRENDERSTATE_SRCBLEND];
  st.dstBlend = rs[D3DRENDERSTATE_DESTBLEND];
  st.fog = rs[D3DRENDERSTATE_FOGENABLE] != 0;
  st.fogColor = rs[D3DRENDERSTATE_FOGCOLOR];
  st.cull = rs[D3DRENDERSTATE_CULLMODE];
  st.shade = rs[D3DRENDERSTATE_SHADEMODE];
  st.lastPixel = rs[D3DRENDERSTATE_LASTPIXEL] != 0;
  st.perspective = rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] != 0;
  st.textureFactor = rs[D3DRENDERSTATE_TEXTUREFACTOR];
  st.colorOp = ss[D3DTSS_COLOROP];
  st.colorArg1 = StageArg(ss[D3DTSS_COLORARG1]);
  st.colorArg2 = StageArg(ss[D3DTSS_COLORARG2]);
  st.alphaOp = ss[D3DTSS_ALPHAOP];
  st.alphaArg1 = StageArg(ss[D3DTSS_ALPHAARG1]);
  st.alphaArg2 = StageArg(ss[D3DTSS_ALPHAARG2]);
  st.addressU = ss[D3DTSS_ADDRESSU];
  st.addressV = ss[D3DTSS_ADDRESSV];
  st.magFilter = ss[D3DTSS_MAGFILTER];
  st.minFilter = ss[D3DTSS_MINFILTER];
  st.mipFilter = ss[D3DTSS_MIPFILTER];
  st.maxMipLevel = ss[D3DTSS_MAXMIPLEVEL];
  // This may finish queued drawing, so it comes before the present draw is entered in the queue.
  st.texture = s.textures[0] ? TextureImage(s.textures[0]->GetSurface()) : nullptr;

  raster::Context& c = s.ctx;
  raster::Prepare(c, buf, st);
  // Set to zero for each draw, because the direct path below adds the count to the total and also
  // uses it to tell whether anything was drawn.
  c.pixels = 0;
  auto at = [&](uint32_t i) -> const TLVertex& { return v[idx ? idx[i] : i]; };
  // The queued switch treats what is left over as points, so unknown types must be turned away
  // before it.
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return DDERR_INVALIDPARAMS;
  if (DrawQueue::Enabled()) {
    DrawQueue& q = s.queue;
    q.Use(s.target, zs, buf.height);
    // The number under which the queue files this draw's context; each primitive below names it.
    const uint32_t d = q.AddDraw(c);
    switch (type) {
      case D3DPT_TRIANGLELIST:
        // An incomplete rest is dropped: 8 vertices make triangles 0 1 2 and 3 4 5. The test adds
        // to i because n - 2 would wrap round for fewer than 2 vertices.
        for (uint32_t i = 0; i + 2 < n; i += 3) q.AddTriangle(d, at(i), at(i + 1), at(i + 2));
        break;
      case D3DPT_TRIANGLESTRIP:
        for (uint32_t i = 0; i + 2 < n; ++i) {
          // Each odd triangle of a strip has the opposite winding. Swapping its first two
          // vertices, so that i = 1 gives 2 1 3, keeps culling the same along the strip.
          if (i & 1) q.AddTriangle(d, at(i + 1), at(i), at(i + 2));
          else q.AddTriangle(d, at(i), at(i + 1), at(i + 2));
        }
        break;
      case D3DPT_TRIANGLEFAN:
        // All triangles share vertex 0: 5 vertices give 0 1 2, 0 2 3 and 0 3 4.
        for (uint32_t i = 1; i + 1 < n; ++i) q.AddTriangle(d, at(0), at(i), at(i + 1));
        break;
      case D3DPT_LINELIST:
        for (uint32_t i = 0; i + 1 < n; i += 2) q.AddLine(d, at(i), at(i + 1));
        break;
      case D3DPT_LINESTRIP:
        for (uint32_t i = 0; i + 1 < n; ++i) q.AddLine(d, at(i), at(i + 1));
        break;
      default:
        for (uint32_t i = 0; i < n; ++i) q.AddPoint(d, at(i));
        break;
    }
    return DD_OK;
  }
  // The same assembly without the queue. A change to either switch belongs in the other as well,
  // or the two ways of drawing would give different pictures.
  switch (type) {
    case D3DPT_TRIANGLELIST:
      for (uint32_t i = 0; i + 2 < n; i += 3) raster::DrawTriangle(c, at(i), at(i + 1), at(i + 2));
      break;
    case D3DPT_TRIANGLESTRIP:
      for (uint32_t i = 0; i + 2 < n; ++i) {
        if (i & 1) raster::DrawTriangle(c, at(i + 1), at(i), at(i + 2));
        else raster::DrawTriangle(c, at(i), at(i + 1), at(i + 2));
      }
      break;
    case D3DPT_TRIANGLEFAN:
      for (uint32_t i = 1; i + 1 < n; ++i) raster::DrawTriangle(c, at(0), at(i), at(i + 1));
      break;
    case D3DPT_LINELIST:
      for (uint32_t i = 0; i + 1 < n; i += 2) raster::DrawLine(c, at(i), at(i + 1));
      break;
    case D3DPT_LINESTRIP:
      for (uint32_t i = 0; i + 1 < n; ++i) raster::DrawLine(c, at(i), at(i + 1));
      break;
    case D3DPT_POINTLIST:
      for (uint32_t i = 0; i < n; ++i) raster::DrawPoint(c, at(i));
      break;
    default: return DDERR_INVALIDPARAMS;
  }
  s.pixels += c.pixels;
  if (c.pixels) {
    s.target->Touch();
    if (zs) zs->Touch();
  }
  return DD_OK;
}

}  // namespace

// The vertex count comes from the buffer's description, so the indices are checked against the
// whole buffer.
DdResult Device::DrawIndexedPrimitiveVB(uint32_t type, VertexBuffer* vb, const uint16_t* indices,
                                        uint32_t indexCount, uint32_t) {
  if (!vb || !indices) return DDERR_INVALIDPARAMS;
  return Draw(*state_, type, vb->Vertices(), vb->Count(), indices, indexCount);
}

DdResult Device::DrawIndexedPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                                      uint32_t vertexCount, const uint16_t* indices,
                                      uint32_t indexCount, uint32_t) {
  if (fvf != D3DFVF_TLVERTEX) return D3DERR_INVALIDVERTEXFORMAT;
  if (!indices) return DDERR_INVALIDPARAMS;
  return Draw(*state_, type, static_cast<const TLVertex*>(vertices), vertexCount, indices,
              indexCount);
}

// Passes no indices, so Draw counts and reads the vertices themselves; a null vertex pointer is
// refused there.
DdResult Device::DrawPrimitive(uint32_t type, uint32_t fvf, const void* vertices,
                               uint32_t vertexCount, uint32_t) {
  if (fvf != D3DFVF_TLVERTEX) return D3DERR_INVALIDVERTEXFORMAT;
  return Draw(*state_, type, static_cast<const TLVertex*>(vertices), vertexCount, nullptr, 0);
}

}  // namespace zw::display
