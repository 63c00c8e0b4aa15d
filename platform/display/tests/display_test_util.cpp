/*
 * Builds small off-screen Direct3D scenes, reads back what they drew and compares it with stored
 * PNG images. A Rig sets up the target, optional depth buffer, device and viewport; its drawing
 * methods submit vertices, and its readers lock the surfaces and widen pixels to 32-bit ARGB. That
 * same ARGB layout feeds the texture filler and the PNG encoder and decoder, so images from the
 * different stages can be compared as plain integers.
 */
#include "platform/display/tests/display_test_util.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zw::display::test {

PixelFormat RgbFormat(uint32_t bits) {
  PixelFormat pf;
  pf.flags = DDPF_RGB;
  pf.bitCount = bits;
  // Any depth other than 16 gets the 8-bits-per-channel masks, so 24 and 32 share the else branch.
  if (bits == 16) {
    pf.redMask = 0xF800;
    pf.greenMask = 0x07E0;
    pf.blueMask = 0x001F;
  } else {
    pf.redMask = 0xFF0000;
    pf.greenMask = 0xFF00;
    pf.blueMask = 0xFF;
  }
  return pf;
}

PixelFormat ArgbFormat8888() {
  PixelFormat pf = RgbFormat(32);
  pf.flags |= DDPF_ALPHAPIXELS;
  pf.alphaMask = 0xFF000000;
  return pf;
}
PixelFormat Format565() { return RgbFormat(16); }
PixelFormat Format1555() {
  PixelFormat pf;
  pf.flags = DDPF_RGB | DDPF_ALPHAPIXELS;
  pf.bitCount = 16;
  // MakeTexture tells the 16-bit layouts apart by this mask alone, so it must stay distinct from
  // the one in Format4444.
  pf.alphaMask = 0x8000;
  pf.redMask = 0x7C00;
  pf.greenMask = 0x03E0;
  pf.blueMask = 0x001F;
  return pf;
}
PixelFormat Format4444() {
  PixelFormat pf;
  pf.flags = DDPF_RGB | DDPF_ALPHAPIXELS;
  pf.bitCount = 16;
  pf.alphaMask = 0xF000;
  pf.redMask = 0x0F00;
  pf.greenMask = 0x00F0;
  pf.blueMask = 0x000F;
  return pf;
}
PixelFormat ZFormat(uint32_t bits) {
  PixelFormat pf;
  pf.flags = DDPF_ZBUFFER;
  pf.bitCount = bits;
  return pf;
}

