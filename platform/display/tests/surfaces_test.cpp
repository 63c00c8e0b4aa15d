// Adapters, display modes, cooperative levels, surfaces, blits, flips and lost surfaces.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>

#include "platform/display/display_testing.h"
#include "platform/display/tests/display_test_util.h"

namespace zw::display {
namespace {

using test::RgbFormat;

// Shared fixture. The tests change desktop modes, adapters, refused modes and injected failures
// through free functions rather than through an object they own, so Reset runs on both sides of
// each test to keep those settings from reaching the next one.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::Reset(); }
  void TearDown() override { testing::Reset(); }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void. The default level is
  // DDSCL_NORMAL, so a test that wants a flip chain must ask for exclusive fullscreen itself.
  Ref<DirectDraw> Open(void* window = &window_, uint32_t coop = DDSCL_NORMAL) {
    Ref<DirectDraw> dd;
    EXPECT_EQ(DirectDrawCreate(nullptr, dd.put()), DD_OK);
    EXPECT_EQ(dd->SetCooperativeLevel(window, coop), DD_OK);
    return dd;
  }
  // The default caps ask for system memory, and such a surface survives a mode change. Tests about
  // losing surfaces pass DDSCAPS_VIDEOMEMORY instead.
  Ref<Surface> Plain(DirectDraw* dd, uint32_t w, uint32_t h, uint32_t bits = 32,
                     uint32_t caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) {
    SurfaceDesc d;
    d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.caps = caps;
    d.width = w;
    d.height = h;
    d.pixelFormat = RgbFormat(bits);
    Ref<Surface> s;
    EXPECT_EQ(dd->CreateSurface(d, s.put()), DD_OK);
    return s;
  }
  // Works on 32-bit surfaces only, since it steps four bytes per pixel. Rows are found through the
  // pitch, which counts bytes. A failed ASSERT leaves Fill but not the test that called it.
  static void Fill(Surface* s, uint32_t (*fn)(int x, int y)) {
    SurfaceDesc d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT), DD_OK);
    for (uint32_t y = 0; y < d.height; ++y)
      for (uint32_t x = 0; x < d.width; ++x) {
        const uint32_t c = fn(int(x), int(y));
        std::memcpy(static_cast<uint8_t*>(d.surface) + y * d.pitch + x * 4, &c, 4);
      }
    s->Unlock(nullptr);
  }
  // Reads one pixel of a 32-bit surface under its own lock, so the surface must not be locked by
  // the caller: a second Lock gives DDERR_SURFACEBUSY. A 16-bit surface has to be read by hand, as
  // the format conversion check does.
  static uint32_t At(Surface* s, int x, int y) {
    SurfaceDesc d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_READONLY), DD_OK);
    uint32_t c;
    std::memcpy(&c, static_cast<uint8_t*>(d.surface) + y * d.pitch + x * 4, 4);
    s->Unlock(nullptr);
    return c;
  }
  // Only the address is used, as a window handle distinct from other windows; the value is never
  // read.
  static int window_;
};
int DisplayTest::window_;

// Enumerates twice, with and without refresh rates, and checks the two listings against each
// other. 1366 x 768 is chosen because it is not among the sizes in kGameSizes, so it tests that
// the desktop mode is added.
TEST_F(DisplayTest, DefaultModesAreTheUsualSizesAtBothDepthsAndTheDesktop) {
  testing::SetDesktopMode(1366, 768, 32);
  auto dd = Open();
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> sizes;
  int with75 = 0;
  // With true, a mode is reported once for each refresh rate. The set folds these repeats into one
  // entry per size and depth, while with75 counts the 75 Hz reports.
  dd->EnumDisplayModes(true, [&](const DisplayModeDesc& m) {
    sizes.insert({m.width, m.height, m.bitCount});
    with75 += m.refreshRate == 75;
    EXPECT_TRUE(m.bitCount == 16 || m.bitCount == 32);
    return true;
  });
  const std::pair<uint32_t, uint32_t> kGameSizes[] = {{640, 480},   {800, 600},   {1024, 768},
                                                      {1280, 1024}, {1600, 1200}, {2048, 1536}};
  for (auto wh : kGameSizes) {
    EXPECT_TRUE(sizes.count({wh.first, wh.second, 16})) << wh.first;
    EXPECT_TRUE(sizes.count({wh.first, wh.second, 32})) << wh.first;
  }
  EXPECT_TRUE(sizes.count({1366, 768, 32}));
  // This total depends on the whole default mode table, so adding or removing a default mode that
  // offers 75 Hz changes it.
  EXPECT_EQ(with75, 16);
  int without = 0;
  // With false, the rate is reported as 0 and each size and depth comes once. A mode reported
  // twice would push the count above the size of the set.
  dd->EnumDisplayModes(false, [&](const DisplayModeDesc& m) {
    EXPECT_EQ(m.refreshRate, 0u);
    ++without;
    return true;
  });
  EXPECT_EQ(size_t(without), sizes.size());
  DisplayModeDesc cur;
  dd->GetDisplayMode(&cur);
  EXPECT_EQ(cur.width, 1366u);
}

