/*
 * Defines the session seam's calls and installer from its service list.
 */
#include "game/widgets/frontend_session_services.h"

namespace widgets {

ZW_SEAM_DEFINE(FrontendSessionServices, ZW_FRONTEND_SESSION_SERVICES, FrontendSession_Install)

}  // namespace widgets
