// The effect samples the rules and the interface play by number (`Sound_PlaySample`): their
// slots in the sound bank (the bank's member names are in game/sound/sound_tables.cpp).
#pragma once

enum SampleId : int {
  kSampleCountdown = 52,     // the last seconds of a countdown
  kSampleRefusal = 53,       // an order that cannot be carried out
  kSampleNotification = 57,  // a new event-log message
  kSampleCollapse = 61,      // a piece is demolished or collapses
  kSamplePieceAtWork = 63,   // a selected piece under construction or repair
  kSampleWindmill = 65,
  kSampleHover = 66,  // the pointer comes onto a button
  kSampleSuperweapon = 67,
  kSampleClick = 68,
  kSampleMenuHover = 69,  // the same on a large menu button
  kSampleMenuClick = 70,
  kSamplePopupOpen = 74,
  kSamplePopupChoose = 75,
  kSampleReadyButton = 78,
  kSampleStartButton = 79,
  kSampleInfoLine = 81,  // the info line opens or closes
  kSampleInventor = 95,
  kSampleFarmhouse = 96,
  kSampleStonemason = 97,
  kSampleTavern = 98,
  kSampleTreasury = 99,
  kSampleWizardTower = 100,
  kSampleKeep = 101,
  kSampleSmithy = 102,
  kSampleStatue = 103,
  kSamplePowderFactory = 104,
  // Past every slot of the bank: a control with it plays nothing, and the sound room keeps it
  // where no sample is playing.
  kSampleNone = 255,
};
