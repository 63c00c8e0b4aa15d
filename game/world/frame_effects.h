// The effect steps of a frame and of a level: the particle animations' billboards before the
// scene and their retirement after it, the particle objects hidden on the placement screen,
// the spell rings after the object pass; the effect pools reset per level.
#pragma once

namespace world {

// Per frame, before anything is drawn: the effect instances and movers, then this tick's
// billboards of the particle animations.
void FrameEffects_Prepare();
// Before the effects pass: both particle objects hidden on the placement screen.
void FrameEffects_ShowParticles(int screenType);
// After the nearest castle's ground pass: its scorch marks with the ground alpha (0-255).
void FrameEffects_DrawDecals(int player, int alpha);
// After the object pass.
void FrameEffects_AfterObjects();
// After the frame's scene and interface are drawn.
void FrameEffects_Finish();

// At every level load (after the level's assets) and at level end.
void FrameEffects_LevelStart();
void FrameEffects_LevelEnd();

}  // namespace world
