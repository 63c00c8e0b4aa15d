// Effect instances (a particle animation placed in the world, turned into short-lived
// billboards every frame) and moving effect objects (cloned effect meshes that grow, turn,
// fade and move as linear functions of the ticks since their start).
#pragma once

#include <cstdint>

#include "game/world/particle_animations.h"
#include "renderer/include/prs_types.h"

namespace world {

struct Billboard;

struct ParticleFxInstance {
  int32_t previous;  // -1 at the head; while free: the next free index
  int32_t next;      // -1 at the end
  int32_t startTick;
  const ParticleAnimation* animation;
  int32_t textureBase;
  float x, y, z;
  float scale;
  float angle;
  uint8_t red, green, blue;
};

constexpr uint32_t kMoverMoving = 1;
constexpr uint32_t kMoverRotated = 2;

struct FxMover {
  int32_t previous, next;
  int32_t startTick;
  int32_t lifetime;
  ObjectHandle object;
  float scaleX, scaleXPerTick, scaleY, scaleYPerTick, scaleZ, scaleZPerTick;
  int32_t colour, colourPerTick;
  uint32_t flags;
  float x, y, z;
  float velocity[3];
  float angleX, angleY;
};

constexpr int kFxInstances = 200;
constexpr int kFxMovers = 70;
constexpr int kFrameBillboards = 5000;

extern ParticleFxInstance g_FxInstances[kFxInstances];
extern FxMover g_FxMovers[kFxMovers];
extern int32_t g_FxInstanceHead, g_FxMoverHead;

struct FrameBillboardList {
  Billboard* entries[kFrameBillboards];
  int count;
};
extern FrameBillboardList g_FrameBillboards;

// Both free lists (index 0 is never handed out), both active lists empty.
void ParticleFx_InitPools();
// Retires every active mover, freeing its scene object.
void ParticleFx_FreeMovers();
int32_t ParticleFx_Alloc();  // -1 when none is free
void ParticleFx_Activate(int32_t index);
void ParticleFx_Retire(int32_t index);
int32_t FxMover_Alloc();  // -1 when none is free; clears the velocity
void FxMover_Activate(int32_t index);
void FxMover_Retire(int32_t index);

// Per frame: retires what has ended and poses the movers; then the billboards of every living
// instance's frame of this tick; after drawing, those billboards are retired again.
void ParticleFx_UpdateAll();
void ParticleFx_SpawnFrameBillboards();
void ParticleFx_RetireFrameBillboards();

// Clones an effect mesh under the movers node at a point (renderer units) and ORs the
// renderer flags into it; null when the mesh or the node is missing.
ObjectHandle FxMover_CloneMesh(int meshIndex, float x, float y, float z, uint32_t flags);

}  // namespace world
