// Where a texture's bytes come from, kept so that its pixels can be dropped and reloaded:
// a mapped archive member, a member read on demand, or a sub-range of another source (the
// pictures inside a texture container). Sources are reference counted.
#pragma once

#include <cstdint>
#include <string>

struct ArcContainer;
struct ArcMapping;
struct ArcMember;

namespace prs {

class TextureDataSource {
 public:
  // One reference at creation.
  TextureDataSource(const char* name, const uint8_t* data, int length);
  virtual ~TextureDataSource();
  TextureDataSource(const TextureDataSource&) = delete;
  TextureDataSource& operator=(const TextureDataSource&) = delete;

  // size bytes from offset; null when they do not lie inside the source or cannot be read.
  // Takes a reference; give the bytes back with Release.
  virtual const uint8_t* Acquire(int offset, int size);
  virtual void Release(const uint8_t* bytes);
  virtual const char* GetName() const { return name_.c_str(); }
  virtual int GetOffset() const { return 0; }
  virtual void CloseMember() {}
  virtual ArcContainer* GetArchive() const { return nullptr; }

  int Length() const { return length_; }
  // The name the decoder chooses its format by.
  const char* DecoderName() const { return name_.c_str(); }
  int References() const { return references_; }
  int AcquireCount() const { return acquires_; }

  void AddRef() { ++references_; }
  // At 0 the source destroys itself.
  void ReleaseRef();

 protected:
  std::string name_;
  const uint8_t* data_ = nullptr;
  int length_ = 0;
  int references_ = 1;
  int acquires_ = 0;
};

class MappedMemberSource : public TextureDataSource {
 public:
  MappedMemberSource(ArcContainer* archive, ArcMapping* mapping, const char* name,
                     const uint8_t* data, int length);
  ~MappedMemberSource() override;
  ArcContainer* GetArchive() const override { return archive_; }

 private:
  ArcContainer* archive_;
  ArcMapping* mapping_;
};

class ArchiveMemberSource : public TextureDataSource {
 public:
  ArchiveMemberSource(ArcContainer* archive, ArcMember* member, const char* name, int length);
  ~ArchiveMemberSource() override;
  const uint8_t* Acquire(int offset, int size) override;
  void Release(const uint8_t* bytes) override;
  void CloseMember() override;
  ArcContainer* GetArchive() const override { return archive_; }
  bool MemberOpen() const { return member_ != nullptr; }

 private:
  ArcContainer* archive_;
  ArcMember* member_;
};

class SubRangeSource : public TextureDataSource {
 public:
  // Takes a reference to parent. The range must lie inside the parent.
  SubRangeSource(const char* extension, int offset, int length, TextureDataSource* parent);
  ~SubRangeSource() override;
  const uint8_t* Acquire(int offset, int size) override;
  void Release(const uint8_t* bytes) override;
  const char* GetName() const override { return parent_->GetName(); }
  int GetOffset() const override { return base_; }
  void CloseMember() override { parent_->CloseMember(); }
  ArcContainer* GetArchive() const override { return parent_->GetArchive(); }

 private:
  TextureDataSource* parent_;
  int base_;
};

// A mapped member when the archive maps it, else a member read on demand. Null without an
// archive or when it lacks the name.
TextureDataSource* TextureSource_Open(const char* name, ArcContainer* archive);

}  // namespace prs
