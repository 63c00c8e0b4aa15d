// The messages the rules and the interface post to the event log (`EventLog_Post`). Each is the
// number of its phrase; the post's values fill the phrase's fields ($b a kind, $e an invention,
// $s and $o players, $v and $k numbers).
#pragma once

enum EventLogMessage : int {
  kLogPieceFinished = 172,       // $b is finished
  kLogPieceBurning = 173,        // $b is burning
  kLogPieceDestroyed = 174,      // $b was destroyed
  kLogTreasuryLost = 175,        // the treasury is gone with $v gold
  kLogResearchStarted = 176,     // $s researches $e
  kLogResearchDone = 177,        // $s has researched $e
  kLogSuperweaponStarted = 178,  // $s builds a superweapon
  kLogMagicCharged = 179,
  kLogSpellLearnt = 180,
  kLogInventionDone = 181,  // $e is finished
  kLogKeepInDanger = 182,
  kLogBuildATreasury = 183,   // too much gold without a treasury
  kLogGoldArrived = 185,      // $k gold arrived
  kLogKeepDestroyed = 186,    // $s destroyed the keep of $o
  kLogCastleEnchanted = 188,  // $s casts a spell on the castle
  kLogWeaponReloading = 210,
  kLogWeaponTurning = 211,
  kLogCeaseFire = 212,
  kLogNoFiringAtNight = 213,
  kLogPowderBanned = 214,
  kLogNoGoldForTheShot = 215,
  kLogGoldAtLimit = 240,  // 100000 gold, the most a player keeps
};
