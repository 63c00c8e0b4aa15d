// The rules' part of loading the level's data: the sine table at start-up, and at each level
// load the ground the rules read and the castles placed on their platforms. The program shell
// calls these around the presentation's asset loading, and simrun calls them alike.
#pragma once

struct ArcContainer;

// Fills the sine table from "Data/sinelist.dat"; 0 (the table as it was) when the file is
// missing or damaged.
int SineTable_LoadFile(ArcContainer* archive);

// After the player records are filled and the level's ground read (Level_ReadGround): the
// height map and terrain flags the rules read installed, then the castles placed. Returns the
// number of the castles' placement orders that were refused.
int Level_LoadRules(int mapNumber);
