/*
 * Natively takes an exclusive flock on the folder itself and keeps the descriptor open in the
 * returned object, because closing it in the destructor releases the lock. Acquire does not create
 * the folder, so it must exist first.
 */
#include "platform/data/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform::Data {

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::string& folder) {
    using Outcome = Result<std::unique_ptr<DataFolderLock>>;
#if defined(__EMSCRIPTEN__)
    (void)folder;
    return Outcome::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(-1)));
#else
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, and the lock
    // with it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Outcome::Fail("the data folder " + folder + " cannot be opened: " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so it is copied first.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Outcome::Fail("the data folder " + folder + " is in use by another running game");
        }
        return Outcome::Fail("the data folder " + folder + " cannot be locked: " + std::strerror(error));
    }
    return Outcome::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(fd)));
#endif
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Platform::Data