// Sets up two adapters and follows the second one from enumeration through creation to its own
// identifier, caps and modes.
TEST_F(DisplayTest, AdaptersEnumerateWithIdentifiersAndCreate) {
  testing::AdapterConfig primary, second;
  second.description = "Second card";
  second.driverName = "card2";
  second.hasIdentifier = true;
  // Differs from the description above on purpose: enumeration reports "Second card", while
  // GetDeviceIdentifier must report this string.
  second.identifierDescription = "Rage Fury MAXX";
  second.canRenderWindowed = false;
  second.modes = {{800, 600, 16, {60, 75}}};
  primary.modes = {{640, 480, 16, {60}}};
  testing::SetAdapters({primary, second});
  std::vector<std::string> names;
  AdapterId secondId;
  DirectDrawEnumerate([&](const AdapterId* id, const char* desc, const char* driver) {
    names.push_back(std::string(desc) + " - " + driver);
    // The id pointer may be null, so it is checked before the copy. The last id that is not null
    // wins, which is the second adapter's because adapters come in the order they were configured.
    if (id) secondId = *id;
    return true;
  });
  // Must stop the test on failure, because names[1] is read next.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "Second card - card2");
  Ref<DirectDraw> dd;
  ASSERT_EQ(DirectDrawCreate(&secondId, dd.put()), DD_OK);
  DeviceIdentifier ident;
  dd->GetDeviceIdentifier(&ident, 0);
  EXPECT_EQ(ident.description, "Rage Fury MAXX");
  DdCaps caps;
  dd->GetCaps(&caps, nullptr);
  EXPECT_EQ(caps.caps2 & DDCAPS2_CANRENDERWINDOWED, 0u);
  std::vector<uint32_t> rates;
  dd->EnumDisplayModes(true, [&](const DisplayModeDesc& m) {
    rates.push_back(m.refreshRate);
    return true;
  });
  // One mode with two rates gives two callbacks, in the order in which the rates were configured.
  EXPECT_EQ(rates, (std::vector<uint32_t>{60, 75}));
  AdapterId bogus{99};
  Ref<DirectDraw> none;
  EXPECT_NE(DirectDrawCreate(&bogus, none.put()), DD_OK);
}

