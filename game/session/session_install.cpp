#include "game/session/session_install.h"

#include "game/session/frontend_session.h"
#include "game/session/interface_neighbours.h"
#include "game/session/network_session.h"

namespace {

NetworkSessionServices g_Services;
NetworkSessionHooks g_Hooks;
SessionInterfaceNeighbours g_Neighbours;
SessionFrontendServices g_FrontendServices;
SessionFrontendNeighbours g_FrontendNeighbours;

}  // namespace

void Session_InstallSubsystem() {
  Session_Install(&g_Services);
  Session_InstallHooks(&g_Hooks);
  UiSessionNeighbours_Install(&g_Neighbours);
  Session_InstallLobbyMessageHooks();
  fe::FrontendSession_Install(&g_FrontendServices);
  FrontendSessionNeighbours_Install(&g_FrontendNeighbours);
}
