// The tutorial lessons of chapter 6: step conditions, spoken instructions and reminders.
#pragma once

void Tutorial_Tick();
// Whether the current step's condition holds (runs the step's side effects when it does).
bool Tutorial_StepDone(int lesson, int step);
// The lesson is over (finished or left): the script stands at no step.
void Tutorial_Finish();
