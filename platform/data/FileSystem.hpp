#pragma once

#include "platform/data/Result.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Data {

// File access for the save files: whole-file reads and crash-safe replacing writes. Failures carry
// the path and the system's own error text.
class FileSystem {
public:
    // Files larger than this are refused unread: no save file comes near it.
    static constexpr size_t MaxReadBytes = size_t{64} << 20;

    enum class Presence { Missing, Present, Unknown };
    // Unknown when the system cannot tell (a permission problem, an I/O error); `error` says why.
    static Presence Exists(const std::string& path, std::string* error = nullptr);

    // Reads a regular file whole; anything else (a folder, a device, a pipe) is refused unread.
    static Result<std::vector<uint8_t>> ReadFile(const std::string& path);

    // The temporary file a write of `path` goes through: "<path>.<process id>.tmp", so that two
    // processes writing the same file never write into one another's temporary file.
    static std::string TemporaryPath(const std::string& path);

    // Writes TemporaryPath(path) in the same folder (created new: a symbolic link in its place is
    // refused, never followed), flushes it to disk, then renames it over `path`
    // and flushes the folder: a crash at any point leaves the old file or the new one, whole.
    // `beforeRename` (for tests) can stop the write just before the rename, as a crash would.
    static Status WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                                  const std::function<bool()>& beforeRename = nullptr);

    // Removes the temporary files "<file>.<pid>.tmp" that writes of ended processes left in
    // `folder` (regular files only), and returns their names. Safe only while the folder is
    // locked, so that no other game is writing there. A failure to list or delete is put in
    // `error`; the rest are still removed.
    static std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder, std::string* error = nullptr);

    static Status RemoveFile(const std::string& path);  // a missing file is not an error
    static Status CreateDirectories(const std::string& path);
};

}  // namespace Platform::Data
