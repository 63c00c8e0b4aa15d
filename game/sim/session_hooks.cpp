// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// network session or a test installed).
#include "game/sim/session_hooks.h"

SessionState g_Session;

ZW_SEAM_DEFINE(SessionHooks, ZW_SESSION_HOOKS, Session_InstallHooks)
