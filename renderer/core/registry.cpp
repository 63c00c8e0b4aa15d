/*
 * Keeps pointers in two structures at once: a doubly linked list between two sentinels, which
 * gives the order, and 256 singly linked hash chains, which make Contains quick. Each node sits in
 * both, so nodes enter through Link and leave through UnlinkNode, which also keep count_ in step.
 * Nodes come from the registry's own pool; the registered objects are never dereferenced or freed
 * here.
 */
#include "renderer/core/registry.h"

#include <cstring>

namespace prs {

// The name pointer is stored, not copied, so the text must outlive the registry. With the
// sentinels joined to each other, linking and unlinking need no null checks.
CObjectRegistry::CObjectRegistry(const char* name) : name_(name) {
  head_.next = &tail_;
  tail_.prev = &head_;
  pool_.Setup(16, sizeof(Node));
}

CObjectRegistry::~CObjectRegistry() { Clear(); }

// Adds up the bytes of the pointer value and keeps the low eight bits: 0x12345 gives 0x01 + 0x23 +
// 0x45 = 105.
int CObjectRegistry::BucketOf(const void* object) {
  unsigned char bytes[sizeof object];
  std::memcpy(bytes, &object, sizeof object);
  unsigned sum = 0;
  for (unsigned char b : bytes) sum += b;
  return static_cast<int>(sum & 0xFF);
}

void CObjectRegistry::Link(Node* node, Node* before) {
  const int bucket = BucketOf(node->key);
  node->bucketNext = buckets_[bucket];
  buckets_[bucket] = node;
  ++count_;
  node->next = before;
  node->prev = before->prev;
  before->prev->next = node;
  before->prev = node;
}

// When the pool yields no node the object is silently left out, and Contains will not find it.
void CObjectRegistry::Add(void* object) {
  auto* node = static_cast<Node*>(pool_.Alloc());
  if (!node) return;
  node->key = object;
  Link(node, &tail_);
}

void CObjectRegistry::AddHead(void* object) {
  auto* node = static_cast<Node*>(pool_.Alloc());
  if (!node) return;
  node->key = object;
  Link(node, head_.next);
}

void CObjectRegistry::UnlinkNode(Node* node) {
  Node** link = &buckets_[BucketOf(node->key)];
  while (*link && *link != node) link = &(*link)->bucketNext;
  if (*link) *link = node->bucketNext;
  --count_;
  // The links are read before Free, because the node must not be used once it is back in the pool.
  node->prev->next = node->next;
  node->next->prev = node->prev;
  pool_.Free(node);
}

int CObjectRegistry::Remove(void* object) {
  // The first node with the key in insertion order.
  for (Node* n = head_.next; n != &tail_; n = n->next) {
    if (n->key == object) {
      UnlinkNode(n);
      return 1;
    }
  }
  return 0;
}

bool CObjectRegistry::Contains(const void* object) const {
  for (Node* n = buckets_[BucketOf(object)]; n; n = n->bucketNext) {
    if (n->key == object) return true;
  }
  return false;
}

CObjectRegistry::Node* CObjectRegistry::First() const {
  return head_.next != &tail_ ? head_.next : nullptr;
}

CObjectRegistry::Node* CObjectRegistry::Next(Node* node) const {
  if (!node || node->next == &tail_) return nullptr;
  return node->next;
}

void* CObjectRegistry::At(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  Node* n = head_.next;
  while (index-- > 0) n = n->next;
  return n->key;
}

void* CObjectRegistry::RemoveFirst() {
  if (count_ == 0) return nullptr;
  // The key is copied out first, since UnlinkNode gives the node back to the pool.
  void* key = head_.next->key;
  UnlinkNode(head_.next);
  return key;
}

void* CObjectRegistry::RemoveLast() {
  if (count_ == 0) return nullptr;
  void* key = tail_.prev->key;
  UnlinkNode(tail_.prev);
  return key;
}

void CObjectRegistry::Clear() {
  while (count_ != 0) RemoveFirst();
}

// Constructed on first use so that objects made while the library loads can register.
CObjectRegistry& GlobalFontList() {
  static CObjectRegistry r("GlobalFontList");
  return r;
}
CObjectRegistry& GlobalTextureList() {
  static CObjectRegistry r("GlobalTextureList");
  return r;
}
CObjectRegistry& GlobalPRSObjectList() {
  static CObjectRegistry r("GlobalPRSObjectList");
  return r;
}
CObjectRegistry& GlobalZObjectList() {
  static CObjectRegistry r("GlobalZObjectList");
  return r;
}
CObjectRegistry& GlobalLightsList() {
  static CObjectRegistry r("GlobalLightsList");
  return r;
}

void Trace(int, const char*, ...) {}

}  // namespace prs
