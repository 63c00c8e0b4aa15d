// What the sound passes read, taken once a frame: the camera from the main world, and the
// weather and spell values from the rules.
#pragma once

namespace snd {

// Copies the main world's camera position (renderer units) and rotation matrix into the sound
// view; without a main world the view keeps its last camera.
void Sound_ReadCamera();

// Copies the rules' weather and spell values into the sound view: the rain level, the strongest
// fog level, and per player the earthquake and plague timers, the shield strength and the
// superweapon's build countdown, which sounds the alarm. The rules keep no sandstorm, so that
// stays calm.
void Sound_ReadRules();

}  // namespace snd
