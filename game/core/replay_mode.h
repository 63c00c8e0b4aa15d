// Replays for tests of the whole program. ZW_REPLAY=<script> plays a replay script (see
// platform/window/replay_script.h) into the window on a stepped clock, so a run is the same on
// a busy machine; ZW_HASH_LOG=<file> writes the state hash after every tick of a match, one
// "tick <n> <hash>" line each, after a "match <chapter>-<level> seed <seed>" line, and
// "result <o0> <o1> <o2> <o3>" (each player's outcome) when its result screens follow;
// ZW_ORDER_LOG=<file> writes the match set-up and the human players' orders for "simrun replay"
// (game/core/order_log.h); ZW_FX_LOG=<file> writes "tick <n> <digest>" after every tick, where
// the effects' randomness stands (every peer of a match writes the same); ZW_VIEW_LOG=<file>
// writes, for every grab of a running match, the view its frame was drawn with (the camera,
// the projection and the castle view's orbit); ZW_NET_PORT=<port>
// moves the game port there and the LAN search port one above, so that replays of network
// matches running side by side cannot meet.
#pragma once

// Reads the settings (after the network defaults are set); false, with the reason on standard
// error, when the script is bad or a file cannot be opened.
bool Replay_StartFromEnvironment();
// At the start of each frame, before its messages are taken: the due input, grabs and quit.
void Replay_Frame();
// After the seed, before the level start.
void Replay_LogMatchStart();
// Once the match runs (its first tick is due).
void Replay_LogMatchReady();
// Before each tick of a running match, after the frame's input and the view's stamp: the order
// log's lines due and, in a tutorial lesson, the hash log's "view <n> <values>" line.
void Replay_TickDue();
void Replay_LogTick();
// The match loop has ended.
void Replay_LogLoopEnd();
// When a match has ended and its result screens follow (it was not quit, abandoned or lost).
void Replay_LogMatchEnd();
// Closes the log and says on standard error when the script was not played to its end.
void Replay_Stop();
// The replay was ended because its next line waited for the peer program (ZW_REPLAY_PEER_EXIT)
// after that program had ended.
bool Replay_WaitedForEndedPeer();
