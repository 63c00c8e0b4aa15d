// The program shell calls these; each forwards to the services in force (the defaults, or what
// the world presentation or a test installed).
#include "game/core/world_services.h"

#include "game/core/ui_services.h"
#include "renderer/include/prismara.h"

// Without a world presentation the frame is the head-up display alone; the menu screens draw
// their own frames.
void World_PresentEmptyFrame(int fade) {
  Hud_Draw();
  prs_SwapBuffer(0);
}

ZW_SEAM_DEFINE(WorldServices, ZW_WORLD_SERVICES, World_Install)
