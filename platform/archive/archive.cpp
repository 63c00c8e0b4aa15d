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

// The largest member: its length is a 32-bit count.
constexpr uint64_t kMaxMemberSize = INT32_MAX;
// The largest member unpacked whole (mapped); no file the game maps comes near this.
constexpr uint64_t kMaxWholeSize = 1u << 30;
// Members up to this size are unpacked whole when they are opened, and their checksum is
// checked then; larger ones are unpacked only as far as they are read.
constexpr uint64_t kWholeMemberSize = 1u << 20;
// Deflate gives at most this many bytes for each byte it stores.
constexpr uint64_t kDeflateMostPerByte = 1032;
// What one step of unpacking takes.
constexpr size_t kChunk = 65536;

struct IndexEntry {
  std::string name;  // as the archive spells it
  zip_uint64_t zip_index = 0;
  std::string disk_path;  // folder archives only
};

// The bytes of one member as they are unpacked: zip's deflate stream or a disk file, read
// from the start.
class MemberStream {
 public:
  virtual ~MemberStream() = default;
  // Up to count bytes at the stream's position; 0 at the end, -1 when the member is damaged
  // (short, undecodable, or at the end its checksum does not match).
  virtual int64_t Next(uint8_t* to, size_t count) = 0;
  // After the member's last byte: whether nothing follows and its checksum matches.
  virtual bool EndsWell() = 0;
};

// Where a member stands: missing, held and readable, or held but damaged.
enum class Lookup { kMissing, kRead, kDamaged };

struct ArchiveSource {
  zip_t* zip = nullptr;
  std::string root;
  std::unordered_map<std::string, IndexEntry> index;
  std::mutex lock;  // libzip handles are not safe to share between threads

  ~ArchiveSource() {
    if (zip != nullptr) zip_discard(zip);
  }

  // Opens the member's bytes; null when the member is damaged. *length is its size.
  std::unique_ptr<MemberStream> Open(const std::shared_ptr<ArchiveSource>& self,
                                     const IndexEntry& entry, uint64_t* length);
};

class ZipStream : public MemberStream {
 public:
  ZipStream(std::shared_ptr<ArchiveSource> source, zip_file_t* file)
      : source_(std::move(source)), file_(file) {}
  ~ZipStream() override {
    std::lock_guard<std::mutex> guard(source_->lock);
    zip_fclose(file_);
  }
  int64_t Next(uint8_t* to, size_t count) override {
    std::lock_guard<std::mutex> guard(source_->lock);
    return zip_fread(file_, to, count);
  }
  bool EndsWell() override {
    // Reading past the end lets libzip compare the member's checksum.
    uint8_t extra;
    std::lock_guard<std::mutex> guard(source_->lock);
    return zip_fread(file_, &extra, 1) == 0;
  }

 private:
  std::shared_ptr<ArchiveSource> source_;  // the member outlives its container
  zip_file_t* file_;
};

class DiskStream : public MemberStream {
 public:
  explicit DiskStream(std::FILE* file) : file_(file) {}
  ~DiskStream() override { std::fclose(file_); }
  int64_t Next(uint8_t* to, size_t count) override {
    const size_t n = std::fread(to, 1, count, file_);
    if (n == 0 && std::ferror(file_)) return -1;
    return static_cast<int64_t>(n);
  }
  bool EndsWell() override {
    uint8_t extra;
    return std::fread(&extra, 1, 1, file_) == 0 && !std::ferror(file_);
  }

 private:
  std::FILE* file_;
};

