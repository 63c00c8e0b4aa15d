// What the sound passes read, taken once a frame: the camera from the main world, and the
// weather and spell values from the rules.
#pragma once

namespace snd {

// Copies the main world's camera position (renderer units) and rotation matrix into the sound
// view; without a main world the view keeps its last camera.
void Sound_ReadCamera();

// Copies the rules' weather and spell values into the sound view: the rain level, the strongest
// fog level, and per player the earthquake and plague timers and the shield strength. The rules
// keep no sandstorm and no alarm countdown, so those stay calm.
void Sound_ReadRules();

}  // namespace snd
