// Which map rows the set-up screens' map lists offer, and the map a set-up match plays: the
// lists offer the random row and the leading map rows whose level the game data holds, so no
// screen can start a map without its files; the random row draws one of the offered maps.
#pragma once

namespace fe {

// The map rows (1-28, in list order) the map lists offer: the leading rows whose map's level
// files are in the game's archive. Without an archive (nothing to ask) every row is offered.
int Setup_OfferedMapRows();

// The list's row count to offer: the random row and the offered map rows.
int Setup_MapListCount();

// The map number (0-27) the match set-up gives a set-up's chosen map row: the row's map when it
// is offered, else (the random row, or a row whose map is missing) an offered map drawn with the
// match set-up's generator. -1 when no map is offered.
int Setup_MatchMapOfRow(int row);

}  // namespace fe
