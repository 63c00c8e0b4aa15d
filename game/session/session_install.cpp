/*
 * Connects the network session to the rest of the game by handing the address of one static object
 * to each install call. The objects live as long as the program, so the stored pointers cannot
 * dangle.
 */
#include "game/session/session_install.h"

#include "game/core/ui_services.h"
#include "game/session/frontend_session.h"
#include "game/session/interface_neighbours.h"
#include "game/session/net_session.h"
#include "game/session/network_session.h"

namespace session {
namespace {

NetworkSessionServices g_Services;
NetworkSessionHooks g_Hooks;
SessionInterfaceNeighbours g_Neighbours;
SessionFrontendServices g_FrontendServices;
SessionFrontendNeighbours g_FrontendNeighbours;

}  // namespace
}  // namespace session

void Session_InstallSubsystem() {
  using namespace session;
  Session_Install(&g_Services);
  Session_InstallHooks(&g_Hooks);
  UiSessionNeighbours_Install(&g_Neighbours);
  Session_InstallLobbyMessageHooks();
  // Chat lines typed in a match and the "has left" lines go to the interface's ticker.
  SessionUiHooks hooks = Net_UiHooks();
  // The hooks were copied from those in force, so replacing this one callback and setting the
  // whole set again keeps the others.
  hooks.tickerLine = [](const char* text, uint32_t tick, int colour) {
    ChatTicker_AddLine(text, tick, colour);
  };
  Net_SetUiHooks(hooks);
  Session_InstallPauseHook();
  widgets::FrontendSession_Install(&g_FrontendServices);
  FrontendSessionNeighbours_Install(&g_FrontendNeighbours);
}
