#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Morlun::GameData::Loader {

// The write side of one save file, shared by its handler (main thread) and the background job
// writing it. The bytes are captured on the main thread; the job only writes them. A save asked
// for while a write runs is kept (the newest one only) and written as soon as that write ends.
class SaveFileWriter {
public:
    explicit SaveFileWriter(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    // True when no read or write of the file is running.
    bool Ready() const { return _ready.load(); }
    void SetReady(bool ready) { _ready.store(ready); }

    // Starts a background write of `bytes`, or, while one runs, logs the conflict and keeps the
    // bytes to write next.
    static void Write(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes);

    // Test hook: called before each rename; returning false stops that write as a crash would.
    static inline std::function<bool()> BeforeRename;

private:
    static void WriteLoop(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes);

    std::string _path;
    std::atomic<bool> _ready{true};
    std::mutex _lock;
    std::optional<std::vector<uint8_t>> _pending;
};

}  // namespace Morlun::GameData::Loader
