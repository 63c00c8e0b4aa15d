// Decoding through libjpeg-turbo's libjpeg interface, a row at a time: the rows go straight
// into the output (or through one row buffer when the picture is wider), and decoding stops
// at the output's last row, so a picture bigger than the output costs no more memory.
//
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "platform/jpeg/jpeg.h"

namespace {

// The decoder state behind JpegProperties::decoder. Plain data only: errors leave the
// decoding functions by longjmp.
struct Decoder {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  bool headerRead;
  uint8_t* row;  // the row buffer of a picture wider than the output
};

Decoder* DecoderOf(JpegProperties* props) { return static_cast<Decoder*>(props->decoder); }

void OnError(j_common_ptr info) {
  Decoder* d = reinterpret_cast<Decoder*>(reinterpret_cast<char*>(info) - offsetof(Decoder, cinfo));
  std::longjmp(d->jump, 1);
}

// A warning means a damaged or truncated stream: such a picture is refused, not shown grey.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) OnError(info);
}

void IgnoreOutput(j_common_ptr) {}

bool StartsLikeJpeg(const JpegProperties* props) {
  return props->data != nullptr && props->size >= 4 && props->data[0] == 0xFF &&
         props->data[1] == 0xD8;
}

void FreeRow(Decoder* d) {
  std::free(d->row);
  d->row = nullptr;
}

}  // namespace

JpegResult jpg_Init(JpegProperties* props) {
  if (props == nullptr) return JpegResult::kBadArgument;
  *props = JpegProperties{};
  Decoder* d = static_cast<Decoder*>(std::calloc(1, sizeof(Decoder)));
  if (d == nullptr) return JpegResult::kNoMemory;
  d->cinfo.err = jpeg_std_error(&d->errors);
  d->errors.error_exit = OnError;
  d->errors.emit_message = OnMessage;
  d->errors.output_message = IgnoreOutput;
  if (setjmp(d->jump) != 0) {
    std::free(d);
    return JpegResult::kNoMemory;
  }
  jpeg_create_decompress(&d->cinfo);
  props->decoder = d;
  return JpegResult::kOk;
}

JpegResult jpg_ReadParams(JpegProperties* props) {
  if (props == nullptr || props->decoder == nullptr) return JpegResult::kBadArgument;
  Decoder* d = DecoderOf(props);
  props->imageWidth = props->imageHeight = props->imageChannels = 0;
  d->headerRead = false;
  if (!StartsLikeJpeg(props)) return JpegResult::kBadData;
  if (props->size > static_cast<size_t>(static_cast<unsigned long>(-1)))
    return JpegResult::kTooLarge;
  if (setjmp(d->jump) != 0) {
    jpeg_abort_decompress(&d->cinfo);
    return JpegResult::kBadData;
  }
  jpeg_abort_decompress(&d->cinfo);
  jpeg_mem_src(&d->cinfo, props->data, static_cast<unsigned long>(props->size));
  if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_abort_decompress(&d->cinfo);
    return JpegResult::kBadData;
  }
  const JDIMENSION width = d->cinfo.image_width;
  const JDIMENSION height = d->cinfo.image_height;
  if (width == 0 || height == 0) {
    jpeg_abort_decompress(&d->cinfo);
    return JpegResult::kBadData;
  }
  if (width > static_cast<JDIMENSION>(kJpegMaxEdge) ||
      height > static_cast<JDIMENSION>(kJpegMaxEdge) ||
      static_cast<int64_t>(width) * height > kJpegMaxPixels) {
    jpeg_abort_decompress(&d->cinfo);
    return JpegResult::kTooLarge;
  }
  props->imageWidth = static_cast<int>(width);
  props->imageHeight = static_cast<int>(height);
  props->imageChannels = d->cinfo.num_components;
  d->headerRead = true;
  return JpegResult::kOk;
}

JpegResult jpg_ReadImage(JpegProperties* props) {
  if (props == nullptr || props->decoder == nullptr || props->pixels == nullptr ||
      props->outWidth <= 0 || props->outHeight <= 0 || props->outPitch / 4 < props->outWidth) {
    return JpegResult::kBadArgument;
  }
  Decoder* d = DecoderOf(props);
  if (!d->headerRead) {
    const JpegResult params = jpg_ReadParams(props);
    if (params != JpegResult::kOk) return params;
  }
  d->headerRead = false;  // one decode per header
  if (setjmp(d->jump) != 0) {
    jpeg_abort_decompress(&d->cinfo);
    FreeRow(d);
    return JpegResult::kBadData;
  }
  d->cinfo.out_color_space = JCS_EXT_BGRA;  // alpha comes out as 0xFF
  jpeg_start_decompress(&d->cinfo);
  const JDIMENSION width = d->cinfo.output_width;
  const JDIMENSION rows = d->cinfo.output_height < static_cast<JDIMENSION>(props->outHeight)
                              ? d->cinfo.output_height
                              : static_cast<JDIMENSION>(props->outHeight);
  const bool wider = width > static_cast<JDIMENSION>(props->outWidth);
  if (wider) {
    // The width was checked against the limits with the header.
    d->row = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * 4));
    if (d->row == nullptr) {
      jpeg_abort_decompress(&d->cinfo);
      return JpegResult::kNoMemory;
    }
  }
  while (d->cinfo.output_scanline < rows) {
    uint8_t* target =
        props->pixels + static_cast<ptrdiff_t>(d->cinfo.output_scanline) * props->outPitch;
    JSAMPROW row = wider ? d->row : target;
    if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) break;
    if (wider) std::memcpy(target, d->row, static_cast<size_t>(props->outWidth) * 4);
  }
  const bool complete = d->cinfo.output_scanline >= rows;
  if (d->cinfo.output_scanline >= d->cinfo.output_height) {
    jpeg_finish_decompress(&d->cinfo);
  } else {
    jpeg_abort_decompress(&d->cinfo);  // the rest lies below the output
  }
  FreeRow(d);
  return complete ? JpegResult::kOk : JpegResult::kBadData;
}

void jpg_Free(JpegProperties* props) {
  if (props == nullptr || props->decoder == nullptr) return;
  Decoder* d = DecoderOf(props);
  jpeg_destroy_decompress(&d->cinfo);
  FreeRow(d);
  std::free(d);
  props->decoder = nullptr;
}
