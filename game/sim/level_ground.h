// The ground the rules play on: the level's height map and terrain flags, read by the
// simulation itself so that every peer, and simrun, shoots over the same hills and water
// whether or not a presentation loaded the level's pictures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/sim/int_math.h"

struct ArcContainer;

constexpr int kGroundFlagSide = 64;
constexpr int kGroundFlagCells = kGroundFlagSide * kGroundFlagSide;
// ".pln": a 4-byte header, the heights, then the terrain texture cells (16 bits each).
constexpr size_t kGroundPlnBytes = 4 + static_cast<size_t>(kHeightMapCells) * 2 * 2;

// Heights of a ".pln" file into out, negated (in memory a larger value lies lower). 0 and out
// untouched when the size is not the format's.
int Ground_ParseHeights(const uint8_t* bytes, size_t size, int16_t* out);

// Reads "Level/Level%.2d.pln" and ".hmm" of map 0-27. A level whose files are missing or
// damaged plays on flat ground without water (returns 0, and says which file on stderr); the
// game refuses such a level instead, naming Ground_UnreadFile().
int Level_ReadGround(ArcContainer* archive, int mapNumber);
// The first ground file the last Level_ReadGround could not read, or "" when it read both.
const char* Ground_UnreadFile();

// The ground the last Level_ReadGround left: heights (flat when none were read) and the flag
// map, or null when none was read.
int16_t* Ground_Heights();
const uint8_t* Ground_Flags();
