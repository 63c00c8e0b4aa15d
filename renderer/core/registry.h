// Named registries of live renderer objects (insertion-ordered, hashed by pointer bytes), used
// to validate handles, walk live objects and free what callers left; and the trace logger,
// whose output does nothing.
#pragma once

#include <cstdint>

#include "renderer/core/block_pool.h"

namespace prs {

class CObjectRegistry {
 public:
  struct Node {
    void* key;
    Node* bucketNext;
    Node* next;
    Node* prev;
  };

  explicit CObjectRegistry(const char* name);
  ~CObjectRegistry();
  CObjectRegistry(const CObjectRegistry&) = delete;
  CObjectRegistry& operator=(const CObjectRegistry&) = delete;

  // Adds at the tail; an object added twice is held twice.
  void Add(void* object);
  void AddHead(void* object);
  // Unlinks the first node with that key; 0 when absent.
  int Remove(void* object);
  bool Contains(const void* object) const;
  // Ordered walk from the head; Next gives null after the last node.
  Node* First() const;
  Node* Next(Node* node) const;
  // The object at an index of the ordered list; null outside 0..count - 1.
  void* At(int index) const;
  void* RemoveFirst();
  void* RemoveLast();
  void Clear();
  int Count() const { return count_; }
  const char* Name() const { return name_; }

  static int BucketOf(const void* object);

 private:
  void Link(Node* node, Node* before);
  void UnlinkNode(Node* node);

  int count_ = 0;
  Node* buckets_[256] = {};
  Node head_{};  // sentinels of the ordered list
  Node tail_{};
  CFixedMemBlockManager pool_;
  const char* name_;
};

CObjectRegistry& GlobalFontList();
CObjectRegistry& GlobalTextureList();
CObjectRegistry& GlobalPRSObjectList();
CObjectRegistry& GlobalZObjectList();
CObjectRegistry& GlobalLightsList();

inline void Registry_AddTexture(void* t) { GlobalTextureList().Add(t); }
inline int Registry_RemoveTexture(void* t) { return GlobalTextureList().Remove(t); }
inline bool Registry_HasTexture(const void* t) { return GlobalTextureList().Contains(t); }
inline void Registry_AddFont(void* f) { GlobalFontList().Add(f); }
inline int Registry_RemoveFont(void* f) { return GlobalFontList().Remove(f); }
inline bool Registry_HasFont(const void* f) { return GlobalFontList().Contains(f); }
inline void Registry_AddObject(void* o) { GlobalPRSObjectList().Add(o); }
inline int Registry_RemoveObject(void* o) { return GlobalPRSObjectList().Remove(o); }
inline void Registry_ClearObjects() { GlobalPRSObjectList().Clear(); }
inline bool Registry_HasObject(const void* o) { return GlobalPRSObjectList().Contains(o); }
inline void Registry_AddZObject(void* o) { GlobalZObjectList().Add(o); }
inline int Registry_RemoveZObject(void* o) { return GlobalZObjectList().Remove(o); }
inline void Registry_ClearZObjects() { GlobalZObjectList().Clear(); }
inline bool Registry_HasZObject(const void* o) { return GlobalZObjectList().Contains(o); }
inline void Registry_AddLight(void* l) { GlobalLightsList().Add(l); }
inline int Registry_RemoveLight(void* l) { return GlobalLightsList().Remove(l); }

// The trace logger: every call does nothing.
void Trace(int level, const char* format, ...);

}  // namespace prs
