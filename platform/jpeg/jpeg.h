// The JPEG decoder the video player calls, shaped like the calls it makes: set up a decoder
// record, point it at one picture held in memory, read the picture's parameters, then read the
// whole picture into a 32-bit, 4-channel pixel buffer, and release the record. Pixels are
// 0xAARRGGBB in memory order B, G, R, A, alpha 0xFF.
//
// Also the encoder the data tools use to write frames and pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class JpegResult {
  kOk = 0,
  kBadArgument,  // a null record or pointer, a size of 0, a pitch below width x 4
  kBadData,      // not a JPEG picture, or the decoder refused or could not finish it
  kTooLarge,     // the picture's edges or pixel count are above the limits below
  kNoMemory,     // the decoder's state or a row buffer could not be allocated
};

// The biggest picture the decoder accepts; checked on the header before anything is allocated.
inline constexpr int kJpegMaxEdge = 8192;
inline constexpr int64_t kJpegMaxPixels = 16LL * 1024 * 1024;

// The decoder record. The caller fills the source and, before jpg_ReadImage, the output; the
// parameters come from jpg_ReadParams.
struct JpegProperties {
  // Source: one complete picture.
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Parameters of the picture (jpg_ReadParams).
  int imageWidth = 0;
  int imageHeight = 0;
  int imageChannels = 0;
  // Output: outWidth x outHeight pixels, rows outPitch bytes apart. The picture is written at
  // the top-left corner and clipped to this rectangle; pixels outside it stay as they are.
  uint8_t* pixels = nullptr;
  int outWidth = 0;
  int outHeight = 0;
  int outPitch = 0;
  // The decoder's own state.
  void* decoder = nullptr;
};

// Empties the record and creates the decoder state.
JpegResult jpg_Init(JpegProperties* props);
// Reads width, height and channels from the picture's header; refuses pictures above the
// limits.
JpegResult jpg_ReadParams(JpegProperties* props);
// Decodes the whole picture into the output rectangle. A damaged picture is refused; what the
// decoder wrote before it noticed may remain.
JpegResult jpg_ReadImage(JpegProperties* props);
// Releases the decoder state; the record can be set up again with jpg_Init.
void jpg_Free(JpegProperties* props);

// Encodes width x height pixels (0xAARRGGBB rows, pitch bytes apart; alpha is dropped) as a
// baseline JPEG of quality 1-100. With exactColours the picture is stored in RGB without
// subsampling, so flat colours at quality 100 come back exactly; otherwise as YCbCr 4:2:0.
JpegResult jpg_Encode(const uint8_t* pixels, int width, int height, int pitch, int quality,
                      bool exactColours, std::vector<uint8_t>* out);
