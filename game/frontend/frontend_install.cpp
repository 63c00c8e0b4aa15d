#include "game/frontend/frontend_install.h"

// Nothing is overridden yet: the defaults stay in force.
void Frontend_InstallSubsystem() {}
