// Shared set-up of the renderer tests: a started library with message boxes recorded instead
// of shown, and archives made from files written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/scratch_folder.h"

namespace prs_test {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a member into the test's folder archive (created on first use and set with
  // prs_SetArchive).
  void AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
  ArcContainer* Archive();
  std::string Folder() const { return folder_ ? folder_->Path().string() : std::string(); }

  std::vector<std::string> boxes;  // message box texts shown, in order

 private:
  std::unique_ptr<testkit::ScratchFolder> folder_;
  ArcContainer* archive_ = nullptr;
};

// An 8-bit palettised picture as a BMP file.
std::vector<uint8_t> Bmp8(int width, int height, const std::vector<uint8_t>& indices,
                          const std::vector<uint32_t>& palette);

// Compares a picture with a golden TGA in the test's golden folder (alpha only withAlpha);
// ZW_UPDATE_GOLDEN=1 rewrites it. Returns a failure message or an empty string.
std::string CompareGolden(const std::string& name, int width, int height,
                          const std::vector<uint32_t>& argb, bool withAlpha = false);

// Locks a texture and reads one pixel (32-bit textures).
uint32_t PixelAt(TextureHandle texture, int x, int y);

}  // namespace prs_test
