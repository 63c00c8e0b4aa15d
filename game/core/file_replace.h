// Replacing a small file whole: the new bytes go to a temporary file beside it, which is then
// renamed over the old one, so a crash never leaves a torn file and a shorter text no tail.
#pragma once

#include <cstddef>
#include <string_view>

// Writes the bytes under the name (resolved case-insensitively, so an existing file of any
// case is the one replaced). Returns false, leaving the old file as it was, on any failure.
bool File_ReplaceWhole(std::string_view name, const void* data, size_t size);
