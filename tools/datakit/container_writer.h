// The archive container ("Data/Main.cpr"): a ZIP file of deflated members. Written
// deterministically (sorted names, one fixed time stamp), so the same members give the
// same bytes.
#pragma once

#include <map>
#include <string>

#include "tools/datakit/byte_writer.h"

namespace datakit {

// Member name (as the game asks for it) to its bytes; the map keeps the names sorted.
using MemberMap = std::map<std::string, Bytes>;

bool WriteContainer(const MemberMap& members, const std::string& path, std::string* error);

// Collects every regular file under a folder, named by its path relative to the folder with
// '/' separators.
bool CollectFolder(const std::string& folder, MemberMap* members, std::string* error);

}  // namespace datakit
