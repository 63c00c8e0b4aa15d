// The visible burst of a shot's end, chosen by what was hit and by the projectile kind: effect
// instances of the particle animations, explosion streaks, and the flash of a castle's shield.
#pragma once

#include <cstdint>

namespace world {

enum class ImpactClass { kShield, kSecondary, kGround, kWater, kLava, kLeftWorld, kObject };

// The class of a hit result on a map (lava on maps 21 to 26).
ImpactClass Impact_Classify(int32_t hitResult, int mapNumber);

// Spawns the burst of an impact; the point is in world units. Returns 0.
int ShotFx_SpawnImpactAt(int kind, int32_t hitResult, int32_t x, int32_t y, int32_t z);
// The same from an impact action's parameters.
int ShotFx_SpawnImpactFor(int impactAction);

// One effect instance of a particle animation (skipped when the animation is not loaded or
// no instance is free); tint -1 is white. Point in renderer units.
void Fx_Burst(int animation, int textureBase, float scale, int tint, const float point[3]);
// One explosion streak at the point (renderer units).
void Fx_Streak(const float point[3]);

}  // namespace world
