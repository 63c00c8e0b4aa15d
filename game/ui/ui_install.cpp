#include "game/ui/ui_install.h"

// Nothing is overridden yet: the defaults stay in force.
void Ui_InstallSubsystem() {}
