// Replacing a small file whole: the new bytes go to a temporary file beside it, which is then
// renamed over the old one, so a crash never leaves a torn file and a shorter text no tail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes the bytes to exactly this path (its folder must exist): temporary file beside it,
// flush, rename. Returns false, leaving the old file as it was and no temporary file, on any
// failure. Game, renderer, setup program and tools all write whole files through it.
bool File_ReplaceWholeAt(const std::string& path, const void* data, size_t size);

// Writes the bytes under the name (resolved case-insensitively, so an existing file of any
// case is the one replaced). Returns false, leaving the old file as it was, on any failure.
bool File_ReplaceWhole(std::string_view name, const void* data, size_t size);

// Why the last replace of this thread failed: the file and the system's reason ("x.tmp:
// Permission denied"); empty after a success.
const std::string& File_LastReplaceFailure();