Rig::Rig(int w, int h, uint32_t bits, uint32_t zbits) : width(w), height(h) {
  // Only the address matters: it serves as a non-null window handle, and being static it stays
  // valid and identical for every Rig.
  static int window;
  EXPECT_EQ(DirectDrawCreate(nullptr, dd.put()), DD_OK);
  dd->SetCooperativeLevel(&window, DDSCL_NORMAL);
  EXPECT_EQ(dd->QueryDirect3D(d3d.put()), DD_OK);
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
  d.width = uint32_t(w);
  d.height = uint32_t(h);
  d.pixelFormat = RgbFormat(bits);
  EXPECT_EQ(dd->CreateSurface(d, target.put()), DD_OK);
  // With zbits of 0 no depth surface is made and zbuffer stays empty, which Clear relies on and
  // which rules out calling Depth.
  if (zbits) {
    SurfaceDesc z;
    z.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    z.caps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
    z.width = uint32_t(w);
    z.height = uint32_t(h);
    z.pixelFormat = ZFormat(zbits);
    EXPECT_EQ(dd->CreateSurface(z, zbuffer.put()), DD_OK);
    // The depth buffer is attached before the device is created on the target, so the device finds
    // it already in place.
    EXPECT_EQ(target->AddAttachedSurface(zbuffer.get()), DD_OK);
  }
  EXPECT_EQ(d3d->CreateDevice(DeviceType::Hal, target.get(), device.put()), DD_OK);
  EXPECT_EQ(d3d->CreateViewport(viewport.put()), DD_OK);
  EXPECT_EQ(device->AddViewport(viewport.get()), DD_OK);
  ViewportDesc vp;
  vp.width = uint32_t(w);
  vp.height = uint32_t(h);
  viewport->SetViewport2(vp);
  device->SetCurrentViewport(viewport.get());
  // With culling off, a test may list vertices in either winding, and DrawQuad still draws when
  // its corners are passed swapped.
  State(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  Stage(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Stage(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Alpha is the product of both stage arguments, so the vertex diffuse alpha set as the second
  // one scales the first.
  Stage(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void Rig::Clear(uint32_t color, float z, uint32_t flags) {
  const Rect all{0, 0, width, height};
  // Drops the depth flag when there is no depth buffer, so callers can pass the same flags for
  // every Rig.
  if (!zbuffer) flags &= ~D3DCLEAR_ZBUFFER;
  EXPECT_EQ(viewport->Clear2(1, &all, flags, color, z, 0), DD_OK);
}

DdResult Rig::Draw(uint32_t type, const std::vector<TLVertex>& v,
                   const std::vector<uint16_t>& idx) {
  EXPECT_EQ(device->BeginScene(), DD_OK);
  // The result is returned rather than checked, so a test can also assert that a draw is rejected.
  // The scene is closed either way, which lets each call stand alone.
  const DdResult r = device->DrawIndexedPrimitive(
      type, D3DFVF_TLVERTEX, v.data(), uint32_t(v.size()), idx.data(), uint32_t(idx.size()), 0);
  EXPECT_EQ(device->EndScene(), DD_OK);
  return r;
}

DdResult Rig::DrawQuad(float x0, float y0, float x1, float y1, float z, uint32_t diffuse, float u0,
                       float v0, float u1, float v1, uint32_t specular) {
  std::vector<TLVertex> v = {Vertex(x0, y0, z, 1, diffuse, u0, v0, specular),
                             Vertex(x1, y0, z, 1, diffuse, u1, v0, specular),
                             Vertex(x1, y1, z, 1, diffuse, u1, v1, specular),
                             Vertex(x0, y1, z, 1, diffuse, u0, v1, specular)};
  // Two triangles share the diagonal from vertex 0 (x0, y0) to vertex 2 (x1, y1). All corners have
  // rhw 1, so texture coordinates are interpolated without perspective.
  return Draw(D3DPT_TRIANGLELIST, v, {0, 1, 2, 0, 2, 3});
}

uint32_t Rig::Pixel(int x, int y) {
  SurfaceDesc d;
  EXPECT_EQ(target->Lock(nullptr, &d, DDLOCK_READONLY), DD_OK);
  // Rows are pitch bytes apart, which may exceed width times pixel size. The coordinates are not
  // range-checked, so they must lie inside the target.
  const uint8_t* row = static_cast<const uint8_t*>(d.surface) + y * d.pitch;
  uint32_t c;
  if (d.pixelFormat.bitCount == 16) {
    uint16_t w;
    std::memcpy(&w, row + x * 2, 2);
    const uint32_t r = w >> 11, g = (w >> 5) & 63, b = w & 31;
    // Repeats each channel's high bits in its low ones so that full intensity maps to 255: red 31
    // gives 248 | 7 = 255, and green 32 gives 128 | 2 = 130. Alpha is set to 255 because this
    // format stores none.
    c = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
        ((b << 3) | (b >> 2));
  } else {
    std::memcpy(&c, row + x * 4, 4);
  }
  target->Unlock(nullptr);
  return c;
}

uint32_t Rig::Depth(int x, int y) {
  SurfaceDesc d;
  EXPECT_EQ(zbuffer->Lock(nullptr, &d, DDLOCK_READONLY), DD_OK);
  const uint8_t* row = static_cast<const uint8_t*>(d.surface) + y * d.pitch;
  // Zeroed first because a 16-bit buffer fills just two of the four bytes; on a little-endian
  // machine those are the low ones, so the raw depth value comes out unscaled.
  uint32_t v = 0;
  std::memcpy(&v, row + x * (d.pixelFormat.bitCount / 8), d.pixelFormat.bitCount / 8);
  zbuffer->Unlock(nullptr);
  return v;
}

std::vector<uint32_t> Rig::Pixels() {
  std::vector<uint32_t> out;
  out.reserve(size_t(width) * height);
  // Row by row from the top, the order in which EncodePng and ExpectGolden index their pixels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.push_back(Pixel(x, y));
  return out;
}

Ref<Surface> MakeTexture(DirectDraw* dd, int w, int h, const PixelFormat& pf,
                         uint32_t (*fn)(int level, int x, int y), uint32_t levels) {
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.caps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
  if (levels > 1) {
    d.caps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    d.flags |= DDSD_MIPMAPCOUNT;
    d.mipMapCount = levels;
  }
  d.width = uint32_t(w);
  d.height = uint32_t(h);
  d.pixelFormat = pf;
  Ref<Surface> top;
  EXPECT_EQ(dd->CreateSurface(d, top.put()), DD_OK);
  Surface* level = top.get();
  // The loop releases each level it visits, so the top one needs an extra reference here;
  // otherwise the first Release would use up the one that top returns to the caller.
  level->AddRef();
  for (uint32_t l = 0; level; ++l) {
    SurfaceDesc lk;
    EXPECT_EQ(level->Lock(nullptr, &lk, DDLOCK_WAIT), DD_OK);
    // The size comes from the locked level, so fn receives coordinates local to that mip level,
    // not to the top one.
    for (uint32_t y = 0; y < lk.height; ++y) {
      uint8_t* row = static_cast<uint8_t*>(lk.surface) + y * lk.pitch;
      for (uint32_t x = 0; x < lk.width; ++x) {
        const uint32_t c = fn(int(l), int(x), int(y));
        const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        if (pf.bitCount == 32) {
          std::memcpy(row + x * 4, &c, 4);
        } else {
          uint16_t v;
          // Picks the packing by alpha mask and truncates the low bits. For example 0x80FF4020
          // becomes 0x8F42 in 4444, while 0x80FF0000 becomes 0xFC00 in 1555, where alpha is a
          // single bit set from 128 upwards. Any other 16-bit format is packed as 565, dropping
          // alpha: 0xFF808080 gives 0x8410.
          if (pf.alphaMask == 0xF000)
            v = uint16_t(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
          else if (pf.alphaMask == 0x8000)
            v = uint16_t((a >= 128 ? 0x8000 : 0) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
          else v = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
          std::memcpy(row + x * 2, &v, 2);
        }
      }
    }
    level->Unlock(nullptr);
    // Starts as null so that the walk ends when the lookup yields no further level. The lookup
    // must come before Release, since it needs the current level.
    Surface* next = nullptr;
    level->GetAttachedSurface(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, &next);
    level->Release();
    level = next;
  }
  return top;
}

Ref<Texture> TextureOf(Surface* s) {
  Ref<Texture> t;
  EXPECT_EQ(s->QueryTexture(t.put()), DD_OK);
  return t;
}

TLVertex Vertex(float x, float y, float z, float rhw, uint32_t diffuse, float u, float v,
                uint32_t specular) {
  TLVertex t;
  t.x = x;
  t.y = y;
  t.z = z;
  t.rhw = rhw;
  t.diffuse = diffuse;
  t.specular = specular;
  t.u = u;
  t.v = v;
  return t;
}

// ---- a small PNG writer and reader (8-bit RGBA, no filtering), enough for our own files ----

namespace {

void Put32(std::string& s, uint32_t v) {
  // Most significant byte first, as PNG requires: 13 is written as 00 00 00 0D.
  for (int i = 3; i >= 0; --i) s.push_back(char((v >> (i * 8)) & 255));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  // The length counts the data alone, whereas the checksum below also covers the four type
  // letters.
  Put32(out, uint32_t(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

std::string EncodePng(int w, int h, const std::vector<uint32_t>& argb) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    // Each row begins with a filter byte, and 0 means unfiltered; DecodePng accepts no other
    // value.
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = argb[size_t(y) * w + x];
      // Reorders ARGB to the RGBA byte order of the file: 0x80112233 is stored as 11 22 33 80.
      raw.push_back(char((c >> 16) & 255));
      raw.push_back(char((c >> 8) & 255));
      raw.push_back(char(c & 255));
      raw.push_back(char(c >> 24));
    }
  }
  // len goes in as the worst-case capacity and comes back as the real compressed size, hence the
  // resize afterwards.
  uLongf len = compressBound(uLong(raw.size()));
  std::string z(len, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), 9);
  z.resize(len);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Put32(ihdr, uint32_t(w));
  Put32(ihdr, uint32_t(h));
  // Bit depth 8, colour type 6 (RGBA), then zeros for compression, filter and interlace. The
  // explicit length keeps those zero bytes, which would otherwise end the string.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  return out;
}

uint32_t Get32(const std::string& s, size_t at) {
  // The casts to uint8_t stop bytes of 0x80 and above from sign-extending into the higher bits.
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

bool DecodePng(const std::string& file, int* w, int* h, std::vector<uint32_t>* argb) {
  // 33 bytes is the 8-byte signature plus a complete IHDR chunk: 4 for length, 4 for type, 13 of
  // data and 4 for the checksum.
  if (file.size() < 33 || file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
    return false;
  std::string z;
  size_t at = 8;
  // A chunk takes 12 bytes besides its data. Requiring them here keeps the subtraction in the
  // length check below from wrapping around.
  while (at + 12 <= file.size()) {
    const uint32_t len = Get32(file, at);
    if (len > file.size() - at - 12) return false;
    const std::string type = file.substr(at + 4, 4);
    if (type == "IHDR") {
      *w = int(Get32(file, at + 8));
      *h = int(Get32(file, at + 12));
      if (*w <= 0 || *h <= 0 || *w > 4096 || *h > 4096) return false;
    } else if (type == "IDAT") {
      // Image data may be split over several IDAT chunks that form one zlib stream, so they are
      // joined before decompression.
      z += file.substr(at + 8, len);
    }
    at += 12 + len;
  }
  // Four bytes per pixel plus one filter byte per row, so a 2x2 image needs 18. Decompression must
  // fill exactly this size: a longer stream makes uncompress fail, and a shorter one is caught by
  // the rawLen test.
  std::string raw(size_t(*w) * *h * 4 + *h, '\0');
  uLongf rawLen = uLongf(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLen,
                 reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())) != Z_OK ||
      rawLen != raw.size())
    return false;
  argb->clear();
  for (int y = 0; y < *h; ++y) {
    // For a width of 2 the stride is 9, so row 1 has its filter byte at offset 9 and its first
    // pixel at 10.
    const size_t row = size_t(y) * (size_t(*w) * 4 + 1);
    if (raw[row] != 0) return false;
    for (int x = 0; x < *w; ++x) {
      const size_t p = row + 1 + size_t(x) * 4;
      argb->push_back((uint32_t(uint8_t(raw[p + 3])) << 24) | (uint32_t(uint8_t(raw[p])) << 16) |
                      (uint32_t(uint8_t(raw[p + 1])) << 8) | uint32_t(uint8_t(raw[p + 2])));
    }
  }
  return true;
}

}  // namespace

// Fatal assertions here return from this function only, so the calling test carries on after a
// failure.
void ExpectGolden(const std::string& name, int w, int h, const std::vector<uint32_t>& argb) {
  ASSERT_EQ(argb.size(), size_t(w) * h);
  const std::filesystem::path golden =
      std::filesystem::path(ZW_TEST_SOURCE_DIR) / "golden" / (name + ".png");
  const char* update = std::getenv("ZW_UPDATE_GOLDEN");
  // In update mode the image is written and nothing is compared, so the check passes whatever was
  // drawn. Only the exact value 1 turns this on.
  if (update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << EncodePng(w, h, argb);
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing " << golden << "; run with ZW_UPDATE_GOLDEN=1 to write it";
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int gw = 0, gh = 0;
  std::vector<uint32_t> expected;
  ASSERT_TRUE(DecodePng(file, &gw, &gh, &expected)) << "unreadable " << golden;
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < argb.size(); ++i) {
    // Counts every mismatch but records the index of the first alone, because differ is still 0
    // just once. The message below turns it into coordinates: index 13 at width 5 is (3, 2).
    if (argb[i] != expected[i] && differ++ == 0) first = i;
  }
  if (differ) {
    // Saves the actual image under the golden's name in the build tree, so the two can be viewed
    // side by side.
    const std::filesystem::path dir =
        std::filesystem::path(ZW_BINARY_DIR) / "display_golden_actual";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / (name + ".png"), std::ios::binary) << EncodePng(w, h, argb);
  }
  EXPECT_EQ(differ, 0u) << name << ": " << differ << " pixels differ, first at (" << first % w
                        << ", " << first / w << "): " << std::hex << argb[first] << " instead of "
                        << expected[first];
}

std::vector<int> ThreadCounts() {
  std::vector<int> counts = {1, 2, 3};
  // hardware_concurrency may return 0 when the count is unknown, so at least 1 is assumed. The
  // core count is added only if new: 8 cores give 1, 2, 3, 8, and 2 cores leave the list as it is.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (std::find(counts.begin(), counts.end(), cores) == counts.end()) counts.push_back(cores);
  return counts;
}

}  // namespace zw::display::test
