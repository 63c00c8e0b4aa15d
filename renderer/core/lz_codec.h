// LzCodec: a small byte-stream compressor with a 510-byte window and its decompressor.
//
// Stream: a little-endian 32-bit word (0 empty, -n stored: n raw bytes follow, n > 0: the
// output size, then a bit stream in 32-bit little-endian words read from the lowest bit).
// Tokens: bit 0 + 8-bit literal; bit 1 + 3-bit class k + (k+1)-bit value v (distance
// 2^(k+1) - 1 + v) + length (2 plus a 2-bit field, wider fields while a field is all ones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace prs {

// The largest output the decompressor accepts (a stream announcing more is refused).
inline constexpr size_t kLzMaxOutput = 64u * 1024 * 1024;

// Compresses size bytes; inputs shorter than 16 bytes, and inputs that would not shrink, are
// stored.
std::vector<uint8_t> Lz_Compress(const uint8_t* source, size_t size);

// Decompresses a stream of size bytes into out. Returns the number of bytes written, or 0 for
// an empty stream or a malformed one (truncated, a match reaching before the start, an output
// above kLzMaxOutput); out is then empty.
size_t Lz_Decompress(const uint8_t* source, size_t size, std::vector<uint8_t>& out);

}  // namespace prs
