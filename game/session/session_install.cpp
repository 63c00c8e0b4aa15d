#include "game/session/session_install.h"

// Nothing is overridden yet: the defaults stay in force.
void Session_InstallSubsystem() {}
