#include "game/persistence/SaveFileWriter.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"

namespace Morlun::GameData::Loader {

void SaveFileWriter::Write(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> guard(writer->_lock);
        if (!writer->_ready.load()) {
            Platform::Log::Error("Попытка конфликтного доступа к файлу " + writer->_path);
            writer->_pending = std::move(bytes);
            return;
        }
        writer->_ready.store(false);
    }
    Platform::Data::BackgroundWriter::Current().Run(
        [writer, bytes = std::move(bytes)]() mutable { WriteLoop(writer, std::move(bytes)); });
}

void SaveFileWriter::WriteLoop(const std::shared_ptr<SaveFileWriter>& writer, std::vector<uint8_t> bytes) {
    for (;;) {
        Platform::Data::Status written =
            Platform::Data::FileSystem::WriteFileAtomic(writer->_path, bytes, BeforeRename);
        if (!written) Platform::Log::Error("Save file not written: " + written.Error());
        std::lock_guard<std::mutex> guard(writer->_lock);
        if (!writer->_pending) {
            writer->_ready.store(true);
            return;
        }
        bytes = std::move(*writer->_pending);
        writer->_pending.reset();
    }
}

}  // namespace Morlun::GameData::Loader
