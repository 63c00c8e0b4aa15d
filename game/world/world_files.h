// Whole-file reads of the presentation's data from the game's archive container. Every name
// read is noted (Assets_NoteName), found or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace world {

// Reads exactly size bytes into out; false (out untouched) when the member is missing or
// shorter.
bool World_ReadArchiveFile(const std::string& name, void* out, size_t size);
// The whole member, at most maxBytes; false when it is missing or larger.
bool World_ReadWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>* out);

}  // namespace world
