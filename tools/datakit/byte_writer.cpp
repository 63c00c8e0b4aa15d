/*
 * Holds the longer appending calls of the byte buffer, and the function that puts finished bytes
 * on disk.
 */
#include "tools/datakit/byte_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/archive/file_replace.h"

namespace datakit {

void ByteWriter::F32(float v) {
  uint32_t bits;
  // Copies the float's bit pattern, which a pointer cast may not do; 1.0f is written as 00 00 80
  // 3F.
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void ByteWriter::Raw(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void ByteWriter::Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

void ByteWriter::FixedText(std::string_view text, size_t size) {
  size_t n = text.size() < size ? text.size() : size;
  Raw(text.data(), n);
  Zeros(size - n);
}

void ByteWriter::PatchU32(size_t offset, uint32_t v) {
  // A patch that does not fit whole is dropped, so patching never grows the buffer.
  if (offset + 4 > bytes_.size()) return;
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteFileAtomic(const std::string& path, const Bytes& bytes, std::string* error) {
  std::error_code ec;
  const std::filesystem::path target(path);
  // ec is not looked at: without its folder the write below fails and reports it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (File_ReplaceWholeAt(path, bytes.data(), bytes.size())) return true;
  if (error) *error = "cannot write " + path;
  return false;
}

}  // namespace datakit
