// The player's own files, the profile and the settings, from the start to the quit: what the
// start found of them, which of them may be saved, and what the player is told. A file the
// game could not read or may not write is never replaced; a damaged one is copied beside itself
// first. The player reads every such word on the menu's message screen (and on standard error),
// a failed save at the moment it fails, once per file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/archive/kept_file.h"

// The start: the profile's defaults, the profile file, then the settings file. Unreadable,
// read-only and damaged files are named on standard error and kept for the message screen.
void Files_LoadPlayerFiles();

// Save the profile or the settings when the start has read them and allows it. A save that fails is
// named on standard error and kept for the message screen, the first time only.
void Files_SaveProfile();
void Files_SaveSettings();

// Opens the message screen with what the player has not been shown yet; nothing (false) when
// there is nothing new.
bool Files_ShowNotice();
// In a match: hands what the player has not been shown yet to the match's ticker.
void Files_TellInMatch(uint32_t tick);

// What the start found of each file.
const KeptFile& Files_Profile();
const KeptFile& Files_Settings();
// Every notice of this run in order, as the screen shows them (the game's words, UTF-8).
const std::string& Files_Told();

// Tests: forget what the start found and what was told.
void Files_ResetNotices();
