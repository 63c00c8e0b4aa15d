// Clip regions: sets of disjoint rectangles built by adding and subtracting rectangles, kept
// in a tree sorted by left edge so that a query walks only the lists whose x range reaches
// it. CNoClipRegion is the default clipper: it holds nothing and shows nothing.
#pragma once

#include "renderer/include/prs_types.h"

namespace prs {

bool Rect_IsEmpty(const ClipRect& r);
// Strict overlap: rectangles that only touch do not overlap.
bool Rect_Overlaps(const ClipRect& a, const ClipRect& b);
ClipRect Rect_Intersect(const ClipRect& a, const ClipRect& b);
ClipRect Rect_Grow(const ClipRect& r, int by);
bool Rect_Equal(const ClipRect& a, const ClipRect& b);

struct RegionNode {
  RegionNode* nextSibling;
  RegionNode* firstChild;
  RegionNode* selPrev;
  RegionNode* selNext;
  RegionNode* work;
  ClipRect rect;
};

class CClipRegion {
 public:
  CClipRegion();
  virtual ~CClipRegion();
  CClipRegion(const CClipRegion&) = delete;
  CClipRegion& operator=(const CClipRegion&) = delete;

  // Returns the add count.
  virtual int AddRect(const ClipRect& r);
  // Returns 0.
  virtual int SubtractRect(const ClipRect& r);
  // null clears the bounds.
  virtual void SetBoundsRect(const ClipRect* r);
  virtual int GetSelectionCount();
  // Head of the selection: the rectangles overlapping the bounds when set, else all.
  virtual RegionNode* GetRectList();
  // The rectangle of *iterator's node; advances it to the next selected node.
  virtual const ClipRect* NextRect(RegionNode** iterator);
  virtual void Reset();
  virtual int GetInfo(ClipperInfo* out);
  virtual void CopyTree(RegionNode* destinationOwner, const RegionNode* sourceOwner);
  virtual void CopyFrom(const CClipRegion& source);
  virtual int IsRectVisible(const ClipRect& r);

  // Every rectangle of the region (tests and the region walk).
  int RectangleCount() const;

 protected:
  void Select(const ClipRect& query);
  void SelectAll();
  void ClearSelection();
  void AddToSelection(RegionNode* node);
  void RemoveFromSelection(RegionNode* node);
  RegionNode* NewNode(const ClipRect& r);
  void FreeNode(RegionNode* node);
  void FreeSubtree(RegionNode* first);
  void Insert(RegionNode* owner, RegionNode* node);
  bool Unlink(RegionNode* owner, RegionNode* node);
  void RemoveFromTree(RegionNode* node);
  void Split(RegionNode* owner);
  void CutAdd(ClipRect r, RegionNode* from);
  void CutSubtract(ClipRect e, const ClipRect& r);
  bool Merge(RegionNode* node);
  void MergeOrInsert(RegionNode* node);
  void DrainMergeList();

  int addCount_ = 0;
  int subtractCount_ = 0;
  int nodeCount_ = 0;
  int selectedCount_ = 0;
  int reserved_ = 0;
  ClipRect query_{};
  RegionNode* newPieces_ = nullptr;
  RegionNode* mergeList_ = nullptr;
  RegionNode* selection_ = nullptr;
  RegionNode root_{};
  ClipRect bounds_{};
  bool boundsSet_ = false;
  int selectionState_ = 0;
  bool splitting_ = false;
};

class CNoClipRegion : public CClipRegion {
 public:
  int AddRect(const ClipRect&) override { return 0; }
  int SubtractRect(const ClipRect&) override { return 0; }
  void SetBoundsRect(const ClipRect*) override {}
  int GetSelectionCount() override { return 1; }
  RegionNode* GetRectList() override { return nullptr; }
  void Reset() override {}
  int GetInfo(ClipperInfo* out) override;
  void CopyFrom(const CClipRegion&) override {}
  int IsRectVisible(const ClipRect&) override { return 0; }
};

}  // namespace prs
