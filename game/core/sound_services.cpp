// The program shell calls these; each forwards to the services in force (the defaults, or what
// the sound system or a test installed).
#include "game/core/sound_services.h"

ZW_SEAM_DEFINE(SoundServices, ZW_SOUND_SERVICES, Sound_Install)
