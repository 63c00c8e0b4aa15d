// The frame calls these; each forwards to the interface's services in force (the defaults, or
// what the interface or a test installed).
#include "game/widgets/frame_ui_services.h"

ZW_SEAM_DEFINE(FrameUiServices, ZW_FRAME_UI_SERVICES, Frame_InstallUi)
