#include "platform/data/FileSystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <thread>

namespace Platform::Data {
namespace {

std::string SystemError(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/", so the result is never
// empty.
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

// Creates `temporary` new, never through what is already there: O_EXCL makes a planted symbolic
// link (or a hard link to someone's file) an error instead of a file written through, and
// O_NOFOLLOW refuses a link in the last step on systems where O_EXCL alone would not. A regular
// file left there by an earlier write of this process that ended early is removed (unlinking
// leaves any other name of that file alone) and the file made again; anything else is refused
// and left as it is. -1 with `error` set on failure.
int CreateTemporary(const std::string& temporary, std::string& error) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST) {
        struct stat info;
        if (::lstat(temporary.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            error = "cannot create " + temporary + ": " +
                    (S_ISLNK(info.st_mode) ? "a symbolic link is in its place (not followed)"
                                           : "something that is not a regular file is in its place");
            return -1;
        }
        if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            error = SystemError("cannot replace the leftover", temporary, errno);
            return -1;
        }
        fd = ::open(temporary.c_str(), kFlags, 0644);
    }
    if (fd < 0) {
        const int reason = errno;
        error = reason == ELOOP ? "cannot create " + temporary + ": a symbolic link is in its place (not followed)"
                                : SystemError("cannot create", temporary, reason);
    }
    return fd;
}

// The process id in a temporary file's name "<file>.<pid>.tmp"; 0 when the name is not one.
long long TemporaryOwner(const std::string& name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
    const size_t end = name.size() - suffix.size();
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    // At least one digit, at most what a process id holds, and a file name before the dot.
    if (start == end || end - start > 18 || start < 2 || name[start - 1] != '.') return 0;
    return std::stoll(name.substr(start, end - start));
}

}  // namespace

FileSystem::Presence FileSystem::Exists(const std::string& path, std::string* error) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return Presence::Present;
    // Only ENOENT proves the file is missing. Another error, such as a parent folder without
    // permission, leaves the question open, so callers must not treat Unknown as Missing.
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

// The file shares the target's folder because rename cannot cross file systems. The process id
// keeps two processes apart: "a.sav" in process 42 gives "a.sav.42.tmp". Writes of one path within
// a process share the name, so they must not overlap.
std::string FileSystem::TemporaryPath(const std::string& path) {
    return path + "." + std::to_string(static_cast<long long>(::getpid())) + ".tmp";
}

Status FileSystem::WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                                   const std::function<bool()>& beforeRename) {
    const std::string temporary = TemporaryPath(path);
    std::string refused;
    const int fd = CreateTemporary(temporary, refused);
    if (fd < 0) return Status::Fail(refused);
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

std::vector<std::string> FileSystem::RemoveLeftoverTemporaries(const std::string& folder, std::string* error) {
    std::vector<std::string> removed;
#if defined(__EMSCRIPTEN__)
    // The page has no other processes to tell apart; its leftovers are the page's own.
    (void)folder;
    (void)error;
#else
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        if (error) *error = SystemError("cannot list", folder, errno);
        return removed;
    }
    const long long self = static_cast<long long>(::getpid());
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        const long long owner = TemporaryOwner(name);
        if (owner <= 0) continue;
        // A process still running that is not this one may be a save tool writing here: its file
        // stays. A file named after this process is a leftover of an earlier process that had its
        // id, as this one has not written yet.
        if (owner != self && owner <= std::numeric_limits<pid_t>::max() &&
            (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH))
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        // Only regular files: whatever else carries such a name was not left by a writer.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            removed.push_back(name);
        } else if (error && error->empty()) {
            *error = SystemError("cannot delete", path, errno);
        }
    }
    ::closedir(listing);
#endif
    return removed;
}

Status FileSystem::RemoveFile(const std::string& path) {
    // A file that is already gone counts as deleted, so the call can be repeated.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::Fail(SystemError("cannot delete", path, errno));
    return Status::Ok();
}

Status FileSystem::CreateDirectories(const std::string& path) {
    if (path.empty()) return Status::Fail("empty folder path");
    // Makes each prefix that ends at a slash or at the end of the path: "/a/b" makes "/a", then
    // "/a/b". Starting at 1 skips a leading slash, which would give an empty name.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return Status::Fail(SystemError("cannot create the folder", part, errno));
        }
    }
    struct stat info;
    // mkdir also reports EEXIST for a plain file of that name, so the finished path is checked to
    // be a folder.
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Status::Fail(path + " is not a folder");
    return Status::Ok();
}

}  // namespace Platform::Data
