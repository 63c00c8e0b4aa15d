// Encoding through libjpeg-turbo's libjpeg interface, which can keep the RGB colour space.
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/jpeg/jpeg.h"

namespace {

// EncodeToMalloc points cinfo.err at manager, and OnError casts that pointer back to the whole
// trap, so manager must stay the first member.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// EncodeToMalloc, which then reports false.
void OnError(j_common_ptr info) {
  ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
  std::longjmp(trap->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Only plain data lives in this frame: the error path leaves it by longjmp.
bool EncodeToMalloc(const uint8_t* pixels, int width, int height, int pitch, int quality,
                    bool exactColours, unsigned char** bytes, unsigned long* size) {
  jpeg_compress_struct cinfo;
  ErrorTrap trap;
  cinfo.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.output_message = IgnoreMessage;
  // Armed before jpeg_create_compress, because that call can already report an error through
  // OnError.
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // The caller passes a null *bytes, so the library allocates the buffer itself and grows it as
  // needed; on success the caller owns it.
  jpeg_mem_dest(&cinfo, bytes, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  // Picks the stored colour space from in_color_space, so it must follow that assignment and
  // precede jpeg_set_colorspace, whose choice it would overwrite.
  jpeg_set_defaults(&cinfo);
  if (exactColours) jpeg_set_colorspace(&cinfo, JCS_RGB);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(pixels + static_cast<ptrdiff_t>(cinfo.next_scanline) * pitch);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

JpegResult jpg_Encode(const uint8_t* pixels, int width, int height, int pitch, int quality,
                      bool exactColours, std::vector<uint8_t>* out) {
  if (out == nullptr) return JpegResult::kBadArgument;
  out->clear();
  // Dividing the pitch avoids overflow in width * 4: for width 8, a pitch of 31 gives 7 and is
  // refused, 32 gives 8 and passes.
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch / 4 < width || quality < 1 ||
      quality > 100) {
    return JpegResult::kBadArgument;
  }
  if (width > kJpegMaxEdge || height > kJpegMaxEdge) return JpegResult::kTooLarge;
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const bool ok =
      EncodeToMalloc(pixels, width, height, pitch, quality, exactColours, &bytes, &size);
  if (ok && bytes != nullptr) out->assign(bytes, bytes + size);
  std::free(bytes);
  return ok ? JpegResult::kOk : JpegResult::kBadData;
}
