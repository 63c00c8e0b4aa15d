// The debug screen's shortcuts into a match: all spells learnt, the match won, gold and damage
// on the spot. They act at once and only in a local game, so no network peer ever drifts.
#pragma once

// 1 when the shortcut was carried out (player 0-3, a local game, a valid piece).
int Debug_LearnAllSpells(int player);
int Debug_WinMatch(int player);
// A computer player's gold goes to its reserve, as its income does.
int Debug_AddGold(int player, int amount);
int Debug_DamagePiece(int player, int piece);
