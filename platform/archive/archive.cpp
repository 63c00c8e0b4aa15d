#include "platform/archive/archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/archive/path_resolver.h"

namespace {

// Members are read whole; nothing the game stores comes near this.
constexpr uint64_t kMaxMemberSize = 1u << 30;
// What a member read reserves before its bytes arrive.
constexpr uint64_t kInitialReserve = 1u << 20;

struct IndexEntry {
  std::string name;  // as the archive spells it
  zip_uint64_t zip_index = 0;
  std::string disk_path;  // folder archives only
};

struct ArchiveSource {
  zip_t* zip = nullptr;
  std::string root;
  std::unordered_map<std::string, IndexEntry> index;
  std::mutex lock;  // libzip handles are not safe to share between threads

  ~ArchiveSource() {
    if (zip != nullptr) zip_discard(zip);
  }

  bool ReadMember(const IndexEntry& entry, std::vector<uint8_t>* out) {
    std::lock_guard<std::mutex> guard(lock);
    return zip != nullptr ? ReadZipMember(entry, out) : ReadDiskMember(entry, out);
  }

  bool ReadZipMember(const IndexEntry& entry, std::vector<uint8_t>* out) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, entry.zip_index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      return false;
    if (st.size > kMaxMemberSize) return false;
    zip_file_t* f = zip_fopen_index(zip, entry.zip_index, 0);
    if (f == nullptr) return false;
    // The size in the headers is only a claim: the buffer grows with the bytes that really
    // come out, so a small damaged file cannot make us take the memory it claims.
    out->clear();
    out->reserve(static_cast<size_t>(std::min<zip_uint64_t>(st.size, kInitialReserve)));
    uint8_t chunk[65536];
    zip_uint64_t done = 0;
    bool ok = true;
    while (done < st.size) {
      const zip_uint64_t want = std::min<zip_uint64_t>(sizeof chunk, st.size - done);
      zip_int64_t n = zip_fread(f, chunk, want);
      if (n <= 0) {
        ok = false;
        break;
      }
      out->insert(out->end(), chunk, chunk + n);
      done += static_cast<zip_uint64_t>(n);
    }
    // Reading to the end lets libzip check the member's CRC.
    if (ok) {
      uint8_t extra;
      if (zip_fread(f, &extra, 1) != 0) ok = false;
    }
    zip_fclose(f);
    if (!ok) out->clear();
    return ok;
  }

  static bool ReadDiskMember(const IndexEntry& entry, std::vector<uint8_t>* out) {
    std::FILE* f = std::fopen(entry.disk_path.c_str(), "rb");
    if (f == nullptr) return false;
    out->clear();
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
      size_t n = std::fread(buffer, 1, sizeof buffer, f);
      if (n > 0) {
        if (out->size() + n > kMaxMemberSize) {
          ok = false;
          break;
        }
        out->insert(out->end(), buffer, buffer + n);
      }
      if (n < sizeof buffer) {
        ok = !std::ferror(f);
        break;
      }
    }
    std::fclose(f);
    return ok;
  }
};

std::unique_ptr<ArchiveSource> OpenZip(const std::string& path) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (z == nullptr) return nullptr;
  auto source = std::make_unique<ArchiveSource>();
  source->zip = z;
  zip_int64_t count = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    std::string normalised;
    if (raw == nullptr || !zw::NormaliseMemberName(raw, &normalised)) continue;
    if (!normalised.empty() && raw[std::strlen(raw) - 1] == '/') continue;  // a folder entry
    IndexEntry entry;
    entry.name = raw;
    entry.zip_index = static_cast<zip_uint64_t>(i);
    source->index.emplace(zw::MemberKey(normalised), std::move(entry));
  }
  return source;
}

std::unique_ptr<ArchiveSource> OpenFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto source = std::make_unique<ArchiveSource>();
  source->root = path;
  std::vector<std::pair<std::string, std::string>> found;  // relative name, disk path
  fs::recursive_directory_iterator it(path, fs::directory_options::none, ec);
  if (ec) return nullptr;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) return nullptr;
    // Links could lead out of the folder: only plain files inside it count.
    if (it->is_symlink(ec)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::string relative = fs::relative(it->path(), path, ec).generic_string();
    if (ec) continue;
    found.emplace_back(relative, it->path().string());
  }
  // Sorted, so that names differing only in case resolve the same way every time.
  std::sort(found.begin(), found.end());
  for (auto& [relative, disk] : found) {
    std::string normalised;
    if (!zw::NormaliseMemberName(relative, &normalised)) continue;
    IndexEntry entry;
    entry.name = relative;
    entry.disk_path = disk;
    source->index.emplace(zw::MemberKey(normalised), std::move(entry));
  }
  return source;
}

}  // namespace

struct ArcContainer {
  std::string name;
  std::vector<std::unique_ptr<ArchiveSource>> archives;

  struct Note {
    std::string name;
    bool found;
  };
  bool noting = false;
  std::mutex notesLock;  // the video library reads on its own thread
  std::vector<Note> notes;
  std::unordered_map<std::string, size_t> noted;  // name as asked -> index in notes

  // Reads a member whole; false when no archive holds it or the read fails.
  bool Load(const char* member_name, std::string* spelled, std::vector<uint8_t>* data) {
    const bool found = Find(member_name, spelled, data);
    if (noting && member_name != nullptr) NoteRequest(member_name, found);
    return found;
  }

  bool Find(const char* member_name, std::string* spelled, std::vector<uint8_t>* data) {
    std::string normalised;
    if (member_name == nullptr || !zw::NormaliseMemberName(member_name, &normalised)) return false;
    std::string key = zw::MemberKey(normalised);
    for (auto& archive : archives) {
      auto it = archive->index.find(key);
      if (it == archive->index.end()) continue;
      if (!archive->ReadMember(it->second, data)) return false;
      *spelled = it->second.name;
      return true;
    }
    return false;
  }

