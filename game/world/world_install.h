// The world presentation's face: every seam it answers, each header included here, and the one
// install call main makes before the game runs.
//   game/core/world_services.h        World_Install: the shell's frame, level and asset calls
//   game/sim/world_hooks.h            World_InstallHooks: what the rules show (models, shots,
//                                     fires, decals, walkers)
//   game/world/castle_effects.h       CastleEffects_Install: the castle models' effect pools
//   game/widgets/interface_neighbours.h  UiWorldNeighbours_Install: the interface's camera,
//                                     compass needle, 2D reset, level HUD art and fonts
//   game/widgets/screen_neighbours.h  ScreenWorldNeighbours_Install: the level fonts, the
//                                     animation clock, the help picture and coats of arms
//   game/widgets/sound_scene_services.h  Sound_InstallScene: the world the listener stands in
//   game/widgets/shop_preview_scene.h ShopPreviewScene_Install: the shop's turning previews
//   game/widgets/placement_scene.h    PlacementScene_Install: the placement camera and ghost
#pragma once

#include "game/core/world_services.h"
#include "game/sim/world_hooks.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/placement_scene.h"
#include "game/widgets/screen_neighbours.h"
#include "game/widgets/shop_preview_scene.h"
#include "game/widgets/sound_scene_services.h"
#include "game/world/castle_effects.h"

void World_InstallSubsystem();
