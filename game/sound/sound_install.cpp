#include "game/sound/sound_install.h"

// Nothing is overridden yet: the defaults stay in force.
void Sound_InstallSubsystem() {}
