// Little-endian byte building for the data writers: every format the game reads is written
// field by field through this, never by copying a struct.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v);
  void Raw(const void* data, size_t size);
  void Raw(const Bytes& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // The text's bytes, without a terminator.
  void Text(std::string_view text) { Raw(text.data(), text.size()); }
  // Exactly size bytes: the text cut or padded with zeros.
  void FixedText(std::string_view text, size_t size);
  // Out of line: inlined after a push, GCC 12 warns of a bounds fault in vector's insert.
  void Zeros(size_t count);
  // Overwrites a 32-bit value written earlier (lengths known only at the end).
  void PatchU32(size_t offset, uint32_t v);

  size_t Size() const { return bytes_.size(); }
  const Bytes& Data() const { return bytes_; }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// Writes bytes to a disk file through a temporary name and a rename; creates the folders.
bool WriteFileAtomic(const std::string& path, const Bytes& bytes, std::string* error);

}  // namespace datakit
