// The program's one install call: every subsystem's seams put in force, in the order the
// program needs them. game/main.cpp calls it before the game runs, and so does every test of
// the whole program, so that a subsystem dropped here is missing from both.
#pragma once

// The subsystems in their install order; observe, when given, is called after each one with its
// name (the seam census tells by it which subsystem installed which seam).
void Program_InstallSubsystems(void (*observe)(const char* subsystem) = nullptr);