  // A name found once counts as found.
  void NoteRequest(const char* member_name, bool found) {
    std::lock_guard<std::mutex> guard(notesLock);
    auto [it, added] = noted.emplace(member_name, notes.size());
    if (added) {
      notes.push_back({member_name, found});
    } else if (found) {
      notes[it->second].found = true;
    }
  }
};

struct ArcMember {
  std::string name;
  std::vector<uint8_t> data;
  int32_t position = 0;
};

struct ArcMapping {
  std::vector<uint8_t> data;
};

struct CprFile {
  ArcMember member;
};

namespace {

int32_t ReadFrom(ArcMember* m, void* destination, int32_t count) {
  if (m == nullptr || destination == nullptr || count <= 0) return 0;
  int32_t left = static_cast<int32_t>(m->data.size()) - m->position;
  int32_t n = std::min(count, std::max(left, 0));
  if (n > 0) std::memcpy(destination, m->data.data() + m->position, static_cast<size_t>(n));
  m->position += n;
  return n;
}

int32_t SeekIn(ArcMember* m, int32_t offset, int origin) {
  if (m == nullptr) return -1;
  int64_t length = static_cast<int64_t>(m->data.size());
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = m->position; break;
    case 2: base = length; break;
    default: return -1;
  }
  int64_t target = std::clamp<int64_t>(base + offset, 0, length);
  m->position = static_cast<int32_t>(target);
  return m->position;
}

}  // namespace

extern "C" {

ArcContainer* arc_CreateContainerEx(const char* name, int /*flags*/) {
  auto* c = new (std::nothrow) ArcContainer;
  if (c != nullptr && name != nullptr) c->name = name;
  return c;
}

int arc_AppendArchive(ArcContainer* container, const char* path) {
  if (container == nullptr || path == nullptr) return 0;
  std::string resolved = zw::ResolveExistingPath(path);
  if (resolved.empty()) return 0;
  std::error_code ec;
  std::unique_ptr<ArchiveSource> source =
      std::filesystem::is_directory(resolved, ec) ? OpenFolder(resolved) : OpenZip(resolved);
  if (!source) return 0;
  container->archives.push_back(std::move(source));
  return 1;
}

void arc_ReleaseContainer(ArcContainer* container) { delete container; }

ArcMember* arc_CreateFile(ArcContainer* container, const char* name) {
  if (container == nullptr) return nullptr;
  auto member = std::make_unique<ArcMember>();
  if (!container->Load(name, &member->name, &member->data)) return nullptr;
  if (member->data.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  return member.release();
}

int32_t arc_Read(ArcMember* member, void* destination, int32_t count) {
  return ReadFrom(member, destination, count);
}

int32_t arc_Seek(ArcMember* member, int32_t offset, int origin) {
  return SeekIn(member, offset, origin);
}

int32_t arc_FileLength(ArcMember* member) {
  return member == nullptr ? 0 : static_cast<int32_t>(member->data.size());
}

const char* arc_FileName(ArcMember* member) {
  return member == nullptr ? "" : member->name.c_str();
}

void arc_ReleaseFile(ArcMember* member) { delete member; }

ArcMapping* arc_CreateMemMapped(ArcContainer* container, const char* name, const void** data,
                                int32_t* length) {
  if (container == nullptr || data == nullptr || length == nullptr) return nullptr;
  auto mapping = std::make_unique<ArcMapping>();
  std::string spelled;
  if (!container->Load(name, &spelled, &mapping->data)) return nullptr;
  if (mapping->data.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  *data = mapping->data.data();
  *length = static_cast<int32_t>(mapping->data.size());
  return mapping.release();
}

void arc_ReleaseMemMapped(ArcContainer* /*container*/, ArcMapping* mapping) { delete mapping; }

CprFile* cpr_OpenFile(const char* name, ArcContainer* container) {
  if (container == nullptr) return nullptr;
  auto file = std::make_unique<CprFile>();
  if (!container->Load(name, &file->member.name, &file->member.data)) return nullptr;
  if (file->member.data.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  return file.release();
}

int32_t cpr_ReadFromFile(CprFile* file, void* destination, int32_t count) {
  return file == nullptr ? 0 : ReadFrom(&file->member, destination, count);
}

int32_t cpr_SeekFile(CprFile* file, int32_t offset, int origin) {
  return file == nullptr ? -1 : SeekIn(&file->member, offset, origin);
}

int32_t cpr_GetFileLength(CprFile* file) {
  return file == nullptr ? 0 : static_cast<int32_t>(file->member.data.size());
}

void cpr_CloseFile(CprFile* file) { delete file; }

void arc_NoteRequests(ArcContainer* container, int on) {
  if (container == nullptr) return;
  std::lock_guard<std::mutex> guard(container->notesLock);
  container->noting = on != 0;
  if (container->noting) {
    container->notes.clear();
    container->noted.clear();
  }
}

int32_t arc_NotedCount(ArcContainer* container) {
  if (container == nullptr) return 0;
  std::lock_guard<std::mutex> guard(container->notesLock);
  return static_cast<int32_t>(container->notes.size());
}

const char* arc_NotedName(ArcContainer* container, int32_t index, int* found) {
  if (container == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(container->notesLock);
  if (index < 0 || static_cast<size_t>(index) >= container->notes.size()) return nullptr;
  const auto& note = container->notes[static_cast<size_t>(index)];
  if (found != nullptr) *found = note.found ? 1 : 0;
  return note.name.c_str();
}

}  // extern "C"
