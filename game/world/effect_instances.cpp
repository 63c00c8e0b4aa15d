/*
 * Manages two fixed arrays of records, effect instances and movers, threaded by index into a free
 * list and a doubly linked active list. A record is popped, filled by its caller, linked at the
 * active head, and unlinked back to the free list when its time is up. In a frame the update
 * retires and poses first, the spawn step then turns instances into billboards, and a last step
 * after drawing gives those billboards back. The template helpers serve both arrays and need the
 * fields previous and next in either type.
 */
#include "game/world/effect_instances.h"

#include <cmath>
#include <cstring>

#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

ParticleFxInstance g_FxInstances[kFxInstances];
FxMover g_FxMovers[kFxMovers];
int32_t g_FxInstanceHead = -1, g_FxMoverHead = -1;
FrameBillboardList g_FrameBillboards;

namespace {

// A free head of 0 means empty, because index 0 ends the chain without being handed out.
int32_t g_instanceFree = 0, g_moverFree = 0;

template <typename T>
void InitFree(T* records, int n, int32_t* freeHead, int32_t* activeHead) {
  // With n = 200 the chain runs 199, 198, ... 1, 0, so the first Pop returns 199 and index 0 is
  // reached just as the end mark.
  for (int i = 0; i < n; ++i) {
    records[i] = T{};
    records[i].previous = i - 1;  // index 0 ends the free list
    records[i].next = -1;
  }
  *freeHead = n - 1;
  *activeHead = -1;
}

template <typename T>
int32_t Pop(T* records, int32_t* freeHead) {
  // The popped record is on neither list until Link takes it, and its other fields keep what their
  // last use left there, so the caller must fill them.
  const int32_t i = *freeHead;
  if (i <= 0) return -1;
  *freeHead = records[i].previous;
  return i;
}

template <typename T>
void Link(T* records, int n, int32_t* activeHead, int32_t i) {
  // Also turns away the -1 of a failed allocation. The record must come fresh from Pop: linking
  // the head a second time would make it its own successor.
  if (i <= 0 || i >= n) return;
  records[i].previous = -1;
  records[i].next = *activeHead;
  if (*activeHead >= 0) records[*activeHead].previous = i;
  *activeHead = i;
}

template <typename T>
void Unlink(T* records, int n, int32_t* activeHead, int32_t* freeHead, int32_t i) {
  if (i <= 0 || i >= n) return;
  T& r = records[i];
  // A record without a predecessor is the head, so the head moves on to its successor instead.
  if (r.previous >= 0) records[r.previous].next = r.next;
  else if (*activeHead == i) *activeHead = r.next;
  if (r.next >= 0) records[r.next].previous = r.previous;
  r.next = -1;
  // From here previous serves as the link of the free list, so the neighbours must be rejoined
  // before it is overwritten.
  r.previous = *freeHead;
  *freeHead = i;
}

// Computes the pose from the start values and the elapsed ticks e rather than adding to the last
// pose, so drawing a tick twice or skipping one cannot make the mover drift.
void PoseMover(FxMover& m, int32_t e) {
  ObjectHandle o = m.object;
  if (!o) return;
  const float fe = static_cast<float>(e);
  const float sx = m.scaleX + fe * m.scaleXPerTick;
  const float sy = m.scaleY + fe * m.scaleYPerTick;
  const float sz = m.scaleZ + fe * m.scaleZPerTick;
  const int32_t c = m.colour + e * m.colourPerTick;
  float(*l)[4] = o->localMatrix;
  if (m.flags & kMoverRotated) {
    const float ca = std::cos(m.angleX), sa = std::sin(m.angleX);
    const float cb = std::cos(m.angleY), sb = std::sin(m.angleY);
    // Taken with column vectors this scales first, then turns by angleX about x, then by angleY
    // about y; each scale therefore multiplies one whole column.
    const float rows[3][3] = {{sx * cb, sy * sa * sb, sz * ca * sb},
                              {0.0f, sy * ca, -sz * sa},
                              {-sx * sb, sy * sa * cb, sz * ca * cb}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) l[i][j] = rows[i][j];
    }
    // The low byte goes into all four channels, alpha included: 255 - 63 = 192 gives 0xC0C0C0C0.
    const uint32_t grey = static_cast<uint32_t>(c) & 0xFFu;
    if (o->colorTable) o->colorTable[0] = grey * 0x01010101u;
  } else {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) l[i][j] = 0.0f;
    }
    l[0][0] = sx;
    l[1][1] = sy;
    l[2][2] = sz;
    // Here the colour value is just the alpha over white, so 128 gives 0x80FFFFFF.
    if (o->colorTable) o->colorTable[0] = (static_cast<uint32_t>(c) << 24) | 0xFFFFFFu;
  }
  // Without this flag the object stays where FxMover_CloneMesh placed it.
  if (m.flags & kMoverMoving) {
    o->translation[0] = m.x + fe * m.velocity[0];
    o->translation[1] = m.y + fe * m.velocity[1];
    o->translation[2] = m.z + fe * m.velocity[2];
  }
}

