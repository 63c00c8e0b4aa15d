// The poses of a weapon while it fires and reloads: arms swing out and are cranked back,
// ballista sleds slide, ammunition disappears and comes back, muzzle flashes flare, barrels
// smoke, the organ gun turns its barrels. Runs on every tick of a fire action.
#pragma once

namespace world {

// The pose value u of the throwing weapons and ballistas at tick t of a shot (reload R ticks,
// fire delay D), and the range row it falls in.
float WeaponAnim_ThrowPose(int t, int reload, int delay);
float WeaponAnim_BallistaPose(int t, int reload, int delay);

void WeaponAnim_SetPose(int player, int slot, int t);

}  // namespace world
