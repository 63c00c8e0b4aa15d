// The lockstep event stream: orders become game events, the host gathers them in a batch that
// it stamps with the released tick every turn of 8 ticks, and every peer applies each batch at
// the same tick, eight ticks before the actions it creates start.
#pragma once

#include <cstdint>

#include "game/sim/game_events.h"

namespace session {

constexpr int kBatchBufferSize = 65536;
// A batch (message type 4): the header, the released tick it is stamped with, then the events.
constexpr int kBatchTickAt = 12;
constexpr int kBatchHeader = 16;
// A batch must fit the receiver's message buffer, so it never grows past it.
constexpr int kBatchLimit = 34816;
// Events one client may add to one turn's batch.
constexpr int kClientEventsPerTurn = 64;
// Batches a client holds that are not due yet.
constexpr int kPendingBatchLimit = 1024;

constexpr int kCancelFilterSize = 1000;

struct CancelFilterEntry {
  int16_t prev;
  int16_t next;
  int32_t tick;
  uint8_t ownerValue;
  uint8_t ownerMask;
  uint8_t slotValue;
  uint8_t slotMask;
};

struct CancelFilter {
  CancelFilterEntry entries[kCancelFilterSize];
  int16_t freeHead;
  int16_t oldest;
  int16_t newest;
};
extern CancelFilter g_CancelFilter;

void CancelFilter_ResetAll();
void CancelFilter_Remember(int ownerValue, int ownerMask, int slotValue, int slotMask);
void CancelFilter_ExpireOld();
// True when a remembered cancellation drops an event issued at that tick with these bytes.
bool CancelFilter_Drops(uint32_t issueTick, uint8_t owner, uint8_t slot);
int CancelFilter_ActiveCount();

// The batch of the host (the same buffer exists on every peer).
void Net_AllocBatch();
void Net_FreeBatch();
uint8_t* Net_Batch();
int Net_BatchFill();

// Host: a client's event (bytes 12 to the end of its type-5 message) for the batch.
bool Net_CollectClientEvent(int slot, const uint8_t* event, int length);
// Client: a received batch (type 4): checked, then held until its tick is due.
bool Net_ReceiveBatch(const uint8_t* message, int length);
// Applies a batch's events: every action starts at the stamped tick.
void Net_ApplyEventBatch(const uint8_t* batch);
// Host: releases a turn when the tick counter stands at the released tick. Client: applies the
// batch due at this tick. Both poll first.
void Net_PollAndRelease();
// Client: applies the held batch that is due at the current tick, if any.
void Net_ApplyDueBatches();
int Net_PendingBatches();
void Net_ClearPendingBatches();
// Resets a client's per-turn event count and a host's per-slot counts (every level start).
void Net_ResetTurnCounts();

// Sends an event a player's order was written as (game/sim/event_writers.h): into the host's
// batch, or as a type-5 message to the host. The issuing peer changes no game state here: every
// peer books the order when the batch is applied.
void NetEvent_Emit(const uint8_t* event, int size);
void NetEvent_PlayerLeft(int player);

}  // namespace session
