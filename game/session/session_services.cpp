// The core calls these; each forwards to the services in force (the defaults, or what a
// subsystem or a test installed).
#include "game/session/session_services.h"

namespace {

// SessionServices has no pure virtuals, so the base class itself can be the default object, and
// its own method bodies are what run until something else is installed.
SessionServices g_Default;
// Never null: it starts at g_Default and Session_Install turns null back into it, so the
// forwarders below dereference it without a check.
SessionServices* g_Current = &g_Default;

}  // namespace

// The change takes effect from the next call on. The caller keeps ownership, so the object has to
// outlive its time in force; a test passes null before its fake is destroyed.
void Session_Install(SessionServices* services) { g_Current = services ? services : &g_Default; }

// Each free function shares its name with the virtual it calls. The g_Current-> prefix is what
// separates them: without it the function would call itself without end.
void Net_InitConnections() { g_Current->Net_InitConnections(); }
void Net_QueryOwnAddress() { g_Current->Net_QueryOwnAddress(); }
void Net_ExitCleanup() { g_Current->Net_ExitCleanup(); }
void Net_EndSession() { g_Current->Net_EndSession(); }
void Net_SetupMatch() { g_Current->Net_SetupMatch(); }
void Net_PrepareGameSetup() { g_Current->Net_PrepareGameSetup(); }
void Net_SendGameSetup() { g_Current->Net_SendGameSetup(); }
void Net_WaitForSetup() { g_Current->Net_WaitForSetup(); }
void Net_WaitAllReady() { g_Current->Net_WaitAllReady(); }
void Net_ReportReadyAndWait() { g_Current->Net_ReportReadyAndWait(); }
void Net_SendGameOver() { g_Current->Net_SendGameOver(); }
void Results_FillFromPlayers() { g_Current->Results_FillFromPlayers(); }
void Net_CollectResults() { g_Current->Net_CollectResults(); }
void Net_ExchangeResults() { g_Current->Net_ExchangeResults(); }
void Net_PollAndReleaseTurn() { g_Current->Net_PollAndReleaseTurn(); }
// Value and mask come in pairs, the owner's first and then the slot's. The four are plain ints, so
// a swapped pair would still compile.
void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) { g_Current->CancelFilter_Add(ownerValue, ownerMask, slotValue, slotMask); }
void CancelFilter_Reset() { g_Current->CancelFilter_Reset(); }
void CancelFilter_Expire() { g_Current->CancelFilter_Expire(); }
void Net_SendStatSamples() { g_Current->Net_SendStatSamples(); }
void Net_SendOwnStatSample() { g_Current->Net_SendOwnStatSample(); }
void Net_SendAllWeaponTargets() { g_Current->Net_SendAllWeaponTargets(); }
void Net_SendOwnWeaponTargets() { g_Current->Net_SendOwnWeaponTargets(); }
// The event arguments pass through unchanged and in the same order. An installed subclass has to
// override the virtual with this exact signature, or the default body runs instead.
void NetEvent_Build(int player, int kind, int x, int z, int rotation) { g_Current->NetEvent_Build(player, kind, x, z, rotation); }
void NetEvent_Repair(int player, int piece, int hitPoints) { g_Current->NetEvent_Repair(player, piece, hitPoints); }
void NetEvent_Upgrade(int player, int fromKind, int toKind) { g_Current->NetEvent_Upgrade(player, fromKind, toKind); }
void NetEvent_Research(int player, int item) { g_Current->NetEvent_Research(player, item); }
void NetEvent_CancelResearch(int player, int reason) { g_Current->NetEvent_CancelResearch(player, reason); }
void NetEvent_SendGold(int player, int target, int amount) { g_Current->NetEvent_SendGold(player, target, amount); }
void NetEvent_Fire(int player, int slot) { g_Current->NetEvent_Fire(player, slot); }
void NetEvent_Demolish(int player, int kind, int index) { g_Current->NetEvent_Demolish(player, kind, index); }
void NetEvent_CastSpell(int player, int target, int spell, int count) { g_Current->NetEvent_CastSpell(player, target, spell, count); }
void NetEvent_SetHeading(int player, int slot, int value) { g_Current->NetEvent_SetHeading(player, slot, value); }
