/*
 * Checks the state that the renderer keeps between calls, and the interface of the built shared
 * library. The fixture tests cover the translation of special handle values, the archive exchange,
 * the state record sized by its caller, and saving and loading render contexts. They change shared
 * renderer state, so several put back what they replaced. The last test runs without the fixture:
 * it loads the library at run time, looks up the names of both binding tables, then starts and
 * stops that loaded copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/library.h"
#include "renderer/core/clip_state.h"
#include "renderer/core/screen.h"
#include "renderer/core/tests/renderer_fixture.h"
#include "renderer/core/texture.h"
#include "renderer/include/prs_binding_tables.h"

namespace {

using prs_test::RendererTest;

// Builds a handle from a small integer; such values are codes to be resolved and not addresses.
TextureHandle H(intptr_t v) { return reinterpret_cast<TextureHandle>(v); }

class LibraryFrameTest : public RendererTest {};

// The mapping is many to one: -1 and -3 both resolve to the back buffer, but converting back gives
// -3. Likewise 0 and the unassigned -5 both give the null texture, which converts to 0.
TEST_F(LibraryFrameTest, PseudoHandlesResolve) {
  prs::CMemoryTexture* null = prs::Texture_Null();
  prs::CMemoryTexture* back = prs::Screen_GetBackBuffer();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(prs::Texture_FromHandle(H(0)), null);
  EXPECT_EQ(prs::Texture_FromHandle(H(-5)), null);
  EXPECT_EQ(prs::Texture_FromHandle(H(-1)), back);
  EXPECT_EQ(prs::Texture_FromHandle(H(-3)), back);
  EXPECT_EQ(prs::Texture_FromHandle(H(-2)), prs::Screen_GetCurrent());
  EXPECT_EQ(prs::Texture_FromHandle(H(-4)), prs::Texture_NullTarget());
  EXPECT_EQ(prs::Texture_ToHandle(back), H(-3));
  EXPECT_EQ(prs::Texture_ToHandle(null), H(0));
  EXPECT_EQ(prs::Texture_ToHandle(prs::Texture_NullTarget()), H(-4));
  // A pointer the renderer never handed out resolves to the null texture.
  int notATexture = 0;
  EXPECT_EQ(prs::Texture_FromHandle(reinterpret_cast<TextureHandle>(&notATexture)), null);
  // Without a screen, -1 is the null texture.
  prs::CScreen* screen = prs::Screen_GetCurrent();
  // The current screen is global, so the saved pointer must go back before the render source and
  // target are checked below.
  prs::Screen_SetCurrent(nullptr);
  EXPECT_EQ(prs::Texture_FromHandle(H(-1)), null);
  prs::Screen_SetCurrent(screen);
  // Render source -1 means the back buffer; the target starts on it.
  EXPECT_EQ(prs_GetRenderDest(), H(-3));
  prs_SetRenderSource(H(-1));
  // The source is reported in its resolved form, so callers that set -1 must expect to read -3.
  EXPECT_EQ(prs_GetRenderSource(), H(-3));
}

TEST_F(LibraryFrameTest, ArchiveExchangeReturnsThePrevious) {
  // A made-up address that the test only compares and never dereferences.
  ArcContainer* a = reinterpret_cast<ArcContainer*>(0x1000);
  // Clears the archive first, so the null expected from the next exchange does not depend on
  // earlier tests.
  prs_SetArchive(nullptr);
  EXPECT_EQ(prs_SetArchive(a), nullptr);
  EXPECT_EQ(prs_SetArchive(a), a);
  // Leaves no made-up pointer behind as the current archive.
  prs_SetArchive(nullptr);
}

// The caller's size field selects the record layout: 64 and 28 are filled, while 40 is left alone.
TEST_F(LibraryFrameTest, StateRecordIsFilledBySize) {
  RendererStateInfo info{};
  // The fill makes an untouched int read 0x55555555. It also overwrites the size, which therefore
  // has to be set afterwards.
  std::memset(&info, 0x55, sizeof info);
  info.size = 40;
  prs_GetState(&info);
  EXPECT_EQ(info.size, 40);
  EXPECT_EQ(info.width, 0x55555555);  // untouched
  info.size = 64;
  prs_GetState(&info);
  EXPECT_STREQ(info.apiName, "D3D");
  EXPECT_EQ(info.refreshRate, 60);
  EXPECT_EQ(info.maxTextureWidth, 256);
  EXPECT_EQ(info.forceSquareTextures, 0);
  RendererStateInfo28 small{};
  small.size = 28;
  prs_GetState(reinterpret_cast<RendererStateInfo*>(&small));
  EXPECT_STREQ(small.apiName, "D3D");
  // A null record must be tolerated; returning at all is the whole check.
  prs_GetState(nullptr);
  char text[128] = {};
  prs_GetDllInfo(text);
  EXPECT_GT(std::strlen(text), 0u);
}

TEST_F(LibraryFrameTest, RenderContextTravelsWithTheScreen) {
  prs::RenderContext* a = prs::RenderContext_Create();
  prs::RenderContext* b = prs::RenderContext_Create();
  prs_Set2dClippingMode(2);
  prs_SetConstantColor(0xFFFF0000);
  prs::RenderContext_Save(a);
  // Nothing was saved into b, so loading it brings the values of a new context: mode 0, colour 0
  // and the default clipper. The mode and colour set above survive only in a, which is why the
  // save has to come first.
  prs::RenderContext_Load(b);
  EXPECT_EQ(prs_Get2dClippingMode(), 0);
  EXPECT_EQ(prs_GetConstantColor(), 0u);
  EXPECT_EQ(prs::Clip_State().active, prs::Clip_DefaultClipper());
  prs::RenderContext_Load(a);
  EXPECT_EQ(prs_Get2dClippingMode(), 2);
  EXPECT_EQ(prs_GetConstantColor(), 0xFFFF0000u);
  prs::RenderContext_Free(a);
  prs::RenderContext_Free(b);
}

// The game's and the video library's binding tables, name by name, against the built library.
TEST(LibraryExportsTest, BuiltLibraryHasEveryNameOfBothTables) {
// Turns each table entry into a quoted name with a comma, so a whole table expands into the
// initialiser list of a vector. The tables stay the single source of the names, and a new entry is
// checked without editing this test.
#define PRS_NAME(name) #name,
  const std::vector<std::string> game = {PRS_GAME_BINDINGS(PRS_NAME)};
  const std::vector<std::string> video = {PRS_VIDEO_BINDINGS(PRS_NAME)};
#undef PRS_NAME
  // Needs the shared library to be built already under the binary directory.
  const std::string path = std::string(ZW_BINARY_DIR) + "/bin/libprismara.so";
  WinLibrary library = win_LoadLibrary(path.c_str());
  ASSERT_NE(library, nullptr) << path;
  for (const auto& table : {game, video}) {
    for (const std::string& name : table)
      EXPECT_NE(win_GetProcAddress(library, name.c_str()), nullptr) << name;
  }
  for (const char* extra :
       {"prs_CreateFont", "prs_EnableMessageBoxes", "prs_GetRenderSource", "prs_GetRenderDest",
        "prs_SaveFntDat", "prs_GetFontInf", "prs_CreateTrueTypeFont", "prs_FreeTrueTypeFont",
        "prs_CreateTrueTypeFontFace", "prs_FreeTrueTypeFontFace", "prs_DrawTrueTypeText",
        "prs_DrawTrueTypeTextUnicode"}) {
    EXPECT_NE(win_GetProcAddress(library, extra), nullptr) << extra;
  }
  // Only the interface leaves the library.
  EXPECT_EQ(win_GetProcAddress(library, "arc_CreateFile"), nullptr);
  // The loaded library starts and stops on its own.
  using Init = int (*)();
  using Stop = void (*)();
  // The lookup returns an untyped address, so these casts must match the real signatures; the
  // compiler cannot check them.
  auto init = reinterpret_cast<Init>(win_GetProcAddress(library, "prs_InitHardware"));
  auto stop = reinterpret_cast<Stop>(win_GetProcAddress(library, "prs_ShotDown"));
  auto enable =
      reinterpret_cast<int (*)(int)>(win_GetProcAddress(library, "prs_EnableMessageBoxes"));
  // Stops here when a lookup failed, since calling a null pointer would crash the whole test run.
  ASSERT_TRUE(init && stop && enable);
  // Boxes go off before the start, so a failing start cannot wait for someone to close one.
  enable(0);
  EXPECT_NE(init(), 0);
  // Stopping comes before unloading, because the function pointers are no longer valid once the
  // library is gone.
  stop();
  win_FreeLibrary(library);
}

}  // namespace
