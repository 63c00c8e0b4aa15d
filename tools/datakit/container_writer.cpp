/*
 * Gathers a folder into a sorted map of names and bytes, and writes such a map as a ZIP file. The
 * archive is built under a temporary name and renamed at the end, so a failure before that leaves
 * an existing container as it was. Time stamp, file mode and compression level are set by hand for
 * each member, so nothing of the source files but names and contents gets in.
 */
#include "tools/datakit/container_writer.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace datakit {
namespace {

// 1 January 2000, 00:00, in DOS form: no member ever carries the build's clock.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

}  // namespace

bool WriteContainer(const MemberMap& members, const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  // The ZIP library writes no file for a container without members.
  if (members.empty()) {
    if (error) *error = "no files to put into " + path;
    return false;
  }
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp = path + ".tmp";
  // Clears away what an earlier, broken run may have left.
  fs::remove(temp, ec);
  int code = 0;
  zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) {
    zip_error_t why;
    zip_error_init_with_code(&why, code);
    if (error) *error = "cannot create " + temp + ": " + zip_error_strerror(&why);
    zip_error_fini(&why);
    return false;
  }
  for (const auto& [name, bytes] : members) {
    // The 0 leaves the bytes owned by the map, and the library reads them only in zip_close, so
    // members must live and stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (src == nullptr) {
      zip_discard(z);
      if (error) *error = "out of memory";
      return false;
    }
    // Names in the game's 8-bit code page are no UTF-8: they are stored as their bytes.
    zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      // Only a successful add takes over the source; after a failed one it must be freed here.
      zip_source_free(src);
      zip_discard(z);
      if (error) *error = "cannot add " + name;
      return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    zip_file_set_dostime(z, i, kDosTime, kDosDate, 0);
    zip_set_file_compression(z, i, bytes.size() < 64 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    // The upper 16 bits hold the Unix mode: 0100644 is a regular file that its owner may write and
    // everyone may read.
    zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
  }
  if (zip_close(z) != 0) {
    // A failed zip_close leaves z open, so its message is read first and the handle discarded
    // after.
    if (error) *error = std::string("cannot write ") + path + ": " + zip_strerror(z);
    zip_discard(z);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // The text is kept before the clean-up, which overwrites ec.
    const std::string why = ec.message();
    fs::remove(temp, ec);
    if (error) *error = "cannot rename " + temp + " to " + path + ": " + why;
    return false;
  }
  return true;
}

bool CollectFolder(const std::string& folder, MemberMap* members, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (ec) {
    if (error) *error = "cannot read the folder " + folder + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(status)) {
    if (error) *error = folder + " is not a folder";
    return false;
  }
  for (fs::recursive_directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      if (error) *error = "cannot read " + it->path().string();
      return false;
    }
    (*members)[fs::relative(it->path(), folder).generic_string()] = std::move(data);
  }
  // A failed open or step turns the iterator into the end one and the loop simply stops; ec tells
  // this from a finished walk.
  if (ec) {
    if (error) *error = "cannot list " + folder;
    return false;
  }
  return true;
}

}  // namespace datakit
