// What the interface asks of the front-end screens: the set-up's rule options, for the match's
// info panel. The match itself is built from its set-up record (game/sim/match_setup.h).
#pragma once

#include "game/sim/seam.h"

// clang-format off
#define ZW_FRONTEND_HOOKS(X, ZW_C) \
  /* The set-up's rule switch n (0 or 1) and counter n; -1 without a front end. */ \
  X(ZW_C, int, Setup_GetSwitch, (int n), (n), -1) \
  X(ZW_C, int, Setup_GetCounter, (int n), (n), -1)
// clang-format on

class FrontendHooks {
 public:
  virtual ~FrontendHooks() = default;
  ZW_FRONTEND_HOOKS(ZW_SEAM_METHOD, _)
};

// Makes the given hooks those in force (not owned; null restores the defaults).
ZW_SEAM_INSTALLER(FrontendHooks, ZW_FRONTEND_HOOKS, Frontend_InstallHooks)

ZW_FRONTEND_HOOKS(ZW_SEAM_CALL, _)