std::unique_ptr<MemberStream> ArchiveSource::Open(const std::shared_ptr<ArchiveSource>& self,
                                                  const IndexEntry& entry, uint64_t* length) {
  if (zip == nullptr) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(entry.disk_path, ec);
    if (ec || size > kMaxMemberSize) return nullptr;
    std::FILE* f = std::fopen(entry.disk_path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    *length = size;
    return std::make_unique<DiskStream>(f);
  }
  std::lock_guard<std::mutex> guard(lock);
  zip_stat_t st;
  zip_stat_init(&st);
  const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
  if (zip_stat_index(zip, entry.zip_index, 0, &st) != 0 || (st.valid & needed) != needed)
    return nullptr;
  // The size in the headers is only a claim: it must be one the stored bytes can give.
  if (st.size > kMaxMemberSize) return nullptr;
  if (st.comp_method == ZIP_CM_STORE) {
    if (st.size != st.comp_size) return nullptr;
  } else if (st.comp_method == ZIP_CM_DEFLATE) {
    if (st.size > st.comp_size * kDeflateMostPerByte) return nullptr;
  } else {
    return nullptr;  // the container holds stored or deflated members only
  }
  zip_file_t* f = zip_fopen_index(zip, entry.zip_index, 0);
  if (f == nullptr) return nullptr;
  *length = st.size;
  return std::make_unique<ZipStream>(self, f);
}

// A member's bytes as far as they have been unpacked.
struct MemberBytes {
  std::vector<uint8_t> data;
  uint64_t length = 0;                 // the whole member's size
  std::unique_ptr<MemberStream> rest;  // null once every byte is in data
  bool damaged = false;

  // Unpacks up to the first `wanted` bytes; false when the member turned out damaged.
  bool Fill(uint64_t wanted) {
    wanted = std::min(wanted, length);
    if (damaged) return false;
    if (data.empty()) data.reserve(static_cast<size_t>(std::min(wanted, kWholeMemberSize)));
    uint8_t chunk[kChunk];
    while (rest != nullptr && data.size() < wanted) {
      const uint64_t left = length - data.size();
      const int64_t n = rest->Next(chunk, static_cast<size_t>(std::min<uint64_t>(kChunk, left)));
      if (n <= 0) return Fail();
      data.insert(data.end(), chunk, chunk + n);
    }
    if (rest != nullptr && data.size() == length) {
      if (!rest->EndsWell()) return Fail();
      rest.reset();
    }
    return true;
  }

  // A damaged member reads as nothing from then on.
  bool Fail() {
    damaged = true;
    rest.reset();
    data.clear();
    data.shrink_to_fit();
    return false;
  }
};

// Opens a member: one up to kWholeMemberSize (or any, when whole is asked) is unpacked and
// checked at once, a larger one when it is read.
Lookup OpenMember(const std::shared_ptr<ArchiveSource>& source, const IndexEntry& entry, bool whole,
                  MemberBytes* out) {
  uint64_t length = 0;
  std::unique_ptr<MemberStream> stream = source->Open(source, entry, &length);
  if (stream == nullptr || (whole && length > kMaxWholeSize)) return Lookup::kDamaged;
  out->data.clear();
  out->length = length;
  out->rest = std::move(stream);
  out->damaged = false;
  if (whole || length <= kWholeMemberSize) {
    if (!out->Fill(length)) return Lookup::kDamaged;
  }
  return Lookup::kRead;
}

std::shared_ptr<ArchiveSource> OpenZip(const std::string& path) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (z == nullptr) return nullptr;
  auto source = std::make_shared<ArchiveSource>();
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

std::shared_ptr<ArchiveSource> OpenFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto source = std::make_shared<ArchiveSource>();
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
  std::vector<std::shared_ptr<ArchiveSource>> archives;

  struct Note {
    std::string name;
    bool found;
  };
  bool noting = false;
  std::mutex notesLock;  // the video library reads on its own thread
  std::vector<Note> notes;
  std::unordered_map<std::string, size_t> noted;  // name as asked -> index in notes

  // Opens a member (unpacked whole when whole is set); kRead fills spelled and bytes.
  Lookup Load(const char* member_name, bool whole, std::string* spelled, MemberBytes* bytes) {
    const Lookup found = Find(member_name, whole, spelled, bytes);
    if (noting && member_name != nullptr) NoteRequest(member_name, found == Lookup::kRead);
    return found;
  }

  // The first archive that holds the name answers, also when its member is damaged.
  Lookup Find(const char* member_name, bool whole, std::string* spelled, MemberBytes* bytes) {
    const IndexEntry* entry = nullptr;
    std::shared_ptr<ArchiveSource> source = Holder(member_name, &entry);
    if (source == nullptr) return Lookup::kMissing;
    if (bytes == nullptr) return Lookup::kRead;
    const Lookup got = OpenMember(source, *entry, whole, bytes);
    if (got == Lookup::kRead) *spelled = entry->name;
    return got;
  }

  std::shared_ptr<ArchiveSource> Holder(const char* member_name, const IndexEntry** entry) {
    std::string normalised;
    if (member_name == nullptr || !zw::NormaliseMemberName(member_name, &normalised))
      return nullptr;
    const std::string key = zw::MemberKey(normalised);
    for (auto& archive : archives) {
      auto it = archive->index.find(key);
      if (it == archive->index.end()) continue;
      *entry = &it->second;
      return archive;
    }
    return nullptr;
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
  MemberBytes bytes;
  int32_t position = 0;
};

