#include "tools/datakit/byte_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace datakit {

void ByteWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void ByteWriter::Raw(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void ByteWriter::FixedText(std::string_view text, size_t size) {
  size_t n = text.size() < size ? text.size() : size;
  Raw(text.data(), n);
  Zeros(size - n);
}

void ByteWriter::PatchU32(size_t offset, uint32_t v) {
  if (offset + 4 > bytes_.size()) return;
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool WriteFileAtomic(const std::string& path, const Bytes& bytes, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    if (error) *error = "cannot create " + temp;
    return false;
  }
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    if (error) *error = "cannot write " + path;
  }
  return ok;
}

}  // namespace datakit
