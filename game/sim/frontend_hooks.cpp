// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// front-end or a test installed).
#include "game/sim/frontend_hooks.h"

ZW_SEAM_DEFINE(FrontendHooks, ZW_FRONTEND_HOOKS, Frontend_InstallHooks)
