// What the simulation asks of the front-end screens: the match set-up store's game type and
// type options. Until the front-end lands, the default preset (tactics) holds.
#pragma once

#include "game/sim/seam.h"

// clang-format off
#define ZW_FRONTEND_HOOKS(X, ZW_C) \
  X(ZW_C, int, Setup_GetGameType, (), (), 2) /* 0 arcade, 1 quick, 2 tactics, 3 strategy */ \
  X(ZW_C, int, Setup_GetTypeOption, (int kind), (kind), kind)
// clang-format on

class FrontendHooks {
 public:
  virtual ~FrontendHooks() = default;
  ZW_FRONTEND_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
void Frontend_InstallHooks(FrontendHooks* hooks);

ZW_FRONTEND_HOOKS(ZW_SEAM_CALL, _)
