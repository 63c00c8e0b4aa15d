// Small generated scene objects for the picture tests and the benchmark: lit boxes, ground
// tiles, BSP pairs and particle objects, written with the data kit's scene object writer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datakit/scene_object_writer.h"

namespace prs_test {

// A box of half size h (one vertex block, six lit faces), each face its own colour index
// 1..6 of the colour table, flags and radius as given.
std::vector<uint8_t> BoxObject(const datakit::Vec3& h, const std::vector<uint32_t>& faceColors,
                               uint32_t flags = 0);
// A horizontal grid of n x n lit tiles at y = 0, tile size s, centred on the origin,
// alternating two colours; textured with texture slot 0 when textured is set.
std::vector<uint8_t> GroundObject(int n, float s, uint32_t a, uint32_t b, bool textured,
                                  int textureId);
// An object of kind 'e' whose list holds no geometry, with a one-entry texture list, meant
// for the game-style sprite chain that the caller links in.
std::vector<uint8_t> ParticleObject(int textureId);

}  // namespace prs_test
