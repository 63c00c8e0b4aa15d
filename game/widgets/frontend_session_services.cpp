#include "game/widgets/frontend_session_services.h"

namespace fe {

ZW_SEAM_DEFINE(FrontendSessionServices, ZW_FRONTEND_SESSION_SERVICES, FrontendSession_Install)

}  // namespace fe
