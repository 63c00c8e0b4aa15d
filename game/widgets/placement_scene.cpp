/*
 * Defines the seam that carries placement calls to the installed scene.
 */
#include "game/widgets/placement_scene.h"

ZW_SEAM_DEFINE(PlacementScene, ZW_PLACEMENT_SCENE, PlacementScene_Install)