struct ArcMapping {
  MemberBytes bytes;
};

struct CprFile {
  ArcMember member;
};

namespace {

int32_t ReadFrom(ArcMember* m, void* destination, int32_t count) {
  if (m == nullptr || destination == nullptr || count <= 0) return 0;
  MemberBytes& b = m->bytes;
  const uint64_t end = static_cast<uint64_t>(m->position) + static_cast<uint64_t>(count);
  if (!b.Fill(end)) return 0;
  const int64_t left = static_cast<int64_t>(b.data.size()) - m->position;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(count, std::max<int64_t>(left, 0)));
  if (n > 0) std::memcpy(destination, b.data.data() + m->position, static_cast<size_t>(n));
  m->position += n;
  return n;
}

int32_t SeekIn(ArcMember* m, int32_t offset, int origin) {
  if (m == nullptr) return -1;
  const int64_t length = static_cast<int64_t>(m->bytes.length);
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = m->position; break;
    case 2: base = length; break;
    default: return -1;
  }
  const int64_t target = std::clamp<int64_t>(base + offset, 0, length);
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
  std::shared_ptr<ArchiveSource> source =
      std::filesystem::is_directory(resolved, ec) ? OpenFolder(resolved) : OpenZip(resolved);
  if (!source) return 0;
  container->archives.push_back(std::move(source));
  return 1;
}

void arc_ReleaseContainer(ArcContainer* container) { delete container; }

ArcMember* arc_CreateFile(ArcContainer* container, const char* name) {
  if (container == nullptr) return nullptr;
  auto member = std::make_unique<ArcMember>();
  if (container->Load(name, false, &member->name, &member->bytes) != Lookup::kRead) return nullptr;
  return member.release();
}

int32_t arc_Read(ArcMember* member, void* destination, int32_t count) {
  return ReadFrom(member, destination, count);
}

int32_t arc_Seek(ArcMember* member, int32_t offset, int origin) {
  return SeekIn(member, offset, origin);
}

int32_t arc_FileLength(ArcMember* member) {
  return member == nullptr ? 0 : static_cast<int32_t>(member->bytes.length);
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
  if (container->Load(name, true, &spelled, &mapping->bytes) != Lookup::kRead) return nullptr;
  *data = mapping->bytes.data.data();
  *length = static_cast<int32_t>(mapping->bytes.data.size());
  return mapping.release();
}

void arc_ReleaseMemMapped(ArcContainer* /*container*/, ArcMapping* mapping) { delete mapping; }

CprFile* cpr_OpenFile(const char* name, ArcContainer* container) {
  if (container == nullptr) return nullptr;
  auto file = std::make_unique<CprFile>();
  if (container->Load(name, false, &file->member.name, &file->member.bytes) != Lookup::kRead)
    return nullptr;
  return file.release();
}

int32_t cpr_ReadFromFile(CprFile* file, void* destination, int32_t count) {
  return file == nullptr ? 0 : ReadFrom(&file->member, destination, count);
}

int32_t cpr_SeekFile(CprFile* file, int32_t offset, int origin) {
  return file == nullptr ? -1 : SeekIn(&file->member, offset, origin);
}

int32_t cpr_GetFileLength(CprFile* file) {
  return file == nullptr ? 0 : static_cast<int32_t>(file->member.bytes.length);
}

int arc_HoldsFile(ArcContainer* container, const char* name) {
  if (container == nullptr) return 0;
  std::string spelled;
  return container->Find(name, false, &spelled, nullptr) == Lookup::kMissing ? 0 : 1;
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
