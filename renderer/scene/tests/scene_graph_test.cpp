/*
 * Builds small scenes through the prs_ calls and then reads the linked records directly, so it
 * pins down both the return codes and the fields behind them. The cases cover parent and sibling
 * links, z-object chains, the light list, geometry shared between clones, the scene memory counter
 * and drawing without a screen. Many steps build on the state left by the step before, so their
 * order within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "renderer/core/registry.h"
#include "renderer/scene/scene_graph.h"
#include "renderer/scene/scene_memory.h"
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {
namespace {

class SceneGraphTest : public SceneTest {};

TEST_F(SceneGraphTest, WorldsAndNullObjects) {
  WorldHandle w = prs_CreateWorld();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->type, PRS_OBJECT_WORLD);
  EXPECT_EQ(w->rotations[0].cachedAngle, 1234.0f);
  EXPECT_EQ(w->rotations[2].cosine, 1.0f);
  // The call returns the world that was active before it. The first one shows that creating w made
  // it active; the second returns null because the first cleared it, and leaves w active for the
  // freeing below.
  EXPECT_EQ(prs_SetActiveWorld(nullptr), w);
  EXPECT_EQ(prs_SetActiveWorld(w), nullptr);
  // List number 2 is refused; the calls that follow show 0 and 1 being accepted.
  EXPECT_EQ(prs_AddNullObject(w, 0, 0, 0, 2, 1.0f), nullptr);
  const int before = prs::GlobalPRSObjectList().Count();
  ObjectHandle a = prs_AddNullObject(w, 1, 2, 3, 1, 5.0f);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(prs::GlobalPRSObjectList().Count(), before + 1);
  EXPECT_EQ(a->type, PRS_OBJECT_NULL);
  EXPECT_EQ(a->translation[2], 3.0f);
  EXPECT_EQ(a->groupRadius, 5.0f);
  EXPECT_EQ(w->firstChild[1], a);
  ObjectHandle b = prs_AddNullObject(w, 0, 0, 0, 1, 1.0f);
  // New children go in at the head, so b pushes a back to second place.
  EXPECT_EQ(w->firstChild[1], b);
  EXPECT_EQ(b->nextSibling, a);
  EXPECT_EQ(a->prevSibling, b);
  // The head of list 1 goes: the next one takes its place.
  EXPECT_EQ(prs_RemoveChildObject(b), 1);
  EXPECT_EQ(w->firstChild[1], a);
  EXPECT_EQ(a->prevSibling, nullptr);
  EXPECT_EQ(prs_RemoveChildObject(b), 0);  // no parent any more
  prs_FreeWorld(w);
  // w was the active world when it was freed, so freeing must also clear that pointer; otherwise
  // this call would return a dangling handle.
  EXPECT_EQ(prs_SetActiveWorld(nullptr), nullptr);
  EXPECT_EQ(a->parent, nullptr);  // the children of a freed world lose it
}

TEST_F(SceneGraphTest, ChildLinksNeverFormACycleAndMovesUnlinkFirst) {
  WorldHandle w = prs_CreateWorld();
  ObjectHandle p = prs_AddNullObject(w, 0, 0, 0, 0, 1.0f);
  ObjectHandle q = prs_AddNullObject(w, 0, 0, 0, 0, 1.0f);
  ObjectHandle c = prs_AddNullObject(p, 0, 0, 0, 0, 1.0f);
  // Moving c below q takes it out of p's list first.
  EXPECT_EQ(prs_AddChildObject(c, q, 1, 1, 1, 0, 2.0f), c);
  EXPECT_EQ(p->firstChild[0], nullptr);
  EXPECT_EQ(q->firstChild[0], c);
  EXPECT_EQ(c->parent, q);
  // Below itself or below its own child: refused.
  EXPECT_EQ(prs_AddChildObject(q, c, 0, 0, 0, 0, 1.0f), nullptr);
  EXPECT_EQ(prs_AddChildObject(q, q, 0, 0, 0, 0, 1.0f), nullptr);
  // Freeing a parent orphans its children.
  prs_FreeObject(q);
  EXPECT_EQ(c->parent, nullptr);
  // q was added after p and so stood at the head of list 0; unlinking it brings p to the front.
  EXPECT_EQ(w->firstChild[0], p);
}

TEST_F(SceneGraphTest, ZObjectChainDistances) {
  WorldHandle w = prs_CreateWorld();
  (void)w;
  ObjectHandle o = LoadBytes("base.6qm", QuadObject(0xFFFFFFFFu), 10.0);
  ASSERT_NE(o, nullptr);
  // Distances are stored squared: 10 becomes 100.
  EXPECT_EQ(o->chain.maxDistanceSquared, 100.0f);
  EXPECT_EQ(o->value, 7);
  ZObjectHandle nearer = LoadZBytes("z5.6qm", QuadObject(0xFF00FF00u), 5.0);
  ZObjectHandle same = LoadZBytes("z10.6qm", QuadObject(0xFF00FF00u), 10.0);
  ZObjectHandle far = LoadZBytes("z20.6qm", QuadObject(0xFF00FF00u), 20.0);
  ZObjectHandle mid = LoadZBytes("z15.6qm", QuadObject(0xFF00FF00u), 15.0);
  ASSERT_TRUE(nearer && same && far && mid);
  // The cases run in order on one growing chain, and boxes counts the message boxes so far. 5 is
  // below the object's own 10 and is refused with the first box; 10 and 20 are chained; 15 is then
  // below the 20 already there and is refused with the second.
  struct Case {
    ZObjectHandle z;
    int result;
    size_t boxes;
  } cases[] = {{nearer, 0, 1}, {same, 1, 1}, {far, 1, 1}, {mid, 0, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(prs_AddZObjectToObject(c.z, o), c.result);
    EXPECT_EQ(boxes.size(), c.boxes);
  }
  EXPECT_NE(boxes[0].find("angekettet werden soll,ist gr"), std::string::npos);
  EXPECT_NE(boxes[1].find("hat schon ZObjekte mit gr"), std::string::npos);
  EXPECT_EQ(o->chain.next, same);
  EXPECT_EQ(same->next, far);
  EXPECT_EQ(prs_RemoveZObject(same, o), 1);
  EXPECT_EQ(o->chain.next, far);
  // The entry is no longer in the chain, so this returns 0 and raises the third box.
  EXPECT_EQ(prs_RemoveZObject(same, o), 0);
  EXPECT_EQ(boxes.size(), 3u);
  // A freed z-object leaves no chain pointing at it.
  prs_FreeZObject(far);
  EXPECT_EQ(o->chain.next, nullptr);
}

TEST_F(SceneGraphTest, LightsLanesDirectionsAndStaleHandles) {
  uint32_t lanes[2];
  prs::Light_ColorLanes(0x11223344u, lanes);
  EXPECT_EQ(lanes[0], 0x00330011u);  // (G << 16) | A
  EXPECT_EQ(lanes[1], 0x00440022u);  // (B << 16) | R
  LightHandle d = prs_AddDirectionalLight(0, 0, 2, 0xFF808080u, 5);
  LightHandle p = prs_AddPointLight(1, 2, 3, 0xFFFFFFFFu, 6, 200);
  ASSERT_TRUE(d && p);
  // The newest light heads the list.
  EXPECT_EQ(prs::Scene_Lights(), p);
  // The direction is normalised, negated and stretched to length 255: (0, 0, 2) has length 2, so z
  // becomes -255.
  EXPECT_NEAR(d->vector[2], -255.0f, 1e-3);
  EXPECT_EQ(d->vector[0], -0.0f);
  struct Case {
    LightHandle light;
    int direction, position;
  } cases[] = {{d, 1, 0}, {p, 0, 1}};
  // Each setter accepts one kind of light and returns 0 for the other, which stays as it was: p
  // takes (3, 4, 0) as a position but not as a direction.
  for (const Case& c : cases) {
    EXPECT_EQ(prs_SetLightDirection(c.light, 3, 4, 0), c.direction);
    EXPECT_EQ(prs_SetLightPosition(c.light, 3, 4, 0), c.position);
  }
  EXPECT_NEAR(d->vector[0], -153.0f, 1e-3);  // (3, 4, 0) x 255 / 5, negated
  EXPECT_NEAR(d->vector[1], -204.0f, 1e-3);
  EXPECT_EQ(p->vector[1], 4.0f);
  EXPECT_EQ(prs_RemoveLight(d), 1);
  EXPECT_EQ(prs_RemoveLight(d), 0);  // already removed: refused before it is read
  EXPECT_EQ(prs_SetLightDirection(d, 1, 0, 0), 0);
  EXPECT_EQ(prs_RemoveLight(p), 1);
  EXPECT_EQ(prs_SetLightColorAmbient(0x80402010u), 0x80402010u);
  // 0x80402010 has G 0x20 and A 0x80, and the first lane is (G << 16) | A.
  EXPECT_EQ(prs::Scene_AmbientLanes()[0], 0x00200080u);
  prs_CreateWorld();
  // Creating a world resets the ambient colour to white, so a colour set earlier is lost.
  EXPECT_EQ(prs::Scene_Ambient(), 0xFFFFFFFFu);
}

TEST_F(SceneGraphTest, ClonesShareGeometryThatOutlivesTheSource) {
  prs_CreateWorld();
  ObjectHandle src = LoadBytes("src.6qm", QuadObject(0xFF112233u));
  ASSERT_NE(src, nullptr);
  ObjectHandle clone = prs_CloneObject(src);
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->flags & PRS_OBJ_CLONE);
  EXPECT_EQ(clone->nodes, src->nodes);
  // A clone of a clone must hold the shared geometry as well: it is the last user left once the
  // source and the first clone are gone.
  ObjectHandle second = prs_CloneObject(clone);
  ASSERT_NE(second, nullptr);
  // The source goes first: its geometry stays while clones use it.
  prs_FreeObject(src);
  EXPECT_FALSE(prs::Registry_HasObject(src));
  ASSERT_NE(clone->colorTable, nullptr);
  EXPECT_EQ(clone->colorTable[1], 0xFF112233u);
  prs_FreeObject(clone);
  EXPECT_EQ(second->colorTable[1], 0xFF112233u);
  prs_FreeObject(second);
  EXPECT_EQ(prs_CloneObject(second), nullptr);  // a freed handle is refused
}

TEST_F(SceneGraphTest, SceneMemoryIsAlignedAndCounted) {
  const int64_t before = prs::SceneMem_Bytes();
  for (size_t size : {1u, 31u, 328u, 1536u}) {
    void* p = prs::SceneMem_Alloc(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u) << size;
    // The counter includes 64 bytes per block on top of the size asked for, so 1 byte counts as
    // 65, and freeing must take off exactly the same amount.
    EXPECT_EQ(prs::SceneMem_Bytes(), before + static_cast<int64_t>(size) + 64);
    prs::SceneMem_Free(p);
    EXPECT_EQ(prs::SceneMem_Bytes(), before);
  }
}

TEST_F(SceneGraphTest, DrawingWithoutABackBufferIsNotADrawnWorld) {
  // No screen is open: the scene cannot be begun, which is reported rather than hidden.
  WorldHandle w = prs_CreateWorld();
  ObjectHandle o = prs_AddNullObject(w, 0, 0, 5, 0, 1.0f);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(prs_DrawScene(nullptr), 0);
  // Drawing one object alone leaves both records as they were.
  SceneObject worldBefore, objectBefore;
  // Raw byte copies, so the comparison below also notices changes in fields this test does not
  // name.
  std::memcpy(static_cast<void*>(&worldBefore), w, sizeof worldBefore);
  std::memcpy(static_cast<void*>(&objectBefore), o, sizeof objectBefore);
  prs_DrawSingleObject(o);
  EXPECT_EQ(std::memcmp(&worldBefore, w, sizeof worldBefore), 0);
  EXPECT_EQ(std::memcmp(&objectBefore, o, sizeof objectBefore), 0);
  // The same draw again with no active world, which must not touch the object either.
  prs_SetActiveWorld(nullptr);
  prs_DrawSingleObject(o);
  EXPECT_EQ(std::memcmp(&objectBefore, o, sizeof objectBefore), 0);
}

}  // namespace
}  // namespace prs_test