// The order of calls is the test: each result depends on which object holds exclusive mode at that
// point, and with which window.
TEST_F(DisplayTest, CooperativeLevelResults) {
  Ref<DirectDraw> a, b;
  ASSERT_EQ(DirectDrawCreate(nullptr, a.put()), DD_OK);
  ASSERT_EQ(DirectDrawCreate(nullptr, b.put()), DD_OK);
  // Only the addresses serve, as two different window handles.
  int w1, w2;
  // Exclusive mode is accepted only together with DDSCL_FULLSCREEN.
  EXPECT_EQ(a->SetCooperativeLevel(&w1, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
  EXPECT_EQ(a->SetCooperativeLevel(&w1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  EXPECT_EQ(b->SetCooperativeLevel(&w2, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
            DDERR_EXCLUSIVEMODEALREADYSET);
  // The holder of exclusive mode cannot move to another window while it holds it.
  EXPECT_EQ(a->SetCooperativeLevel(&w2, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_HWNDALREADYSET);
  // Going back to normal gives up exclusive mode, which is what lets b take it on the next line.
  EXPECT_EQ(a->SetCooperativeLevel(&w1, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(b->SetCooperativeLevel(&w2, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
}

TEST_F(DisplayTest, ModeChangesRefusalsAndWrongModeRestore) {
  auto dd = Open(&window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
  // No mode is 801 wide, and the next call names a listed size at a rate it does not have. Both
  // are refused in the same way.
  EXPECT_EQ(dd->SetDisplayMode(801, 600, 16, 0, 0), DDERR_INVALIDMODE);
  EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 85, 0), DDERR_INVALIDMODE);
  testing::RefuseDisplayMode(1024, 768, 32);
  EXPECT_EQ(dd->SetDisplayMode(1024, 768, 32), DDERR_INVALIDMODE);
  DisplayModeDesc m;
  // Three refused changes have passed since 800 x 600 x 16 was set, and none of them may have
  // altered the current mode.
  dd->GetDisplayMode(&m);
  EXPECT_EQ(std::tie(m.width, m.height, m.bitCount), std::make_tuple(800u, 600u, 16u));

  SurfaceDesc d;
  // No width or height is given: the primary takes its size from the current display mode, hence
  // 800 below.
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE |
           DDSCAPS_VIDEOMEMORY;
  d.backBufferCount = 1;
  Ref<Surface> primary;
  ASSERT_EQ(dd->CreateSurface(d, primary.put()), DD_OK);
  EXPECT_EQ(primary->Width(), 800u);
  // The control case: it lives in system memory, so the mode change below must leave it intact.
  Ref<Surface> sysmem = Plain(dd.get(), 8, 8);
  // Another mode loses the video surfaces; the primary then belongs to the old mode.
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 16), DD_OK);
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(sysmem->IsLost(), DD_OK);
  // The primary was made at 800 x 600 and the mode is now 640 x 480, so it cannot be restored.
  // RestoreAllSurfaces passes on the same error.
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(dd->RestoreAllSurfaces(), DDERR_WRONGMODE);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
}

TEST_F(DisplayTest, PrimaryAndFlipChain) {
  testing::SetDesktopMode(1024, 768, 32);
  auto dd = Open();
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.backBufferCount = 1;
  Ref<Surface> s;
  // Open left the object at DDSCL_NORMAL, and a primary with back buffers needs exclusive mode.
  EXPECT_EQ(dd->CreateSurface(d, s.put()), DDERR_NOEXCLUSIVEMODE);
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
  ASSERT_EQ(dd->CreateSurface(d, s.put()), DD_OK);
  EXPECT_EQ(s->Width(), 1024u);  // the windowed primary covers the display
  EXPECT_EQ(s->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
  Ref<Surface> again;
  EXPECT_EQ(dd->CreateSurface(d, again.put()), DDERR_PRIMARYSURFACEALREADYEXISTS);
  // Releases the windowed primary first, since only one primary may exist and the flip chain below
  // creates another.
  s.reset();

  ASSERT_EQ(dd->SetCooperativeLevel(&window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd->SetDisplayMode(640, 480, 32), DD_OK);
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  d.backBufferCount = 1;
  Ref<Surface> front;
  ASSERT_EQ(dd->CreateSurface(d, front.put()), DD_OK);
  Ref<Surface> back;
  ASSERT_EQ(front->GetAttachedSurface(DDSCAPS_BACKBUFFER, back.put()), DD_OK);
  // Encodes the position in the value, so pixel (3, 2) holds 3 + 2 * 1000 = 2003.
  Fill(back.get(), [](int x, int y) { return uint32_t(x + y * 1000); });
  // The counter is compared with its earlier value, so the check does not depend on presents made
  // before this point.
  const uint64_t shown = testing::PresentCount();
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(testing::PresentCount(), shown + 1);
  // Flip exchanges the pixels, not the references: front now shows what was filled into back, and
  // back holds the zeros that front had.
  EXPECT_EQ(At(front.get(), 3, 2), 2003u);
  EXPECT_EQ(At(back.get(), 3, 2), 0u);
  SurfaceDesc desc;
  front->GetSurfaceDesc(&desc);
  EXPECT_EQ(desc.backBufferCount, 1u);
}

TEST_F(DisplayTest, BltCopiesStretchesAndRefusesBadRectangles) {
  auto dd = Open();
  auto src = Plain(dd.get(), 16, 16);
  auto dst = Plain(dd.get(), 32, 32);
  // Stores x in the second byte and y in the lowest, so a copied pixel tells which source pixel it
  // came from.
  Fill(src.get(), [](int x, int y) { return uint32_t(0xFF000000u | (x << 8) | y); });
  // Right and bottom are exclusive, so both rectangles are 4 x 4. Target (10, 10) takes source (2,
  // 3), (13, 13) takes (5, 6), and (14, 14) is just outside and stays 0.
  Rect sr{2, 3, 6, 7}, dr{10, 10, 14, 14};
  ASSERT_EQ(dst->Blt(&dr, src.get(), &sr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(At(dst.get(), 10, 10), 0xFF000203u);
  EXPECT_EQ(At(dst.get(), 13, 13), 0xFF000506u);
  EXPECT_EQ(At(dst.get(), 14, 14), 0u);
  Rect big{0, 0, 8, 8};
  ASSERT_EQ(dst->Blt(&big, src.get(), &sr, DDBLT_WAIT, nullptr), DD_OK);  // 4 x 4 onto 8 x 8
  EXPECT_EQ(At(dst.get(), 0, 0), 0xFF000203u);
  // Stretching picks the nearest source pixel without blending: target 1 maps to 1 * 4 / 8 = 0,
  // still source (2, 3), and target 7 maps to 7 * 4 / 8 = 3, source (5, 6).
  EXPECT_EQ(At(dst.get(), 1, 1), 0xFF000203u);
  EXPECT_EQ(At(dst.get(), 7, 7), 0xFF000506u);
  // Reaches 34 on a 32 pixel surface. With no clipper attached the blit is refused as a whole
  // rather than cut.
  Rect outside{30, 30, 34, 34};
  EXPECT_EQ(dst->Blt(&outside, src.get(), &sr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  Rect badSrc{10, 10, 20, 20};
  EXPECT_EQ(dst->Blt(&dr, src.get(), &badSrc, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  // Onto the 16-bit format, converting.
  auto d16 = Plain(dd.get(), 4, 4, 16);
  Rect one{0, 0, 1, 1};
  Fill(src.get(), [](int, int) { return 0xFFFF8000u; });
  ASSERT_EQ(d16->Blt(&one, src.get(), &one, DDBLT_WAIT, nullptr), DD_OK);
  SurfaceDesc lk;
  d16->Lock(nullptr, &lk, DDLOCK_READONLY);
  uint16_t v;
  // Copies two bytes, the size of a 565 pixel; At would read four.
  std::memcpy(&v, lk.surface, 2);
  d16->Unlock(nullptr);
  // Red 255 becomes 31, green 128 becomes 32 and blue stays 0: 31 << 11 is 0xF800, 32 << 5 is
  // 0x0400, together 0xFC00.
  EXPECT_EQ(v, 0xFC00);
}

TEST_F(DisplayTest, BltWithClipperCutsToTheSurface) {
  testing::SetDesktopMode(640, 480, 32);
  auto dd = Open();
  SurfaceDesc d;
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  Ref<Surface> primary;
  ASSERT_EQ(dd->CreateSurface(d, primary.put()), DD_OK);
  Ref<Clipper> clipper;
  ASSERT_EQ(dd->CreateClipper(0, clipper.put()), DD_OK);
  clipper->SetHWnd(0, &window_);
  primary->SetClipper(clipper.get());
  auto src = Plain(dd.get(), 100, 100);
  Fill(src.get(), [](int x, int y) { return uint32_t(0xFF000000u | (x << 8) | y); });
  // The target hangs over the 640 x 480 primary on the right and bottom, so 40 x 30 pixels remain.
  // The cut must shorten the source equally instead of squeezing all of it into the visible part.
  Rect sr{0, 0, 100, 100}, dr{600, 450, 700, 550};
  const uint64_t shown = testing::PresentCount();
  ASSERT_EQ(primary->Blt(&dr, src.get(), &sr, DDBLT_WAIT, nullptr), DD_OK);
  // A blit onto the windowed primary counts as a present by itself, without a Flip.
  EXPECT_EQ(testing::PresentCount(), shown + 1);
  EXPECT_EQ(At(primary.get(), 639, 479), 0xFF00271Du);  // source (39, 29)
}

TEST_F(DisplayTest, WindowedPrimaryCoversALargerSdlWindowAndBlitsClipToIt) {
  // The last argument 0 keeps a driver already chosen in the environment; otherwise the offscreen
  // one lets the test run without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("display test", 0, 0, 1200, 900, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  // Smaller than the 1200 x 900 window, so the checks below can tell whether the primary follows
  // the window or the desktop.
  testing::SetDesktopMode(1024, 768, 32);
  {
    // The inner block releases the surfaces, the clipper and the DirectDraw object before the
    // window they refer to is destroyed.
    auto dd = Open(window);
    SurfaceDesc d;
    d.flags = DDSD_CAPS;
    d.caps = DDSCAPS_PRIMARYSURFACE;
    Ref<Surface> primary;
    ASSERT_EQ(dd->CreateSurface(d, primary.put()), DD_OK);
    EXPECT_EQ(primary->Width(), 1200u);
    EXPECT_EQ(primary->Height(), 900u);
    Ref<Clipper> clipper;
    dd->CreateClipper(0, clipper.put());
    clipper->SetHWnd(0, window);
    primary->SetClipper(clipper.get());
    SDL_SetWindowSize(window, 640, 480);  // now the client area is smaller than the primary
    auto src = Plain(dd.get(), 100, 100);
    Fill(src.get(), [](int x, int y) { return uint32_t(0xFF000000u | (x << 8) | y); });
    Rect sr{0, 0, 100, 100}, dr{600, 450, 700, 550};
    const uint64_t shown = testing::PresentCount();
    ASSERT_EQ(primary->Blt(&dr, src.get(), &sr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(testing::PresentCount(), shown + 1);  // counted; nothing drawn while headless
    EXPECT_EQ(At(primary.get(), 639, 479), 0xFF00271Du);
    // This pixel lies inside both the target rectangle and the 1200 x 900 primary, but outside the
    // shrunken window. Without the cut to the window it would hold source (40, 30).
    EXPECT_EQ(At(primary.get(), 640, 480), 0u);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DisplayTest, FillsAndColourKeys) {
  auto dd = Open();
  auto s = Plain(dd.get(), 8, 8);
  BltFx fx;
  fx.fillColor = 0x00123456;
  // Covers pixels 1 and 2 in each direction, so (3, 3) must stay untouched.
  Rect r{1, 1, 3, 3};
  ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(At(s.get(), 2, 2), 0x00123456u);
  EXPECT_EQ(At(s.get(), 3, 3), 0u);
  auto src = Plain(dd.get(), 2, 1);
  Fill(src.get(), [](int x, int) { return x ? 0x00FF00FFu : 0x00ABCDEFu; });
  // Low and high ends of the key are equal, so exactly one colour is transparent: the one Fill put
  // at x = 1.
  fx.srcKey = {0x00FF00FF, 0x00FF00FF};
  Rect sr{0, 0, 2, 1}, dr{4, 4, 6, 5};
  ASSERT_EQ(s->Blt(&dr, src.get(), &sr, DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(At(s.get(), 4, 4), 0x00ABCDEFu);
  // The keyed source pixel is skipped, so the target keeps its earlier 0.
  EXPECT_EQ(At(s.get(), 5, 4), 0u);
  // DDBLT_KEYSRC takes the key from the source surface, unlike the override flag, which takes it
  // from fx.
  EXPECT_EQ(s->Blt(&dr, src.get(), &sr, DDBLT_KEYSRC, nullptr), DDERR_INVALIDPARAMS);  // no key set
}

TEST_F(DisplayTest, LockRules) {
  auto dd = Open();
  auto s = Plain(dd.get(), 8, 8);
  SurfaceDesc d;
  Rect r{2, 3, 4, 5};
  ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT), DD_OK);
  // The pitch is that of the whole surface, 8 pixels of 4 bytes, even though the locked rectangle
  // is only 2 pixels wide.
  EXPECT_EQ(d.pitch, 32);
  // A separate descriptor, so that the refused lock cannot disturb d.surface, which is written
  // through next.
  SurfaceDesc d2;
  EXPECT_EQ(s->Lock(nullptr, &d2, DDLOCK_WAIT), DDERR_SURFACEBUSY);
  *static_cast<uint32_t*>(d.surface) = 77;
  // Read while the lock is still held: the version must rise in Unlock, after the pixels have been
  // written.
  const uint32_t v = s->Version();
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  EXPECT_GT(s->Version(), v);
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
  // Shows that a lock with a rectangle returns the address of its top left pixel, not of the
  // surface's first one.
  EXPECT_EQ(At(s.get(), 2, 3), 77u);
  Rect bad{6, 6, 9, 9};
  EXPECT_EQ(s->Lock(&bad, &d, DDLOCK_WAIT), DDERR_INVALIDRECT);
}

TEST_F(DisplayTest, LostSurfacesFailUntilRestored) {
  auto dd = Open();
  auto a = Plain(dd.get(), 8, 8, 32, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
  auto b = Plain(dd.get(), 8, 8);
  testing::LoseSurface(a.get());
  SurfaceDesc d;
  EXPECT_EQ(a->Lock(nullptr, &d, DDLOCK_WAIT), DDERR_SURFACELOST);
  // A blit fails when either side is lost, so both directions are tried.
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(a->Blt(nullptr, b.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(a->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(a->Restore(), DD_OK);
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  testing::LoseAllSurfaces();
  EXPECT_EQ(dd->RestoreAllSurfaces(), DD_OK);
  EXPECT_EQ(b->IsLost(), DD_OK);
  // Injected results come back once each, then the call works again.
  testing::InjectFailure(testing::Op::Blt, DDERR_SURFACELOST);
  testing::InjectFailure(testing::Op::Blt, E_NOTIMPL_RESULT);
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), E_NOTIMPL_RESULT);
  EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // The count of 2 makes two Restore calls fail. The surface is lost afterwards so that the third
  // call has real work to do.
  testing::InjectFailure(testing::Op::Restore, DDERR_WRONGMODE, 2);
  testing::LoseSurface(a.get());
  EXPECT_EQ(a->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(a->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(a->Restore(), DD_OK);
  // A surface outliving its DirectDraw object stays lost.
  dd.reset();
  // Even a system memory surface is lost once its DirectDraw object is gone, and Restore then
  // names the missing object as the reason.
  EXPECT_EQ(b->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(b->Restore(), DDERR_INVALIDOBJECT);
}

TEST_F(DisplayTest, CreateSurfaceFaultsByCaps) {
  auto dd = Open();
  // The last argument limits the fault to requests with this cap, and the count of 1 lets it
  // strike once: the same descriptor fails and then succeeds.
  testing::InjectFailure(testing::Op::CreateSurface, DDERR_OUTOFVIDEOMEMORY, 1,
                         DDSCAPS_VIDEOMEMORY);
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.width = d.height = 16;
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  Ref<Surface> s;
  EXPECT_EQ(dd->CreateSurface(d, s.put()), DD_OK);  // the fault waits for a video-memory request
  d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
  EXPECT_EQ(dd->CreateSurface(d, s.put()), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(dd->CreateSurface(d, s.put()), DD_OK);
  d.width = 100000;
  EXPECT_EQ(dd->CreateSurface(d, s.put()), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayTest, ZBuffersAndMipChains) {
  testing::AdapterConfig only16;
  only16.modes = {{640, 480, 16, {60}}};
  // With 16 as the only depth, the 32-bit Z buffer requested below must be refused.
  only16.zBufferDepths = {16};
  testing::SetAdapters({only16});
  auto dd = Open();
  Ref<Direct3D> d3d;
  ASSERT_EQ(dd->QueryDirect3D(d3d.put()), DD_OK);
  std::vector<uint32_t> depths;
  d3d->EnumZBufferFormats(DeviceType::Hal, [&](const PixelFormat& pf) {
    depths.push_back(pf.bitCount);
    return true;
  });
  EXPECT_EQ(depths, std::vector<uint32_t>{16});
  SurfaceDesc z;
  z.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  z.caps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
  z.width = z.height = 8;
  z.pixelFormat = test::ZFormat(32);
  Ref<Surface> zs;
  EXPECT_EQ(dd->CreateSurface(z, zs.put()), DDERR_INVALIDPIXELFORMAT);
  z.pixelFormat = test::ZFormat(16);
  ASSERT_EQ(dd->CreateSurface(z, zs.put()), DD_OK);
  auto target = Plain(dd.get(), 8, 8, 16, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
  ASSERT_EQ(target->AddAttachedSurface(zs.get()), DD_OK);
  EXPECT_EQ(target->AddAttachedSurface(zs.get()), DDERR_SURFACEALREADYATTACHED);
  Ref<Surface> found;
  ASSERT_EQ(target->GetAttachedSurface(DDSCAPS_ZBUFFER, found.put()), DD_OK);
  // The attachment is the very same surface, not a copy.
  EXPECT_EQ(found.get(), zs.get());
  EXPECT_EQ(target->DeleteAttachedSurface(0, zs.get()), DD_OK);
  EXPECT_EQ(target->GetAttachedSurface(DDSCAPS_ZBUFFER, found.put()), DDERR_NOTFOUND);

  Ref<Surface> tex = test::MakeTexture(
      dd.get(), 64, 16, test::Format565(), [](int, int, int) { return 0u; }, 7);
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  Surface* level = tex.get();
  // The loop releases each level it leaves, so it takes a reference of its own here and the one
  // held by tex stays valid for GetSurfaceDesc below.
  level->AddRef();
  while (level) {
    sizes.push_back({level->Width(), level->Height()});
    // Stays null when the last level has nothing attached, which ends the loop. The next level is
    // fetched before the current one is released.
    Surface* next = nullptr;
    level->GetAttachedSurface(DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, &next);
    level->Release();
    level = next;
  }
  // Each side halves but never drops below 1. The longer side, 64, reaches 1 after six halvings,
  // which makes seven levels.
  EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{
                       {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}));
  SurfaceDesc desc;
  tex->GetSurfaceDesc(&desc);
  EXPECT_EQ(desc.mipMapCount, 7u);
}

TEST_F(DisplayTest, GammaPaletteAndVertexBuffer) {
  auto dd = Open();
  SurfaceDesc d;
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  Ref<Surface> primary;
  ASSERT_EQ(dd->CreateSurface(d, primary.put()), DD_OK);
  Ref<GammaControl> gamma;
  ASSERT_EQ(primary->GetGammaControl(gamma.put()), DD_OK);
  GammaRamp ramp;
  gamma->GetGammaRamp(0, &ramp);
  // A straight ramp; the largest entry, 255 * 256 = 65280, still fits in 16 bits.
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 256);
  EXPECT_EQ(gamma->SetGammaRamp(0, &ramp), DD_OK);
  PaletteEntry entries[256] = {};
  entries[5] = {10, 20, 30, 0};
  Ref<Palette> pal;
  ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, pal.put()), DD_OK);
  PaletteEntry e;
  pal->GetEntries(5, 1, &e);
  EXPECT_EQ(e.green, 20);
  // Starting at 255, two entries would run past the last of the 256, so the range is refused
  // rather than shortened.
  EXPECT_EQ(pal->GetEntries(255, 2, &e), DDERR_INVALIDPARAMS);

  Ref<Direct3D> d3d;
  dd->QueryDirect3D(d3d.put());
  VertexBufferDesc vd;
  // The vertex format keeps its default, which gives 32 bytes per vertex and so a buffer of 2064 *
  // 32 = 66048 bytes.
  vd.numVertices = 2064;
  Ref<VertexBuffer> vb;
  ASSERT_EQ(d3d->CreateVertexBuffer(vd, vb.put(), 0), DD_OK);
  void* data = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(vb->Lock(DDLOCK_WAIT, &data, &size), DD_OK);
  EXPECT_EQ(size, 2064u * 32u);
  EXPECT_EQ(vb->Lock(DDLOCK_WAIT, &data, &size), DDERR_SURFACEBUSY);
  EXPECT_EQ(vb->Unlock(), DD_OK);
  // A position alone is not an accepted vertex format, so creation fails even though the vertex
  // count is unchanged.
  vd.fvf = D3DFVF_XYZRHW;
  EXPECT_EQ(d3d->CreateVertexBuffer(vd, vb.put(), 0), D3DERR_INVALIDVERTEXFORMAT);
}

}  // namespace
}  // namespace zw::display
