// The 32 projectile slots of flying shots. A flight keeps its slot in a byte of its record, so
// the slots are simulation state that every peer and simrun keep alike; the presentation keeps
// only the scene node of each slot.
#pragma once

#include <cstdint>

constexpr int kProjSlots = 32;
constexpr uint8_t kNoProjSlot = 255;

struct ProjSlot {
  uint8_t previous;  // 255 none; while free: the next free slot
  uint8_t next;      // 255 none
};

struct ProjSlotPool {
  ProjSlot slots[kProjSlots];
  uint8_t freeHead;
  uint8_t usedHead;
};
extern ProjSlotPool g_ProjSlots;

// At level load: every slot free (the free list runs from slot 31 down to slot 0), none in use.
void ProjSlots_Init();
// Pops the free list; 255 when every slot is in use.
uint8_t ProjSlots_Take();
// Links the slot at the head of the slots in use.
void ProjSlots_Activate(uint8_t slot);
// Unlinks the slot and pushes it on the free list; a slot out of range is ignored.
void ProjSlots_Return(uint8_t slot);
