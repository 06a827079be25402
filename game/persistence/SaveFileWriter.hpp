#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Data {
class BackgroundWriter;
}

namespace Morlun::GameData::Loader {

// The write side of one save file, shared by its handler (main thread) and the background job
// writing it. The bytes are captured on the main thread; the job only writes them. A save asked
// for while a write runs is kept (the newest one only) and written as soon as that write ends.
class SaveFileWriter {
public:
    // A test hook that the main thread sets and the writing thread calls, so it is guarded: a
    // write picks up a copy, never a function being replaced.
    class RenameHook {
    public:
        using WithPath = std::function<bool(const std::string& path)>;
        RenameHook& operator=(WithPath hook);
        RenameHook& operator=(std::function<bool()> hook);
        RenameHook& operator=(std::nullptr_t);
        // The hook for the write of `path`, or nullptr when none is set.
        std::function<bool()> For(const std::string& path) const;
        explicit operator bool() const {
            std::lock_guard<std::mutex> guard(_lock);
            return static_cast<bool>(_hook);
        }

    private:
        mutable std::mutex _lock;
        WithPath _hook;
    };

    explicit SaveFileWriter(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    // True when no read or write of the file is running.
    bool Ready() const { return _ready.load(); }
    void SetReady(bool ready) { _ready.store(ready); }

    // Starts a background write of `bytes`, or, while one runs, keeps the bytes to write next
    // (with a warning: nothing is lost).
    static void Write(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes);

    // Test hook: called before each rename with the saved file's path; returning false stops that
    // write as a crash would.
    static inline RenameHook BeforeRename;

    // Writes that failed in this process, so a headless run can end with a failing status.
    static int FailedWrites() { return _failedWrites.load(); }

private:
    static void WriteJob(const std::shared_ptr<SaveFileWriter>& writer, Platform::Data::BackgroundWriter& background,
                         std::vector<uint8_t> bytes);

    static inline std::atomic<int> _failedWrites{0};

    std::string _path;
    std::atomic<bool> _ready{true};
    std::mutex _lock;
    std::optional<std::vector<uint8_t>> _pending;
};

}  // namespace Morlun::GameData::Loader
