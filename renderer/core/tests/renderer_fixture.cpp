/*
 * Starts the renderer library before each test and stops it afterwards, with helpers that make
 * input files and check pixels. SetUp puts the library's global settings into a known state before
 * starting the hardware, because they would otherwise carry over from the previous test. Test
 * files go into a scratch folder that is served through an archive container, and each added file
 * replaces that container. TearDown undoes this from the user down to the resource: library,
 * archive, folder.
 */
#include "renderer/core/tests/renderer_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/image/image.h"

#include "renderer/core/device_caps.h"
#include "renderer/core/messages.h"
#include "renderer/core/renderer_settings.h"
#include "renderer/core/texture.h"
#include "tools/datakit/byte_writer.h"

namespace prs_test {

void RendererTest::SetUp() {
  prs::Settings_Reset();
  prs::Device_Caps() = prs::DeviceCaps{};
  // The callback captures this fixture, so TearDown has to remove it before the object goes away.
  // A null text is recorded as an empty string, which keeps the number of boxes right.
  prs::Msg_SetBoxFunction([this](const char* text, const char*, int) {
    boxes.emplace_back(text ? text : "");
    return 1;
  });
  prs_EnableMessageBoxes(1);
  prs_SetTextureDetail(0);
  prs_SetImageFilter(0);
  prs_SetColorKey(0);
  prs_SetArchive(nullptr);
  // A failed ASSERT returns from SetUp, so the drawing state below is set only on a started
  // library.
  ASSERT_NE(prs_InitHardware(), 0);
  prs_SetConstantColor(0xFFFFFFFF);
  prs_SetBlendMode(0);
  prs_Set2dClippingMode(0);
}

void RendererTest::TearDown() {
  // The library stops and lets go of the archive before the container is released, and the folder
  // behind the container is deleted last.
  prs_ShotDown();
  prs_SetArchive(nullptr);
  if (archive_) arc_ReleaseContainer(archive_);
  archive_ = nullptr;
  folder_.reset();
  prs::Msg_SetBoxFunction(nullptr);
}

// The fixture owns the returned container, and AddFile releases and replaces it, so a caller must
// not keep the pointer across AddFile.
ArcContainer* RendererTest::Archive() {
  if (!archive_) {
    folder_ = std::make_unique<testkit::ScratchFolder>();
    archive_ = arc_CreateContainerEx("Test", 0);
    arc_AppendArchive(archive_, Folder().c_str());
    prs_SetArchive(archive_);
  }
  return archive_;
}

void RendererTest::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Called for its side effect: folder_ is null until the first use.
  Archive();
  const std::filesystem::path path = folder_->Path() / name;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the new container indexes it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A folder archive indexes its files when appended: take the new file in.
  ArcContainer* fresh = arc_CreateContainerEx("Test", 0);
  arc_AppendArchive(fresh, Folder().c_str());
  // The renderer is pointed at the new container before the old one is released, so it is not left
  // with a released archive.
  prs_SetArchive(fresh);
  arc_ReleaseContainer(archive_);
  archive_ = fresh;
}

std::vector<uint8_t> Bmp8(int width, int height, const std::vector<uint8_t>& indices,
                          const std::vector<uint32_t>& palette) {
  // BMP rows are padded to a multiple of four bytes: width 2 gives a pitch of 4, width 5 gives 8.
  const int pitch = (width + 3) & ~3;
  datakit::ByteWriter w;
  // File header, info header and 256 palette entries of four bytes put the pixels at offset 1078.
  const uint32_t offset = 14 + 40 + 1024;
  w.Text("BM");
  w.U32(offset + static_cast<uint32_t>(pitch * height));
  w.U32(0);
  w.U32(offset);
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(8);
  w.U32(0);
  w.U32(static_cast<uint32_t>(pitch * height));
  w.I32(2835);
  w.I32(2835);
  w.U32(256);
  w.U32(0);
  for (int i = 0; i < 256; ++i)
    w.U32(i < static_cast<int>(palette.size()) ? palette[i] & 0xFFFFFF : 0);
  // A positive height in the header means bottom-up rows, so the last row is written first. The
  // indices must hold width * height values.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < pitch; ++x)
      w.U8(x < width ? indices[static_cast<size_t>(y) * width + x] : 0);
  }
  return w.Take();
}

// Returns 0xDEADBEEF when the lock fails or the texture has no direct pixels or has a palette. The
// coordinates are not checked, so they must lie inside the texture.
uint32_t PixelAt(TextureHandle texture, int x, int y) {
  TextureLockInfo info{};
  if (!prs_LockTexture(texture, &info, 1)) return 0xDEADBEEF;
  uint32_t value = 0xDEADBEEF;
  if (info.pixels && !info.palette) {
    value = reinterpret_cast<const uint32_t*>(info.pixels + static_cast<size_t>(y) * info.pitch)[x];
  }
  prs_UnlockTexture(texture);
  return value;
}

std::string CompareGolden(const std::string& name, int width, int height,
                          const std::vector<uint32_t>& argb, bool withAlpha) {
  // This mask is ORed into both sides of the comparison, so without withAlpha every alpha byte
  // becomes FF and cannot differ.
  const uint32_t ignored = withAlpha ? 0 : 0xFF000000u;
  const std::string path = std::string(ZW_TEST_SOURCE_DIR) + "/golden/" + name;
  zw::image::Image image;
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(argb.data()));
  image.width = width;
  image.height = height;
  image.bytesPerPixel = 4;
  image.format = zw::image::kImageArgb8888;
  image.pitch = width * 4;
  const char* update = std::getenv("ZW_UPDATE_GOLDEN");
  // An update run writes the picture and returns success without comparing anything.
  if (update && *update == '1') {
    std::vector<uint8_t> bytes;
    if (zw::image::EncodeToMemory(image, 6, bytes) != zw::image::ImageResult::kOk) {
      return "cannot encode " + name;
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "missing " + path + " (run with ZW_UPDATE_GOLDEN=1 to create it)";
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
  zw::image::ImageBuffer expected;
  if (zw::image::DecodeFromMemory(file.data(), file.size(), name.c_str(), expected) !=
      zw::image::ImageResult::kOk) {
    return "cannot decode " + path;
  }
  const zw::image::Image& e = expected.image();
  // The loop below indexes both pictures with the same width and height, so the sizes must match
  // first.
  if (e.width != width || e.height != height) return "size differs from " + path;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(e.pixels + static_cast<size_t>(y) * e.pitch);
    for (int x = 0; x < width; ++x) {
      if ((row[x] | ignored) != (argb[static_cast<size_t>(y) * width + x] | ignored)) {
        // The count covers every mismatch, while the position is stored only when the count was
        // still 0.
        if (differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
  }
  if (differing) {
    return std::to_string(differing) + " pixels differ from " + path + ", first at (" +
           std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
  }
  return "";
}

}  // namespace prs_test