// Points the scene object at the first active billboard. It has to run again whenever that head
// may have changed, which is why both spawning and retiring end with it.
void SetEffectList() {
  ObjectHandle o = g_SceneRoots.effectParticles;
  if (o) o->nodes = g_EffectPool.activeHead ? &g_EffectPool.activeHead->sprite.head : nullptr;
}

}  // namespace

// Overwrites the mover records without freeing the objects they hold, so ParticleFx_FreeMovers has
// to run before a pool in use is set up again.
void ParticleFx_InitPools() {
  InitFree(g_FxInstances, kFxInstances, &g_instanceFree, &g_FxInstanceHead);
  InitFree(g_FxMovers, kFxMovers, &g_moverFree, &g_FxMoverHead);
  g_FrameBillboards.count = 0;
}

void ParticleFx_FreeMovers() {
  // Retiring the head makes its successor the new head, so the loop needs no cursor; the guard
  // bounds it by the size of the pool.
  for (int guard = 0; g_FxMoverHead > 0 && guard < kFxMovers; ++guard) {
    FxMover_Retire(g_FxMoverHead);
  }
}

int32_t ParticleFx_Alloc() { return Pop(g_FxInstances, &g_instanceFree); }
void ParticleFx_Activate(int32_t i) { Link(g_FxInstances, kFxInstances, &g_FxInstanceHead, i); }
void ParticleFx_Retire(int32_t i) {
  Unlink(g_FxInstances, kFxInstances, &g_FxInstanceHead, &g_instanceFree, i);
}

int32_t FxMover_Alloc() {
  const int32_t i = Pop(g_FxMovers, &g_moverFree);
  if (i > 0) std::memset(g_FxMovers[i].velocity, 0, sizeof g_FxMovers[i].velocity);
  return i;
}

void FxMover_Activate(int32_t i) {
  if (i <= 0 || i >= kFxMovers) return;
  Link(g_FxMovers, kFxMovers, &g_FxMoverHead, i);
  // The object must be set before activation for these flags to reach it. A mover whose clone
  // failed is still linked and simply runs out its lifetime unseen.
  if (g_FxMovers[i].object) g_FxMovers[i].object->flags |= 0x48200u;
}

void FxMover_Retire(int32_t i) {
  if (i <= 0 || i >= kFxMovers) return;
  FxMover& m = g_FxMovers[i];
  if (m.object) {
    prs_RemoveChildObject(m.object);
    prs_FreeObject(m.object);
    // Cleared so that the next use of this slot cannot free the same object again.
    m.object = nullptr;
  }
  Unlink(g_FxMovers, kFxMovers, &g_FxMoverHead, &g_moverFree, i);
}

ObjectHandle FxMover_CloneMesh(int meshIndex, float x, float y, float z, uint32_t flags) {
  if (meshIndex < 0 || meshIndex >= 9 || !g_EffectMeshes[meshIndex] || !g_SceneRoots.moverNode) {
    return nullptr;
  }
  ObjectHandle o = prs_CloneObject(g_EffectMeshes[meshIndex]);
  if (!o) return nullptr;
  prs_AddChildObject(o, g_SceneRoots.moverNode, x, y, z, 0, 10000.0f);
  o->flags |= flags;
  return o;
}

