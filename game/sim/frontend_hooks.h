// What the simulation and the match set-up ask of the front-end screens: the set-up's game type,
// type options, rule options and map. Until the front-end lands, the default preset (tactics)
// holds.
#pragma once

#include "game/sim/seam.h"

// clang-format off
#define ZW_FRONTEND_HOOKS(X, ZW_C) \
  X(ZW_C, int, Setup_GetGameType, (), (), 2) /* 0 arcade, 1 quick, 2 tactics, 3 strategy */ \
  X(ZW_C, int, Setup_GetTypeOption, (int kind), (kind), kind) \
  /* The set-up's rule switch n (0 or 1), counter n and chosen map number; -1 without a front end. */ \
  X(ZW_C, int, Setup_GetSwitch, (int n), (n), -1) \
  X(ZW_C, int, Setup_GetCounter, (int n), (n), -1) \
  X(ZW_C, int, Setup_GetMapNumber, (), (), -1)
// clang-format on

class FrontendHooks {
 public:
  virtual ~FrontendHooks() = default;
  ZW_FRONTEND_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendHooks, ZW_FRONTEND_HOOKS, Frontend_InstallHooks)

ZW_FRONTEND_HOOKS(ZW_SEAM_CALL, _)
