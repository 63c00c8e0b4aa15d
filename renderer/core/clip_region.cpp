/*
 * Keeps a set of rectangles in a tree of pool nodes and edits it by cutting and merging. AddRect
 * and SubtractRect select the stored rectangles near the change, cut the new or old ones into
 * pieces on newPieces_, then pass each piece to MergeOrInsert, which either stores it or grows a
 * neighbour that goes on mergeList_ for another round. Siblings are sorted by left edge and a
 * child's x range lies inside its parent's, which lets searches skip subtrees. Selection and work
 * links run through the nodes themselves, so an edit invalidates a running rectangle iteration.
 */
#include "renderer/core/clip_region.h"

#include <algorithm>
#include <cstring>

#include "renderer/core/block_pool.h"

namespace prs {
namespace {

// Region nodes of every region come from one pool, which keeps its chunks for the library's
// lifetime.
CFixedMemBlockManager& NodePool() {
  static CFixedMemBlockManager pool;
  return pool;
}
int g_regionCount = 0;

// Insert's length estimate has to exceed this before it asks Split to regroup a list.
constexpr int kMaxListLength = 16;

// Groups are zero-height nodes that only bundle siblings by x range. A stored rectangle cannot
// look like one: empty input is refused and cuts fall strictly inside, so its bottom is always
// greater than its top.
bool IsGroup(const RegionNode* n) { return n->rect.top == 0 && n->rect.bottom == 0; }

// Equal edges count as inside, and y is ignored because nesting goes by x range alone.
bool WithinX(const ClipRect& inner, const ClipRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right;
}

}  // namespace

bool Rect_IsEmpty(const ClipRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Rect_Overlaps(const ClipRect& a, const ClipRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Disjoint inputs give an inverted rectangle, not a zero one: {0,0,10,10} with {20,0,30,10} gives
// {20,0,10,10}, which Rect_IsEmpty reports as empty.
ClipRect Rect_Intersect(const ClipRect& a, const ClipRect& b) {
  return ClipRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

// Growing a query by 1 makes rectangles that merely touch it count as overlapping, which is how
// merge candidates are found.
ClipRect Rect_Grow(const ClipRect& r, int by) {
  return ClipRect{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

bool Rect_Equal(const ClipRect& a, const ClipRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

CClipRegion::CClipRegion() {
  // IsSetUp matters when the count returns to zero and a new region is created: the pool still
  // exists then and must not be set up again.
  if (g_regionCount == 0 && !NodePool().IsSetUp()) NodePool().Setup(32, sizeof(RegionNode));
  ++g_regionCount;
}

CClipRegion::~CClipRegion() {
  FreeSubtree(root_.firstChild);
  root_.firstChild = nullptr;
  --g_regionCount;
}

RegionNode* CClipRegion::NewNode(const ClipRect& r) {
  auto* node = static_cast<RegionNode*>(NodePool().Alloc());
  if (!node) return nullptr;
  node->rect = r;
  ++nodeCount_;
  return node;
}

void CClipRegion::FreeNode(RegionNode* node) {
  NodePool().Free(node);
  --nodeCount_;
}

void CClipRegion::FreeSubtree(RegionNode* first) {
  while (first) {
    // Read before the node goes back to the pool.
    RegionNode* next = first->nextSibling;
    FreeSubtree(first->firstChild);
    FreeNode(first);
    first = next;
  }
}

// ---- selection ----

void CClipRegion::ClearSelection() {
  // Has to run while the selected nodes still exist, since it clears links inside them; Reset
  // therefore calls it before freeing the tree.
  for (RegionNode* n = selection_; n;) {
    RegionNode* next = n->selNext;
    n->selPrev = n->selNext = nullptr;
    n = next;
  }
  selection_ = nullptr;
  selectedCount_ = 0;
  // State 0 makes the next Select rebuild even for an unchanged query.
  selectionState_ = 0;
}

void CClipRegion::AddToSelection(RegionNode* node) {
  node->selPrev = nullptr;
  node->selNext = selection_;
  if (selection_) selection_->selPrev = node;
  selection_ = node;
  ++selectedCount_;
}

// A node without selPrev is either the head or not selected at all; the comparison with selection_
// tells the two apart.
void CClipRegion::RemoveFromSelection(RegionNode* node) {
  if (node->selPrev) {
    node->selPrev->selNext = node->selNext;
  } else if (selection_ == node) {
    selection_ = node->selNext;
  } else {
    return;  // not selected
  }
  if (node->selNext) node->selNext->selPrev = node->selPrev;
  node->selPrev = node->selNext = nullptr;
  --selectedCount_;
}

void CClipRegion::Select(const ClipRect& query) {
  // State 2 means the selection still matches query_ and can be reused. SelectAll leaves state 0,
  // so its result is never mistaken for a query's.
  if (selectionState_ == 2 && Rect_Equal(query, query_)) return;
  ClearSelection();
  query_ = query;
  if (Rect_IsEmpty(query)) return;
  struct Walker {
    CClipRegion* region;
    const ClipRect& q;
    void Walk(RegionNode* list) {
      for (RegionNode* e = list; e; e = e->nextSibling) {
        // Siblings are sorted by left edge, so no later one can reach the query either.
        if (e->rect.left >= q.right) break;
        // The children lie within this node's x range, so the whole subtree is skipped with it.
        if (e->rect.right <= q.left) continue;
        if (!IsGroup(e) && Rect_Overlaps(e->rect, q)) region->AddToSelection(e);
        // Visited even when this node misses the query in y, because a parent bounds its children
        // only in x.
        Walk(e->firstChild);
      }
    }
  } walker{this, query};
  walker.Walk(root_.firstChild);
  selectionState_ = 2;
}

void CClipRegion::SelectAll() {
  ClearSelection();
  struct Walker {
    CClipRegion* region;
    void Walk(RegionNode* list) {
      for (RegionNode* e = list; e; e = e->nextSibling) {
        if (!IsGroup(e)) region->AddToSelection(e);
        Walk(e->firstChild);
      }
    }
  } walker{this};
  walker.Walk(root_.firstChild);
}

// ---- tree ----

void CClipRegion::Insert(RegionNode* owner, RegionNode* node) {
  // Sorts by left edge and nests by x range. A node spanning 20 to 40 descends into a sibling
  // spanning 0 to 100, but takes a sibling spanning 25 to 30 as its own child.
  for (;;) {
    RegionNode** link = &owner->firstChild;
    int passed = 0;
    RegionNode* descend = nullptr;
    while (*link && (*link)->rect.left < node->rect.left) {
      if (WithinX(node->rect, (*link)->rect)) {
        descend = *link;
        break;
      }
      ++passed;
      link = &(*link)->nextSibling;
    }
    if (descend) {
      owner = descend;
      continue;
    }
    node->nextSibling = *link;
    *link = node;
    // Following nodes that lie within the new node's x range move under it.
    int count = passed + 2;
    RegionNode** follow = &node->nextSibling;
    while (*follow && (*follow)->rect.left <= node->rect.right) {
      RegionNode* f = *follow;
      if (WithinX(f->rect, node->rect) && f != node) {
        *follow = f->nextSibling;
        f->nextSibling = nullptr;
        // The moved node keeps its own children; the recursion gives it its sorted place below the
        // new node.
        Insert(node, f);
        --count;
      } else {
        ++count;
        follow = &f->nextSibling;
      }
    }
    // The count covers the siblings passed and those up to the node's right edge, so it is an
    // estimate of the list's length.
    if (count > kMaxListLength && splitting_) Split(owner);
    return;
  }
}

// Descends only where the x range contains the node's, so node->rect must still be the one it was
// inserted with.
bool CClipRegion::Unlink(RegionNode* owner, RegionNode* node) {
  for (RegionNode** link = &owner->firstChild; *link; link = &(*link)->nextSibling) {
    if (*link == node) {
      *link = node->nextSibling;
      node->nextSibling = nullptr;
      return true;
    }
    if (WithinX(node->rect, (*link)->rect) && Unlink(*link, node)) return true;
  }
  return false;
}

// The node's children stay in the region: each is inserted again from the root, together with its
// own subtree.
void CClipRegion::RemoveFromTree(RegionNode* node) {
  if (!Unlink(&root_, node)) return;
  RegionNode* child = node->firstChild;
  node->firstChild = nullptr;
  while (child) {
    RegionNode* next = child->nextSibling;
    child->nextSibling = nullptr;
    Insert(&root_, child);
    child = next;
  }
}

// Bundles a long list under two groups, one for each half of its span. For a span of 0 to 100 the
// groups cover 0 to 50 and 50 to 100; Insert moves the children lying inside a half under its
// group, while a child spanning 40 to 60 stays outside both.
void CClipRegion::Split(RegionNode* owner) {
  // The root's rectangle is all zero and so passes for a group; without the exemption the top list
  // could never be split.
  if (owner != &root_ && IsGroup(owner)) return;
  RegionNode* first = owner->firstChild;
  if (!first) return;
  RegionNode* last = first;
  while (last->nextSibling) last = last->nextSibling;
  const int a = first->rect.left;
  const int b = last->rect.right;
  // A span of 1 would give a first group of zero width.
  if (b - a < 2) return;
  const int mid = a + (b - a) / 2;
  const bool saved = splitting_;
  // Otherwise placing the groups through Insert could call Split again.
  splitting_ = false;
  RegionNode* groups[2] = {NewNode(ClipRect{a, 0, mid, 0}), NewNode(ClipRect{mid, 0, b, 0})};
  for (RegionNode* g : groups) {
    if (g) Insert(owner, g);
  }
  // A group that took no children would only lengthen the walk.
  for (RegionNode* g : groups) {
    if (g && !g->firstChild && Unlink(owner, g)) FreeNode(g);
  }
  splitting_ = saved;
}

// ---- cutting ----

void CClipRegion::CutAdd(ClipRect r, RegionNode* from) {
  // Reduces r to the parts that no selected rectangle covers. The recursion starts at the current
  // node because r is already clear of the earlier ones.
  RegionNode* s = from;
  while (s) {
    const ClipRect& sr = s->rect;
    const bool yOverlap = sr.top < r.bottom && r.top < sr.bottom;
    // With {0,0,10,10} stored, adding {5,0,20,10} cuts at x 10: {10,0,20,10} recurses and becomes
    // a piece, and r shrinks to {5,0,10,10}, which the covered test then drops.
    if (r.left < sr.right && sr.right < r.right && yOverlap) {
      CutAdd(ClipRect{sr.right, r.top, r.right, r.bottom}, s);
      r.right = sr.right;
    } else if (r.left < sr.left && sr.left < r.right && yOverlap) {
      CutAdd(ClipRect{sr.left, r.top, r.right, r.bottom}, s);
      r.right = sr.left;
    } else if (r.left < sr.right && sr.left < r.right) {
      // If the two still overlap in y here, r lies within the node's x range, so only horizontal
      // cuts remain.
      if (r.top < sr.top && sr.top < r.bottom) {
        CutAdd(ClipRect{r.left, sr.top, r.right, r.bottom}, s);
        r.bottom = sr.top;
      } else if (r.top < sr.bottom && sr.bottom < r.bottom) {
        CutAdd(ClipRect{r.left, sr.bottom, r.right, r.bottom}, s);
        r.bottom = sr.bottom;
      } else if (sr.left <= r.left && r.left < sr.right && sr.top <= r.top && r.top < sr.bottom) {
        return;  // covered
      } else {
        s = s->selNext;
      }
    } else {
      s = s->selNext;
    }
  }
  RegionNode* piece = NewNode(r);
  if (!piece) return;
  // The piece only waits on this list; it enters the tree later, so the cutting never meets its
  // own output.
  piece->work = newPieces_;
  newPieces_ = piece;
}

// Each cut hands one side to a recursive call and loops on the other until the rest is clear of r
// or inside it. Taking {10,10,20,20} out of {0,0,30,30} leaves {20,0,30,30}, {0,0,10,30},
// {10,0,20,10} and {10,20,20,30}.
void CClipRegion::CutSubtract(ClipRect e, const ClipRect& r) {
  while (e.left < r.right && e.top < r.bottom && r.left < e.right && r.top < e.bottom) {
    if (e.left < r.right && r.right < e.right) {
      CutSubtract(ClipRect{e.left, e.top, r.right, e.bottom}, r);
      e.left = r.right;
    } else if (e.left < r.left && r.left < e.right) {
      CutSubtract(ClipRect{e.left, e.top, r.left, e.bottom}, r);
      e.left = r.left;
    } else if (e.top < r.top && r.top < e.bottom) {
      CutSubtract(ClipRect{e.left, e.top, e.right, r.top}, r);
      e.top = r.top;
    } else if (!(e.top < r.bottom && r.bottom < e.bottom)) {
      return;  // covered
    } else {
      CutSubtract(ClipRect{e.left, e.top, e.right, r.bottom}, r);
      e.top = r.bottom;
    }
  }
  RegionNode* piece = NewNode(e);
  if (!piece) return;
  piece->work = newPieces_;
  newPieces_ = piece;
}

// Looks for a selected rectangle sharing a full edge with the node, so that the union is again a
// rectangle: {0,0,10,10} and {10,0,20,10} become {0,0,20,10}. The neighbour is grown and queued,
// as its new shape may fit a further one; on success the caller frees the node.
bool CClipRegion::Merge(RegionNode* node) {
  const ClipRect& n = node->rect;
  for (RegionNode* p = selection_; p; p = p->selNext) {
    const ClipRect& pr = p->rect;
    const bool sameX = pr.left == n.left && pr.right == n.right;
    bool found = false;
    if (!sameX) {
      found =
          pr.top == n.top && pr.bottom == n.bottom && (pr.left == n.right || pr.right == n.left);
    } else {
      found = pr.top == n.bottom || pr.bottom == n.top;
    }
    if (!found) continue;
    RemoveFromSelection(p);
    // Has to come before p->rect changes, because Unlink finds p by its old x range.
    RemoveFromTree(p);
    p->rect = ClipRect{std::min(pr.left, n.left), std::min(pr.top, n.top),
                       std::max(pr.right, n.right), std::max(pr.bottom, n.bottom)};
    p->work = mergeList_;
    mergeList_ = p;
    return true;
  }
  return false;
}

void CClipRegion::MergeOrInsert(RegionNode* node) {
  node->work = nullptr;
  if (Merge(node)) {
    FreeNode(node);
    return;
  }
  node->firstChild = nullptr;
  node->nextSibling = nullptr;
  Insert(&root_, node);
  // Keeps the selection in step with the tree, so that the following pieces can merge with this
  // one.
  if (selectionState_ == 2 && Rect_Overlaps(node->rect, query_)) AddToSelection(node);
}

// The queued node is outside the tree, so the fresh selection cannot contain it. The loop ends
// because a merge frees one node and an insertion shortens the list.
void CClipRegion::DrainMergeList() {
  while (mergeList_) {
    RegionNode* m = mergeList_;
    mergeList_ = m->work;
    Select(Rect_Grow(m->rect, 1));
    MergeOrInsert(m);
  }
}

int CClipRegion::AddRect(const ClipRect& r) {
  if (Rect_IsEmpty(r)) return addCount_;
  Select(r);
  splitting_ = true;
  CutAdd(r, selection_);
  splitting_ = false;
  while (newPieces_) {
    RegionNode* piece = newPieces_;
    newPieces_ = piece->work;
    MergeOrInsert(piece);
  }
  DrainMergeList();
  ClearSelection();
  return ++addCount_;
}

int CClipRegion::SubtractRect(const ClipRect& r) {
  if (Rect_IsEmpty(r)) return 0;
  // One unit wider than r, so that rectangles touching it are at hand for merging with the
  // leftovers; the overlap test below keeps them from being cut.
  Select(Rect_Grow(r, 1));
  splitting_ = true;
  for (RegionNode* s = selection_; s;) {
    // RemoveFromSelection clears the node's links, so the successor is saved first.
    RegionNode* next = s->selNext;
    if (Rect_Overlaps(s->rect, r)) {
      RemoveFromSelection(s);
      RemoveFromTree(s);
      CutSubtract(s->rect, r);
      FreeNode(s);
    }
    s = next;
  }
  splitting_ = false;
  while (newPieces_) {
    RegionNode* piece = newPieces_;
    newPieces_ = piece->work;
    MergeOrInsert(piece);
  }
  DrainMergeList();
  ClearSelection();
  ++subtractCount_;
  return 0;
}

// The flag is separate from the rectangle, so empty bounds are a setting of their own and select
// nothing.
void CClipRegion::SetBoundsRect(const ClipRect* r) {
  if (r) {
    bounds_ = *r;
    boundsSet_ = true;
  } else {
    bounds_ = ClipRect{};
    boundsSet_ = false;
  }
}

int CClipRegion::GetSelectionCount() { return selectedCount_; }

RegionNode* CClipRegion::GetRectList() {
  if (boundsSet_) {
    Select(bounds_);
  } else {
    SelectAll();
  }
  return selection_;
}

// The result points into the node, so it holds only until the region is edited.
const ClipRect* CClipRegion::NextRect(RegionNode** iterator) {
  if (!iterator || !*iterator) return nullptr;
  RegionNode* node = *iterator;
  *iterator = node->selNext;
  return &node->rect;
}

void CClipRegion::Reset() {
  ClearSelection();
  FreeSubtree(root_.firstChild);
  root_.firstChild = nullptr;
  newPieces_ = mergeList_ = nullptr;
  addCount_ = subtractCount_ = nodeCount_ = selectedCount_ = reserved_ = 0;
}

int CClipRegion::GetInfo(ClipperInfo* out) {
  if (!out) return 0;
  out->addCount = addCount_;
  out->subtractCount = subtractCount_;
  out->nodeCount = nodeCount_;
  out->selectedCount = selectedCount_;
  out->reserved = reserved_;
  return 1;
}

// Appends the copies in source order, so sorting and nesting carry over without going through
// Insert.
void CClipRegion::CopyTree(RegionNode* destinationOwner, const RegionNode* sourceOwner) {
  RegionNode** tail = &destinationOwner->firstChild;
  while (*tail) tail = &(*tail)->nextSibling;
  for (const RegionNode* s = sourceOwner->firstChild; s; s = s->nextSibling) {
    RegionNode* copy = NewNode(s->rect);
    if (!copy) return;
    *tail = copy;
    tail = &copy->nextSibling;
    CopyTree(copy, s);
  }
}

void CClipRegion::CopyFrom(const CClipRegion& source) {
  if (&source == this) return;
  Reset();
  CopyTree(&root_, &source.root_);
  query_ = source.query_;
  addCount_ = source.addCount_;
  subtractCount_ = source.subtractCount_;
  nodeCount_ = source.nodeCount_;
  reserved_ = source.reserved_;
  bounds_ = source.bounds_;
  boundsSet_ = source.boundsSet_;
  // The copied nodes are not selected, so the copied query_ must not pass for a current selection.
  selectionState_ = 0;
  selectedCount_ = 0;
}

// Prunes like Select but stops at the first hit and leaves the selection untouched.
int CClipRegion::IsRectVisible(const ClipRect& r) {
  if (Rect_IsEmpty(r)) return 0;
  struct Walker {
    const ClipRect& q;
    bool Walk(const RegionNode* list) {
      for (const RegionNode* e = list; e; e = e->nextSibling) {
        if (e->rect.left >= q.right) break;
        if (e->rect.right <= q.left) continue;
        if (!IsGroup(e) && Rect_Overlaps(e->rect, q)) return true;
        if (Walk(e->firstChild)) return true;
      }
      return false;
    }
  } walker{r};
  return walker.Walk(root_.firstChild) ? 1 : 0;
}

// Groups are walked through but not counted, so the result can be lower than nodeCount_.
int CClipRegion::RectangleCount() const {
  struct Walker {
    int Count(const RegionNode* list) const {
      int n = 0;
      for (const RegionNode* e = list; e; e = e->nextSibling) {
        if (!IsGroup(e)) ++n;
        n += Count(e->firstChild);
      }
      return n;
    }
  } walker;
  return walker.Count(root_.firstChild);
}

int CNoClipRegion::GetInfo(ClipperInfo* out) {
  // A zeroed record comes with a return of 0, where the base class returns 1 for a filled one.
  if (out) std::memset(out, 0, sizeof *out);
  return 0;
}

}  // namespace prs
