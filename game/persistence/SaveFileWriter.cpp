/*
 * Writes a save file in the background, one write at a time per writer. Write either claims the
 * writer by clearing _ready and queues a job, or parks the bytes in _pending; WriteJob then
 * releases the writer or queues the parked bytes. Both decisions are made under _lock, so a save
 * that arrives just as a write ends is not stranded.
 */
#include "game/persistence/SaveFileWriter.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"

namespace Morlun::GameData::Loader {

SaveFileWriter::RenameHook& SaveFileWriter::RenameHook::operator=(WithPath hook) {
    std::lock_guard<std::mutex> guard(_lock);
    _hook = std::move(hook);
    return *this;
}

SaveFileWriter::RenameHook& SaveFileWriter::RenameHook::operator=(std::function<bool()> hook) {
    // An empty function must clear the hook: wrapped in the lambda below, it would count as set
    // and fail when called.
    if (!hook) return *this = nullptr;
    return *this = WithPath([hook = std::move(hook)](const std::string&) { return hook(); });
}

SaveFileWriter::RenameHook& SaveFileWriter::RenameHook::operator=(std::nullptr_t) {
    std::lock_guard<std::mutex> guard(_lock);
    _hook = nullptr;
    return *this;
}

std::function<bool()> SaveFileWriter::RenameHook::For(const std::string& path) const {
    WithPath hook;
    {
        std::lock_guard<std::mutex> guard(_lock);
        hook = _hook;
    }
    if (!hook) return nullptr;
    return [hook = std::move(hook), path] { return hook(path); };
}

void SaveFileWriter::Write(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> guard(writer->_lock);
        if (!writer->_ready.load()) {
            // The newest state is kept and written when the running write ends: a warning only.
            Platform::Log::Warning("Попытка конфликтного доступа к файлу " + writer->_path);
            writer->_pending = std::move(bytes);
            return;
        }
        // Stays false through follow-up writes, until a job ends with nothing pending.
        writer->_ready.store(false);
    }
    Platform::Data::BackgroundWriter& background = Platform::Data::BackgroundWriter::Current();
    // The captured shared_ptr keeps the writer alive until the job ends, even if its handler is
    // gone by then.
    background.Run(
        [writer, &background, bytes = std::move(bytes)]() mutable { WriteJob(writer, background, std::move(bytes)); });
}

void SaveFileWriter::WriteJob(const std::shared_ptr<SaveFileWriter>& writer,
                              Platform::Data::BackgroundWriter& background, std::vector<uint8_t> bytes) {
    Platform::Data::Status written =
        Platform::Data::FileSystem::WriteFileAtomic(writer->_path, bytes, BeforeRename.For(writer->_path));
    // A failed write is counted and logged but not retried; pending bytes still get their turn.
    if (!written) {
        ++_failedWrites;
        Platform::Log::Error("Save file not written: " + written.Error());
    }
    std::lock_guard<std::mutex> guard(writer->_lock);
    if (!writer->_pending) {
        writer->_ready.store(true);
        return;
    }
    // The newer state goes to the back of the queue, behind the other files waiting: a file saved
    // again and again takes its turn instead of keeping the writer to itself.
    std::vector<uint8_t> next = std::move(*writer->_pending);
    writer->_pending.reset();
    background.Run(
        [writer, &background, next = std::move(next)]() mutable { WriteJob(writer, background, std::move(next)); });
}

}  // namespace Morlun::GameData::Loader
