// Test support: containers with members the sample set never has. A member whose stored
// checksum no longer matches its bytes, and a large member (given bytes, then zeros) written
// without holding it in memory.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testkit {

// Changes the checksum that the local and the central header of the member give, so that
// the headers still agree with each other and only the bytes no longer match. False when the
// container does not hold the name.
inline bool ChangeMemberChecksum(std::string* container, const std::string& member) {
  auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>((*container)[at])) |
           static_cast<size_t>(static_cast<uint8_t>((*container)[at + 1])) << 8;
  };
  // Each header: its signature, where its checksum and name length sit, where its name starts.
  struct Header {
    const char* signature;
    size_t checksum, nameLength, name;
  };
  const Header headers[] = {{"PK\x03\x04", 14, 26, 30}, {"PK\x01\x02", 16, 28, 46}};
  int changed = 0;
  for (const Header& h : headers) {
    for (size_t at = container->find(h.signature); at != std::string::npos;
         at = container->find(h.signature, at + 4)) {
      if (at + h.name > container->size()) break;
      const size_t length = u16(at + h.nameLength);
      if (container->compare(at + h.name, length, member) != 0 || length != member.size()) continue;
      (*container)[at + h.checksum] = static_cast<char>((*container)[at + h.checksum] ^ 0x5A);
      ++changed;
      break;
    }
  }
  return changed == 2;
}

// Writes a container with one deflated member: the bytes given, then `zeros` zero bytes.
inline bool WriteContainerWithZeros(const std::string& path, const std::string& member,
                                    const std::vector<uint8_t>& head, uint64_t zeros) {
  struct Source {
    const std::vector<uint8_t>* head;
    uint64_t total;
    uint64_t at;
  };
  auto callback = [](void* state, void* data, zip_uint64_t length,
                     zip_source_cmd_t command) -> zip_int64_t {
    auto* s = static_cast<Source*>(state);
    switch (command) {
      case ZIP_SOURCE_OPEN: s->at = 0; return 0;
      case ZIP_SOURCE_READ: {
        const uint64_t n = std::min<uint64_t>(length, s->total - s->at);
        auto* out = static_cast<uint8_t*>(data);
        std::memset(out, 0, static_cast<size_t>(n));
        const uint64_t size = s->head->size();
        if (s->at < size) {
          const size_t k = static_cast<size_t>(std::min<uint64_t>(n, size - s->at));
          std::memcpy(out, s->head->data() + s->at, k);
        }
        s->at += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = s->total;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
      case ZIP_SOURCE_FREE: return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default: return -1;
    }
  };
  Source source{&head, head.size() + zeros, 0};
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) return false;
  zip_source_t* src = zip_source_function(z, callback, &source);
  const zip_int64_t index =
      src == nullptr ? -1 : zip_file_add(z, member.c_str(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    if (src != nullptr) zip_source_free(src);
    zip_discard(z);
    return false;
  }
  zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  if (zip_close(z) != 0) {
    zip_discard(z);
    return false;
  }
  return true;
}

}  // namespace testkit
