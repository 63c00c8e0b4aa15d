// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// sound system or a test installed).
#include "game/sim/sound_hooks.h"

ZW_SEAM_DEFINE(SoundHooks, ZW_SOUND_HOOKS, Sound_InstallHooks)
