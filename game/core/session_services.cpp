// The program shell calls these; each forwards to the services in force (the defaults, or what
// the network session or a test installed).
#include "game/core/session_services.h"

ZW_SEAM_DEFINE(SessionServices, ZW_SESSION_SERVICES, Session_Install)
