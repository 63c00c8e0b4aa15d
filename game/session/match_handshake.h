// A network match from the closed lobby to the results: the host's set-up message, the ready
// handshake, the samples and targets sent during play, and the result records.
#pragma once

#include <cstdint>

#include "game/session/net_session.h"
#include "game/session/session_messages.h"
#include "game/sim/match_setup.h"

namespace session {

// Overall bound of every wait of the handshake: a peer that keeps its connection alive but never
// answers cannot hold the others for ever.
constexpr uint32_t kHandshakeDeadlineMs = 120000;

// Slot s plays player (0x39 >> 2s) & 3.
inline int Net_SlotPlayer(int slot) { return (0x39 >> (2 * slot)) & 3; }

// The host's match from its set-up record: the level record, the slots' players and the set-up
// message's slot bytes, kept until the message is sent.
void Net_BuildGameSetup(const MatchSetup& setup);
// The slot bytes of a set-up built elsewhere (the match runner's own lobby).
void Net_SetSetupSlots(const GameSetupSlots& slots);
void Net_SendSetupToClients();
bool Net_ReceiveGameSetup(const uint8_t* message, int length);
void Net_AwaitSetup();
void Net_AwaitAllReady();
void Net_ReportReadyAndAwait();

void Net_SendStatSamplesNow();
void Net_SendOwnStatSampleNow();
void Net_SendAllWeaponTargetsNow();
void Net_SendOwnWeaponTargetsNow();
void Net_SendGameOverNow();

// The result record of a player from its player record and the name given.
void Results_Fill(ResultRecord* record, int player, const char* name);
void Results_FillLocal();
void Net_CollectAllResults();
void Net_ExchangeOwnResult();
void Net_ReceiveResultRecord(int slot, const uint8_t* message, int length);
void Net_ReceiveAllResults(const uint8_t* message, int length);

}  // namespace session