void ParticleFx_UpdateAll() {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  for (int32_t i = g_FxInstanceHead, guard = 0; i > 0 && guard < kFxInstances; ++guard) {
    const ParticleFxInstance& f = g_FxInstances[i];
    // Read before a possible retirement, because Unlink resets the field.
    const int32_t next = f.next;
    // An instance without an animation counts as zero frames long and is retired at once. Ten
    // frames started at tick 100 cover ticks 100 to 109 and end at 110.
    const int32_t frames = f.animation ? static_cast<int32_t>(f.animation->frameCount) : 0;
    if (t - f.startTick >= frames) ParticleFx_Retire(i);
    i = next;
  }
  for (int32_t i = g_FxMoverHead, guard = 0; i > 0 && guard < kFxMovers; ++guard) {
    FxMover& m = g_FxMovers[i];
    const int32_t next = m.next;
    if (t - m.startTick >= m.lifetime) FxMover_Retire(i);
    else PoseMover(m, t - m.startTick);
    i = next;
  }
}

void ParticleFx_SpawnFrameBillboards() {
  const int32_t t = static_cast<int32_t>(g_Sim.tick);
  const ParticleAnimationBlock& block = g_ParticleAnimations;
  g_FrameBillboards.count = 0;
  for (int32_t i = g_FxInstanceHead, guard = 0; i > 0 && guard < kFxInstances; ++guard) {
    const ParticleFxInstance& f = g_FxInstances[i];
    // The cursor advances before the checks below, so a continue cannot stall on the same
    // instance.
    i = f.next;
    if (!f.animation) continue;
    const int32_t e = t - f.startTick;
    if (e < 0 || e >= static_cast<int32_t>(f.animation->frameCount)) continue;
    const size_t frameIndex = f.animation->firstFrame + static_cast<size_t>(e);
    if (frameIndex >= block.frames.size()) continue;
    const ParticleFrame& frame = block.frames[frameIndex];
    const float ca = std::cos(f.angle), sa = std::sin(f.angle);
    for (uint32_t k = 0; k < frame.count; ++k) {
      if (g_FrameBillboards.count >= kFrameBillboards) break;
      const size_t pi = frame.first + k;
      if (pi >= block.particles.size()) break;
      const ParticleRecord& p = block.particles[pi];
      Billboard* b = Billboard_Alloc();
      if (!b) break;
      // The death tick lies beyond the tick being drawn; the normal end is the retirement after
      // drawing.
      b->deathTick = t + 2;
      // Turns the particle's offset about the vertical axis: at a quarter turn an offset of 1
      // along x becomes 1 along z, times the scale. Up is negative y, so the height is subtracted.
      b->sprite.centre[0] = f.x + f.scale * (ca * p.x - sa * p.z);
      b->sprite.centre[1] = f.y - f.scale * p.height;
      b->sprite.centre[2] = f.z + f.scale * (sa * p.x + ca * p.z);
      b->sprite.textureIndex = f.textureBase + p.textureOffset;
      b->sprite.halfWidth = f.scale * p.halfWidth;
      b->sprite.halfHeight = f.scale * p.halfHeight;
      b->sprite.color = static_cast<uint32_t>(p.opacity) << 24 |
                        static_cast<uint32_t>(f.red) << 16 | static_cast<uint32_t>(f.green) << 8 |
                        f.blue;
      // Pool records may still carry the motion of an earlier use, so it is cleared.
      std::memset(b->velocity, 0, sizeof b->velocity);
      std::memset(b->acceleration, 0, sizeof b->acceleration);
      std::memset(b->sizeChange, 0, sizeof b->sizeChange);
      std::memset(b->colourChange, 0, sizeof b->colourChange);
      b->kind = kBillboardPlain;
      Billboard_Activate(b);
      g_FrameBillboards.entries[g_FrameBillboards.count++] = b;
    }
  }
  SetEffectList();
}

void ParticleFx_RetireFrameBillboards() {
  for (int i = 0; i < g_FrameBillboards.count; ++i) Billboard_Retire(g_FrameBillboards.entries[i]);
  g_FrameBillboards.count = 0;
  SetEffectList();
}

}  // namespace world
