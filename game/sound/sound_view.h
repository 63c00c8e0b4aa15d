// The camera part of what the sound passes read, taken from the main world once a frame.
#pragma once

namespace snd {

// Copies the main world's camera position (renderer units) and rotation matrix into the sound
// view; without a main world the view keeps its last camera.
void Sound_ReadCamera();

}  // namespace snd
