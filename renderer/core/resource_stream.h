// Reading the renderer's named resources: through CGameFile over the archive container that
// prs_SetArchive set, or plain files when none is set.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/archive/game_file.h"

namespace prs {

ArcContainer* Res_Archive();
ArcContainer* Res_SetArchive(ArcContainer* archive);

// The renderer's readers open shared for reading; its writers create plain files.
inline constexpr uint32_t kResReadMode = 0x40;
inline constexpr uint32_t kResWriteMode = 0x1041;

// Opens name for reading in the current archive (or on disk); nonzero when open.
int Res_Open(CGameFile& file, const char* name);
// Whether name can be opened for reading; leaves nothing open.
bool Res_Exists(const char* name);
// The whole file; false when it cannot be opened or read completely.
bool Res_ReadAll(const char* name, std::vector<uint8_t>& out);

}  // namespace prs
