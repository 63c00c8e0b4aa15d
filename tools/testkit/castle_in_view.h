// Test support: whether a castle stands whole in a 3D view. Each built cell's corners, on the
// ground and at the height of the piece standing there, are projected with the view's camera
// onto its screen; a cell with a corner off the screen or behind the camera is outside.
#pragma once

#include <algorithm>

#include "game/core/presentation_units.h"
#include "game/core/world_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"

namespace testkit {

// The player's built cells outside the view; cells receives how many are built.
inline int CastleCellsOutsideTheView(const FrameView& view, int player, int* cells) {
  const PlayerRecord& r = g_Players[player & 3];
  const CastleFrame<float> frame = Castle_RenderFrame(player);
  const float ground = r.baseHeight / kWorldPerRender;
  int outside = 0;
  *cells = 0;
  for (int cx = 0; cx < kGridW; ++cx) {
    for (int cz = 0; cz < kGridH; ++cz) {
      const uint8_t piece = r.pieceGrid[Castle_GridIndex(cx, cz)];
      if (piece >= kPieceSlots) continue;
      ++*cells;
      const int kind = PlacementKind(r.pieces[piece].placement);
      const float up = std::max<int>(kinds::TopHeight(kind), 0) / kWorldPerRender;
      for (int corner = 0; corner < 8; ++corner) {
        float point[3];
        frame.ToWorld((cx + (corner & 1)) * 5.0f, (cz + ((corner >> 1) & 1)) * 5.0f, &point[0],
                      &point[2]);
        point[1] = ground - (corner >= 4 ? up : 0.0f);  // y grows downwards
        float c[3];
        for (int i = 0; i < 3; ++i)
          c[i] = view.rows[i][0] * point[0] + view.rows[i][1] * point[1] +
                 view.rows[i][2] * point[2] + view.position[i];
        const float sx = view.originX + view.zoomX * c[0] / c[2];
        const float sy = view.originY + view.zoomY * c[1] / c[2];
        if (!(c[2] > 1.0f) || sx < 0.0f || sx >= view.screenWidth || sy < 0.0f ||
            sy >= view.screenHeight) {
          ++outside;
          break;
        }
      }
    }
  }
  return outside;
}

}  // namespace testkit
