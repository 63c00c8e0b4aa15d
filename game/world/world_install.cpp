#include "game/world/world_install.h"

// Nothing is overridden yet: the defaults stay in force.
void World_InstallSubsystem() {}
