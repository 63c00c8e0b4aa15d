// Test support: containers with members the sample set never has. A member whose stored
// checksum no longer matches its bytes; a large member (given bytes, then zeros) written without
// holding it in memory; and a copy of an archive (the game's "Data/Main.cpr") without some of
// its members, for a data set that lacks a file.
#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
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

namespace zip_detail {

inline uint32_t Get(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

inline void Put(std::string& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace zip_detail

// Writes the archive at from to the path to without every member for which drop(name) is true.
// Returns the number of members dropped, or -1 when from is no archive this can read (no end
// record without a comment, or a directory that does not fit the file).
inline int ZipCopyWithout(const std::string& from, const std::string& to,
                          const std::function<bool(const std::string&)>& drop) {
  using zip_detail::Get;
  using zip_detail::Put;
  std::ifstream in(from, std::ios::binary);
  const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (zip.size() < 22) return -1;
  const size_t end = zip.size() - 22;
  if (Get(zip, end, 4) != 0x06054b50u) return -1;
  const uint32_t count = Get(zip, end + 10, 2);
  const size_t dirSize = Get(zip, end + 12, 4);
  const size_t dirAt = Get(zip, end + 16, 4);
  if (dirAt > end || dirSize > end - dirAt) return -1;

  struct Member {
    size_t dirEntry, dirLength, localAt;
    std::string name;
  };
  std::vector<Member> members;
  for (size_t at = dirAt; members.size() < count;) {
    if (at + 46 > dirAt + dirSize || Get(zip, at, 4) != 0x02014b50u) return -1;
    const size_t length = 46 + Get(zip, at + 28, 2) + Get(zip, at + 30, 2) + Get(zip, at + 32, 2);
    if (at + length > dirAt + dirSize) return -1;
    const size_t localAt = Get(zip, at + 42, 4);
    if (localAt >= dirAt) return -1;
    members.push_back({at, length, localAt, zip.substr(at + 46, Get(zip, at + 28, 2))});
    at += length;
  }
  // A member's bytes run from its local header to the next member's (or the directory).
  std::vector<size_t> starts;
  for (const Member& m : members) starts.push_back(m.localAt);
  std::sort(starts.begin(), starts.end());

  std::string out, directory;
  int dropped = 0;
  for (const Member& m : members) {
    if (drop(m.name)) {
      ++dropped;
      continue;
    }
    const auto next = std::upper_bound(starts.begin(), starts.end(), m.localAt);
    const size_t stop = next == starts.end() ? dirAt : *next;
    std::string entry = zip.substr(m.dirEntry, m.dirLength);
    Put(entry, 42, static_cast<uint32_t>(out.size()), 4);
    out += zip.substr(m.localAt, stop - m.localAt);
    directory += entry;
  }
  std::string tail = zip.substr(end, 22);
  const auto kept = static_cast<uint32_t>(members.size() - static_cast<size_t>(dropped));
  Put(tail, 8, kept, 2);
  Put(tail, 10, kept, 2);
  Put(tail, 12, static_cast<uint32_t>(directory.size()), 4);
  Put(tail, 16, static_cast<uint32_t>(out.size()), 4);
  std::ofstream file(to, std::ios::binary | std::ios::trunc);
  file << out << directory << tail;
  return file.good() ? dropped : -1;
}

}  // namespace testkit
