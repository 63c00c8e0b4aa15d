// The 3D compass needle of the head-up display: the interface world's compass object, turned
// with the camera by the castle animation and drawn over the compass ring.
#pragma once

namespace world {

// The needle's turn about the view axis (radians); 0 while no compass object is loaded.
float CompassNeedle_Angle();
// Draws the interface world with the needle at depth s, in the 640 x 480 view the interface
// sets for it; the 3D view's zoom and the lights are restored afterwards.
void CompassNeedle_Draw(float s);

}  // namespace world
