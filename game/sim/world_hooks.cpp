// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// world presentation or a test installed).
#include "game/sim/world_hooks.h"

ZW_SEAM_DEFINE(WorldHooks, ZW_WORLD_HOOKS, World_InstallHooks)
