// The judgement of a finished shot: a computer player's aim corrections (the weapon's
// aim-correction word, which the aiming reads) and a human player's shot counter and averaged
// target point are rule state, so the simulation writes them here; the narrator's comment on
// the result follows.
#pragma once

void Shot_JudgeResult(int flightAction);
