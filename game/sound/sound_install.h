// Installs the sound system's overrides of the seams that the program shell and the simulation
// declare for it. Called once by main, before the game runs.
#pragma once

void Sound_InstallSubsystem();
// Puts the silent defaults back (tests).
void Sound_UninstallSubsystem();
