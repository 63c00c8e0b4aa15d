// Replacing a small file whole: the new bytes go to a temporary file beside it, which is then
// renamed over the old one, so a crash never leaves a torn file and a shorter text no tail.
// A player's file is never replaced when it could not be read or may not be written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Writes the bytes to exactly this path (its folder must exist): temporary file beside it,
// flush, rename. A link is followed to its target, which is the file replaced; the new file
// keeps the old one's mode (and its owner where it can). An old file that cannot be read, or
// that may not be written (no write permission, or no write bit at all, which counts for root
// too), is refused. Returns false, leaving the old file as it was and no temporary file, on
// any failure. Game, renderer, setup program and tools all write whole files through it.
bool File_ReplaceWholeAt(const std::string& path, const void* data, size_t size);

// Writes the bytes under the name (resolved case-insensitively, so an existing file of any
// case is the one replaced). Returns false, leaving the old file as it was, on any failure.
bool File_ReplaceWhole(std::string_view name, const void* data, size_t size);

// Why the last replace of this thread failed.
enum class ReplaceFailure {
  kNone,         // it succeeded
  kUnreadable,   // the old file could not be read: it is kept
  kReadOnly,     // the old file may not be written: it is kept
  kNotAFile,     // the name is a folder or a device, never replaced
  kWriteFailed,  // the new bytes could not be written (folder, disk, temporary name)
};
ReplaceFailure File_LastReplaceKind();
// The system's error of the last failure (errno), 0 after a success.
int File_LastReplaceError();
// The file and the system's reason ("x.tmp: Permission denied"); empty after a success.
const std::string& File_LastReplaceFailure();

// Opens a file for reading ("rb") as the file layer does, so that a test's open fault below
// applies. Null with errno set when it cannot be opened.
std::FILE* File_OpenForRead(const std::string& path);

// Tests only: every later open of a path that is the name or ends in "/" + name, for reading
// or for the temporary file of a replace, fails with the error. Root opens any file, so a test
// of an unreadable file or of a folder that takes no file makes the open fail here.
void File_SetOpenFaultForTest(std::string_view name, int error);
void File_ClearOpenFaultsForTest();
