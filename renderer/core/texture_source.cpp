/*
 * Gives texture loading one way to read bytes, whether they lie in a mapped archive member, must
 * be read from an open one, or form a range of another source. TextureSource_Open prefers a
 * mapping and falls back to reading. A successful Acquire holds a reference until the same pointer
 * is given to Release, so the source outlives the bytes it lent. The last reference deletes the
 * object.
 */
#include "renderer/core/texture_source.h"

#include <cstdlib>

#include "platform/archive/archive.h"

namespace prs {

TextureDataSource::TextureDataSource(const char* name, const uint8_t* data, int length)
    : name_(name ? name : ""), data_(data), length_(length > 0 ? length : 0) {}

TextureDataSource::~TextureDataSource() = default;

void TextureDataSource::ReleaseRef() {
  if (--references_ <= 0) delete this;
}

const uint8_t* TextureDataSource::Acquire(int offset, int size) {
  // Subtracting avoids the overflow that offset + size could cause. With length 100 and offset 90,
  // size 10 passes and 11 fails.
  if (!data_ || offset < 0 || size < 0 || offset > length_ || size > length_ - offset) {
    return nullptr;
  }
  AddRef();
  ++acquires_;
  return data_ + offset;
}

void TextureDataSource::Release(const uint8_t* bytes) {
  if (!bytes) return;
  // The count drops first, because ReleaseRef may delete this object.
  --acquires_;
  ReleaseRef();
}

MappedMemberSource::MappedMemberSource(ArcContainer* archive, ArcMapping* mapping, const char* name,
                                       const uint8_t* data, int length)
    : TextureDataSource(name, data, length), archive_(archive), mapping_(mapping) {}

MappedMemberSource::~MappedMemberSource() { arc_ReleaseMemMapped(archive_, mapping_); }

ArchiveMemberSource::ArchiveMemberSource(ArcContainer* archive, ArcMember* member, const char* name,
                                         int length)
    : TextureDataSource(name, nullptr, length), archive_(archive), member_(member) {}

ArchiveMemberSource::~ArchiveMemberSource() { CloseMember(); }

const uint8_t* ArchiveMemberSource::Acquire(int offset, int size) {
  AddRef();
  // The member is reopened by name if CloseMember has closed it.
  if (!member_) member_ = arc_CreateFile(archive_, name_.c_str());
  if (!member_ || offset < 0 || size < 0 || offset > length_ || size > length_ - offset) {
    ReleaseRef();
    return nullptr;
  }
  if (arc_Seek(member_, offset, 0) != offset) {
    ReleaseRef();
    return nullptr;
  }
  // Asks for at least one byte, since malloc(0) may return null and look like a failure.
  auto* buffer = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
  if (!buffer) {
    ReleaseRef();
    return nullptr;
  }
  // A short read fails the acquire, so a truncated member never decodes stale bytes.
  if (arc_Read(member_, buffer, size) != size) {
    std::free(buffer);
    ReleaseRef();
    return nullptr;
  }
  ++acquires_;
  return buffer;
}

void ArchiveMemberSource::Release(const uint8_t* bytes) {
  if (!bytes) return;
  --acquires_;
  std::free(const_cast<uint8_t*>(bytes));
  ReleaseRef();
}

void ArchiveMemberSource::CloseMember() {
  if (member_) {
    arc_ReleaseFile(member_);
    member_ = nullptr;
  }
}

SubRangeSource::SubRangeSource(const char* extension, int offset, int length,
                               TextureDataSource* parent)
    : TextureDataSource(extension, nullptr, length), parent_(parent), base_(offset) {
  parent_->AddRef();
}

SubRangeSource::~SubRangeSource() { parent_->ReleaseRef(); }

const uint8_t* SubRangeSource::Acquire(int offset, int size) {
  if (offset < 0 || size < 0 || offset > length_ || size > length_ - offset) return nullptr;
  AddRef();
  // The range was checked against this source's own length; the base then shifts it: base 128 and
  // offset 16 read from 144 in the parent.
  const uint8_t* bytes = parent_->Acquire(base_ + offset, size);
  if (!bytes) {
    ReleaseRef();
    return nullptr;
  }
  ++acquires_;
  return bytes;
}

void SubRangeSource::Release(const uint8_t* bytes) {
  if (!bytes) return;
  --acquires_;
  // The parent takes its bytes back before ReleaseRef, which may delete this object and drop its
  // hold on the parent.
  parent_->Release(bytes);
  ReleaseRef();
}

TextureDataSource* TextureSource_Open(const char* name, ArcContainer* archive) {
  if (!name || !archive) return nullptr;
  const void* data = nullptr;
  int32_t length = 0;
  if (ArcMapping* mapping = arc_CreateMemMapped(archive, name, &data, &length)) {
    return new MappedMemberSource(archive, mapping, name, static_cast<const uint8_t*>(data),
                                  length);
  }
  ArcMember* member = arc_CreateFile(archive, name);
  if (!member) return nullptr;
  // The archive's own name for the member is preferred, and it is the one used for reopening.
  const char* memberName = arc_FileName(member);
  return new ArchiveMemberSource(archive, member, memberName ? memberName : name,
                                 arc_FileLength(member));
}

}  // namespace prs
