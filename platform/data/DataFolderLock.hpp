#pragma once

#include "platform/data/Result.hpp"

#include <memory>
#include <string>

namespace Platform::Data {

// Held by the running game for its whole run: one data folder, one game. Two games on one folder
// would write the same save files and store over each other. The lock is the system's own lock
// on the folder (released when the process ends, however it ends), so nothing is left behind in
// the folder. The browser build has one page per storage and takes no lock.
class DataFolderLock {
public:
    // Fails with a line naming the folder when another process holds it.
    static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::string& folder);

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace Platform::Data
