#include "platform/data/FileSystem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Platform::Data {
namespace {

std::string SystemError(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A pause half-way through every save write, in milliseconds, from QS_SAVE_WRITE_PAUSE_MS (1 to
// 10000; anything else is no pause). Only the crash test sets it: a write is over in well under a
// millisecond, and the pause lets its kills land while a temporary file is half written.
std::chrono::milliseconds WritePause() {
    static const std::chrono::milliseconds pause = [] {
        const char* text = std::getenv("QS_SAVE_WRITE_PAUSE_MS");
        if (!text || !*text) return std::chrono::milliseconds(0);
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        return *end == '\0' && value >= 1 && value <= 10000 ? std::chrono::milliseconds(value)
                                                            : std::chrono::milliseconds(0);
    }();
    return pause;
}

}  // namespace

FileSystem::Presence FileSystem::Exists(const std::string& path, std::string* error) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return Presence::Present;
    if (errno == ENOENT) return Presence::Missing;
    if (error) *error = SystemError("cannot check", path, errno);
    return Presence::Unknown;
}

Result<std::vector<uint8_t>> FileSystem::ReadFile(const std::string& path) {
    // Not blocking: opening a pipe put where a file should be must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Result<std::vector<uint8_t>>::Fail(SystemError("cannot open", path, errno));
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Result<std::vector<uint8_t>>::Fail(SystemError("cannot read", path, error));
    }
    // A device or a pipe would be read without end, or wait forever.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Result<std::vector<uint8_t>>::Fail(path + " is not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > MaxReadBytes) {
        ::close(fd);
        return Result<std::vector<uint8_t>>::Fail(path + " is " + std::to_string(info.st_size) +
                                                  " bytes, larger than any save file");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return Result<std::vector<uint8_t>>::Fail(SystemError("cannot read", path, error));
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<size_t>(got) > MaxReadBytes) {
            ::close(fd);
            return Result<std::vector<uint8_t>>::Fail(path + " is larger than any save file");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return Result<std::vector<uint8_t>>::Ok(std::move(bytes));
}

std::string FileSystem::TemporaryPath(const std::string& path) {
    return path + "." + std::to_string(static_cast<long long>(::getpid())) + ".tmp";
}

Status FileSystem::WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                                   const std::function<bool()>& beforeRename) {
    const std::string temporary = TemporaryPath(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Fail(SystemError("cannot create", temporary, errno));
    const std::chrono::milliseconds pause = WritePause();
    size_t written = 0;
    size_t upTo = pause.count() > 0 ? bytes.size() / 2 : bytes.size();
    while (written < bytes.size()) {
        if (written == upTo) {
            std::this_thread::sleep_for(pause);
            upTo = bytes.size();
        }
        const ssize_t put = ::write(fd, bytes.data() + written, upTo - written);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return Status::Fail(SystemError("cannot write", temporary, error));
        }
        written += static_cast<size_t>(put);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Status::Fail(SystemError("cannot flush", temporary, error));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Status::Fail(SystemError("cannot close", temporary, error));
    }
    if (beforeRename && !beforeRename()) return Status::Fail("write of " + path + " stopped before the rename");
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Status::Fail(SystemError("cannot replace", path, error));
    }
    // The rename itself lives in the folder: flush it too, or a power loss may undo it.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return Status::Ok();
}

Status FileSystem::RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::Fail(SystemError("cannot delete", path, errno));
    return Status::Ok();
}

Status FileSystem::CreateDirectories(const std::string& path) {
    if (path.empty()) return Status::Fail("empty folder path");
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return Status::Fail(SystemError("cannot create the folder", part, errno));
        }
    }
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Status::Fail(path + " is not a folder");
    return Status::Ok();
}

}  // namespace Platform::Data
