// A network match from the closed lobby to the results: the host's set-up message, the ready
// handshake, the samples and targets sent during play, and the result records.
#pragma once

#include <cstdint>

#include "game/session/net_session.h"

constexpr int kGameSetupSize = 4448;
// Overall bound of every wait of the handshake: a peer that keeps its connection alive but never
// answers cannot hold the others for ever.
constexpr uint32_t kHandshakeDeadlineMs = 120000;

// The rule choices of the set-up screens that the match set-up reads (switches and counters
// numbered as the set-up record numbers them), and the rules game type.
struct SetupChoices {
  uint8_t switches[16] = {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int32_t counters[9] = {0, 0, 0, 0, 2, 2000, 0, 1, 0};
  int32_t gameType = 2;
  int32_t map = 0;  // the chosen map row
};
extern SetupChoices g_SetupChoices;
// Takes the set-up screens' rule options, rules game type and map into the choices; what the
// front end does not give keeps its value.
void Net_TakeSetupChoices(SetupChoices* choices);

// Slot s plays player (0x39 >> 2s) & 3.
inline int Net_SlotPlayer(int slot) { return (0x39 >> (2 * slot)) & 3; }

void Net_BuildMatch(const SetupChoices& choices);
void Net_BuildGameSetup(const SetupChoices& choices);
void Net_SendSetupToClients();
bool Net_ReceiveGameSetup(const uint8_t* message);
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
void Net_ReceiveResultRecord(int slot, const uint8_t* message);
void Net_ReceiveAllResults(const uint8_t* message);
