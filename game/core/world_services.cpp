// The program shell calls these; each forwards to the services in force (the defaults, or what
// the world presentation or a test installed).
#include "game/core/world_services.h"

#include "renderer/include/prismara.h"

void World_PresentEmptyFrame(int fade) { prs_SwapBuffer(0); }

ZW_SEAM_DEFINE(WorldServices, ZW_WORLD_SERVICES, World_Install)
