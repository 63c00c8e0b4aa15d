/*
 * Keeps the projectile slots on two lists threaded through one array by index: free slots linked
 * by previous alone, and slots in use linked both ways. A slot passes from Take to Activate to
 * Return, and between Take and Activate it is on neither list.
 */
#include "game/sim/projectile_slots.h"

ProjSlotPool g_ProjSlots;

void ProjSlots_Init() {
  for (int i = 0; i < kProjSlots; ++i) {
    g_ProjSlots.slots[i].previous = static_cast<uint8_t>(i > 0 ? i - 1 : kNoProjSlot);
    g_ProjSlots.slots[i].next = kNoProjSlot;
  }
  g_ProjSlots.freeHead = kProjSlots - 1;
  g_ProjSlots.usedHead = kNoProjSlot;
}

uint8_t ProjSlots_Take() {
  const uint8_t slot = g_ProjSlots.freeHead;
  if (slot >= kProjSlots) return kNoProjSlot;
  g_ProjSlots.freeHead = g_ProjSlots.slots[slot].previous;
  g_ProjSlots.slots[slot].previous = kNoProjSlot;
  g_ProjSlots.slots[slot].next = kNoProjSlot;
  return slot;
}

void ProjSlots_Activate(uint8_t slot) {
  if (slot >= kProjSlots) return;
  ProjSlot& s = g_ProjSlots.slots[slot];
  s.previous = kNoProjSlot;
  s.next = g_ProjSlots.usedHead;
  if (s.next < kProjSlots) g_ProjSlots.slots[s.next].previous = slot;
  g_ProjSlots.usedHead = slot;
}

void ProjSlots_Return(uint8_t slot) {
  if (slot >= kProjSlots) return;
  ProjSlot& s = g_ProjSlots.slots[slot];
  // A slot taken but not activated has no neighbours and is not usedHead, so the list in use stays
  // as it was.
  if (s.previous < kProjSlots) {
    g_ProjSlots.slots[s.previous].next = s.next;
  } else if (g_ProjSlots.usedHead == slot) {
    g_ProjSlots.usedHead = s.next;
  }
  if (s.next < kProjSlots) g_ProjSlots.slots[s.next].previous = s.previous;
  s.next = kNoProjSlot;
  s.previous = g_ProjSlots.freeHead;
  g_ProjSlots.freeHead = slot;
}
