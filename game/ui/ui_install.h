// Installs the in-game interface's overrides of the seams that the program shell and the simulation
// declare for it. Called once by main, before the game runs.
#pragma once

void Ui_InstallSubsystem();
