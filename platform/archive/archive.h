// The archive layer: containers of data files and the members read from them.
//
// A container holds any number of archives, appended in order; an archive is either a ZIP
// file or a folder on disk. Members are found by path name, case-insensitively, with '\' and
// '/' alike; the first archive that holds a name wins. A container that could not take an
// archive simply lacks its members.
//
// The layer keeps no global state: every handle is the object itself, so the game and the
// renderer library (each with its own copy of this code) can share one container.
#pragma once

#include <cstdint>

struct ArcContainer;
struct ArcMember;
struct ArcMapping;
struct CprFile;

extern "C" {

// Creates an empty container. The flags are kept for callers that pass them; none changes
// anything. Returns null only when out of memory.
ArcContainer* arc_CreateContainerEx(const char* name, int flags);

// Appends a ZIP file or a folder. Returns 1 when it was added, 0 when it is missing,
// truncated or not a valid archive (the container is then left as it was).
int arc_AppendArchive(ArcContainer* container, const char* path);

// Releases the container and all it holds. Members still open stay readable: each holds its
// own bytes, or its archive while it is unpacked.
void arc_ReleaseContainer(ArcContainer* container);

// Opens a member; null when the container is null, holds no such name, or the member is
// damaged: its size is not one its stored bytes can give, or (for a member up to 1 MiB, which
// is unpacked whole here) its bytes do not unpack or their checksum does not match. A larger
// member is unpacked only as far as it is read.
ArcMember* arc_CreateFile(ArcContainer* container, const char* name);

// Whether an archive of the container holds the name, readable or not: a name that is held but
// does not open is a damaged member, not a missing one.
int arc_HoldsFile(ArcContainer* container, const char* name);

// Copies up to count bytes from the read position; returns how many were copied. A read that
// finds the member damaged (its bytes do not unpack, or at its end their checksum does not
// match) copies nothing, and so does every read after it.
int32_t arc_Read(ArcMember* member, void* destination, int32_t count);

// Moves the read position (origin 0 from the start, 1 from the current position, 2 from the
// end), clamped to 0..length; returns the new position, or -1 for a bad origin.
int32_t arc_Seek(ArcMember* member, int32_t offset, int origin);

// The member's length in bytes, and its name as the archive spells it.
int32_t arc_FileLength(ArcMember* member);
const char* arc_FileName(ArcMember* member);

void arc_ReleaseFile(ArcMember* member);

// Maps a whole member into memory: on success *data and *length describe its bytes until
// arc_ReleaseMemMapped; returns null when the member is absent, damaged or over 1 GiB.
ArcMapping* arc_CreateMemMapped(ArcContainer* container, const char* name, const void** data,
                                int32_t* length);
void arc_ReleaseMemMapped(ArcContainer* container, ArcMapping* mapping);

// Compressed-file calls: the same members with a file-like interface.
CprFile* cpr_OpenFile(const char* name, ArcContainer* container);
int32_t cpr_ReadFromFile(CprFile* file, void* destination, int32_t count);
int32_t cpr_SeekFile(CprFile* file, int32_t offset, int origin);
int32_t cpr_GetFileLength(CprFile* file);
void cpr_CloseFile(CprFile* file);

// Request notes, for tests that check a whole run finds its data: while switched on, the
// container notes every name it is asked for (opened, mapped or probed), once, in the order first
// asked, with whether it was found. The notes live in the container, so reads through a lent
// container (the renderer library's) are noted with the game's own. Switching on clears them.
void arc_NoteRequests(ArcContainer* container, int on);
int32_t arc_NotedCount(ArcContainer* container);
// The noted name at the index and, in *found, 1 when it was found; null past the end.
const char* arc_NotedName(ArcContainer* container, int32_t index, int* found);

}  // extern "C"
