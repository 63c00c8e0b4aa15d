/*
 * Replays a recorded stream of draws through DirectDraw and Direct3D style interfaces and hands
 * the drawn pixels back. The constructor builds the chain once, from the DirectDraw object through
 * target, Z buffer and textures to device and viewport, and sets the starting render states. Frame
 * clears the target and issues the recorded draws with the states that vary from draw to draw;
 * Picture copies the result out. Frame, Picture and ShadedPixels use the created objects without
 * checking them, so a caller must see Ok return true first.
 */
#include "tools/bench/device_player.h"

#include <cstring>

#include "platform/display/display.h"

namespace zw::bench {

using namespace display;

// Members are destroyed in reverse order of declaration: the viewport and device references go
// before the textures and surfaces, and the DirectDraw reference goes last.
struct DevicePlayer::Objects {
  Ref<DirectDraw> dd;
  Ref<Direct3D> d3d;
  Ref<Surface> target, zbuffer;
  std::vector<Ref<Surface>> texSurfaces;
  std::vector<Ref<Texture>> textures;
  Ref<Device> device;
  Ref<Viewport> viewport;
  bool ok = false;
};

// A failed creation step returns at once and leaves ok false, which is how Ok reports a half-built
// chain. The stream is kept by reference, so it must outlive the player.
DevicePlayer::DevicePlayer(const display::bench::Stream& st)
    : stream_(st), o_(std::make_unique<Objects>()) {
  // Only the address matters: it is passed as the window handle, and static storage keeps it valid
  // for the whole run.
  static int window;
  Objects& o = *o_;
  if (DirectDrawCreate(nullptr, o.dd.put()) != DD_OK) return;
  o.dd->SetCooperativeLevel(&window, DDSCL_NORMAL);
  if (o.dd->QueryDirect3D(o.d3d.put()) != DD_OK) return;
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
  d.width = uint32_t(st.width);
  d.height = uint32_t(st.height);
  d.pixelFormat.flags = DDPF_RGB;
  d.pixelFormat.bitCount = 32;
  d.pixelFormat.redMask = 0xFF0000;
  d.pixelFormat.greenMask = 0xFF00;
  d.pixelFormat.blueMask = 0xFF;
  if (o.dd->CreateSurface(d, o.target.put()) != DD_OK) return;
  SurfaceDesc z;
  z.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  z.caps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
  z.width = d.width;
  z.height = d.height;
  z.pixelFormat.flags = DDPF_ZBUFFER;
  z.pixelFormat.bitCount = 16;
  if (o.dd->CreateSurface(z, o.zbuffer.put()) != DD_OK) return;
  // Attached before CreateDevice, so the target already carries its depth surface when the device
  // is made on it.
  if (o.target->AddAttachedSurface(o.zbuffer.get()) != DD_OK) return;
  for (const display::bench::StreamTexture& t : st.textures) {
    SurfaceDesc td;
    td.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    td.caps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    td.width = uint32_t(t.width);
    td.height = uint32_t(t.height);
    td.pixelFormat.flags = DDPF_RGB | DDPF_ALPHAPIXELS;
    td.pixelFormat.bitCount = 32;
    td.pixelFormat.alphaMask = 0xFF000000;
    td.pixelFormat.redMask = 0xFF0000;
    td.pixelFormat.greenMask = 0xFF00;
    td.pixelFormat.blueMask = 0xFF;
    Ref<Surface> s;
    if (o.dd->CreateSurface(td, s.put()) != DD_OK) return;
    SurfaceDesc lk;
    if (s->Lock(nullptr, &lk, DDLOCK_WAIT) != DD_OK) return;
    // Copied row by row because the surface's pitch may be larger than width * 4 bytes, while the
    // source rows are packed.
    for (int y = 0; y < t.height; ++y)
      std::memcpy(static_cast<uint8_t*>(lk.surface) + size_t(y) * lk.pitch,
                  t.argb.data() + size_t(y) * t.width, size_t(t.width) * 4);
    s->Unlock(nullptr);
    Ref<Texture> tex;
    if (s->QueryTexture(tex.put()) != DD_OK) return;
    o.texSurfaces.push_back(std::move(s));
    o.textures.push_back(std::move(tex));
  }
  if (o.d3d->CreateDevice(DeviceType::Hal, o.target.get(), o.device.put()) != DD_OK) return;
  if (o.d3d->CreateViewport(o.viewport.put()) != DD_OK) return;
  o.device->AddViewport(o.viewport.get());
  ViewportDesc vp;
  vp.width = d.width;
  vp.height = d.height;
  o.viewport->SetViewport2(vp);
  o.device->SetCurrentViewport(o.viewport.get());
  Device& dev = *o.device.get();
  dev.SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  dev.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  dev.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  // Texel times vertex colour, for alpha as well: texel alpha 192 with vertex alpha 160 gives
  // about 192 * 160 / 255 = 120, the new pixel's weight when blending is on.
  dev.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  dev.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  dev.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  dev.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  o.ok = true;
}

DevicePlayer::~DevicePlayer() = default;

bool DevicePlayer::Ok() const { return o_->ok; }

void DevicePlayer::Frame() {
  Objects& o = *o_;
  const Rect all{0, 0, stream_.width, stream_.height};
  o.viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, stream_.clearColor, 1.0f, 0);
  Device& dev = *o.device.get();
  dev.BeginScene();
  for (const display::bench::StreamDraw& d : stream_.draws) {
    dev.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, d.blend ? 1 : 0);
    // Direct3D writes depth only while the Z stage is enabled, so a draw that writes without
    // testing enables it too and uses the compare function ALWAYS to let each pixel through.
    dev.SetRenderState(D3DRENDERSTATE_ZENABLE, d.zTest || d.zWrite ? 1 : 0);
    dev.SetRenderState(D3DRENDERSTATE_ZFUNC, d.zTest ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS);
    dev.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, d.zWrite ? 1 : 0);
    // A negative index means an untextured draw; others index the stream's textures, which the
    // constructor loaded in the same order.
    dev.SetTexture(0, d.texture >= 0 ? o.textures[size_t(d.texture)].get() : nullptr);
    dev.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, d.vertices.data(),
                             uint32_t(d.vertices.size()), d.indices.data(),
                             uint32_t(d.indices.size()), 0);
  }
  dev.EndScene();
  // The picture is complete once the target can be read.
  SurfaceDesc lk;
  if (o.target->Lock(nullptr, &lk, DDLOCK_READONLY) == DD_OK) o.target->Unlock(nullptr);
}

// If the lock fails, the result still has the full size but is all zero, alpha included.
std::vector<uint32_t> DevicePlayer::Picture() {
  std::vector<uint32_t> out(size_t(stream_.width) * stream_.height);
  SurfaceDesc lk;
  if (o_->target->Lock(nullptr, &lk, DDLOCK_READONLY) != DD_OK) return out;
  for (int y = 0; y < stream_.height; ++y) {
    // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lk.surface) +
                                                        size_t(y) * lk.pitch);
    for (int x = 0; x < stream_.width; ++x)
      out[size_t(y) * stream_.width + x] = row[x] | 0xFF000000u;
  }
  o_->target->Unlock(nullptr);
  return out;
}

uint64_t DevicePlayer::ShadedPixels() const { return o_->device->ShadedPixels(); }

}  // namespace zw::bench
