// The session's overrides of the interface's neighbour seam. The seam serves four neighbours
// (world, front-end, sound, session) through one instance: a neighbour that lands later folds
// its overrides into one class with these.
#pragma once

#include "game/ui/interface_neighbours.h"

class SessionInterfaceNeighbours : public UiNeighbours {
 public:
  int Net_StartClient() override;
  void Net_ResetLobbySlots() override;
  void Net_SendQuit() override;
  void Net_EndSession2() override;
  int32_t Net_OwnAddressWord() override;
};
