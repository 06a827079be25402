#pragma once

#include "game/persistence/BaseDataEditorCommand.hpp"
#include "game/persistence/SaveFileWriter.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/FileSystem.hpp"

#include <memory>
#include <string>
#include <typeinfo>

namespace Morlun::GameData::Loader {

// Owns one save record in memory and its file. Created by the data loader, which keeps it for the
// whole run. The record is loaded when the handler is created; a missing file is replaced by the
// default record, written at once. Saves are captured on the main thread and written in the
// background (SaveFileWriter).
template <typename T>
class GameDataHandler : public BaseDataEditorCommand {
public:
    using Outcome = Platform::Data::Result<std::unique_ptr<GameDataHandler<T>>>;

    // Fails when the default is null or the file exists but cannot be read as a T; the file is
    // then left exactly as it is.
    static Outcome Create(std::string filePath, std::shared_ptr<T> defaultValue) {
        std::unique_ptr<GameDataHandler<T>> handler(new GameDataHandler<T>(std::move(filePath)));
        if (!defaultValue) {
            return Outcome::Fail(std::string("Значение по умолчанию не может быть NULL! ") +
                                 SaveFormat::ClassName<T>());
        }
        handler->_defaultValue = std::move(defaultValue);
        Platform::Data::Status loaded = handler->Reload();
        if (!loaded) return Outcome::Fail(loaded.Error());
        return Outcome::Ok(std::move(handler));
    }

    GameDataHandler(const GameDataHandler&) = delete;
    GameDataHandler& operator=(const GameDataHandler&) = delete;
    ~GameDataHandler() override { Unsubscribe(); }

    const std::shared_ptr<T>& Value() const { return _value; }
    const std::string& FilePath() const { return _writer->Path(); }
    bool Ready() const { return _writer->Ready(); }

    void BaseReloadData() override {
        Platform::Data::Status loaded = Reload();
        if (!loaded) Platform::Log::Error(loaded.Error());
    }

protected:
    void BaseOnSaveData() override {
        if (!_value) return;
        auto bytes = SaveFormat::Encode(*_value);
        if (!bytes) {
            Platform::Log::Error("Save file " + FilePath() + " not written: " + bytes.Error());
            return;
        }
        SaveFileWriter::Write(_writer, std::move(bytes).Value());
    }

private:
    explicit GameDataHandler(std::string filePath) : _writer(std::make_shared<SaveFileWriter>(std::move(filePath))) {}

    Platform::Data::Status Reload() {
        using Platform::Data::FileSystem;
        using Platform::Data::Status;
        if (!_writer->Ready()) {
            Platform::Log::Error("Попытка конфликтного доступа к файлу " + FilePath());
            return Status::Ok();
        }
        std::string error;
        switch (FileSystem::Exists(FilePath(), &error)) {
            case FileSystem::Presence::Unknown:
                return Status::Fail(error);
            case FileSystem::Presence::Missing:
                Adopt(_defaultValue);
                BaseOnSaveData();
                return Status::Ok();
            case FileSystem::Presence::Present:
                break;
        }
        _writer->SetReady(false);
        auto bytes = FileSystem::ReadFile(FilePath());
        _writer->SetReady(true);
        if (!bytes) return Status::Fail(bytes.Error());
        SaveFormat::Notes notes;
        auto record = SaveFormat::Decode<T>(bytes.Value().data(), bytes.Value().size(), &notes);
        if (!record) return Status::Fail(FilePath() + ": " + record.Error());
        for (const std::string& note : notes) Platform::Log::Error(FilePath() + ": " + note);
        Adopt(std::move(record).Value());
        return Status::Ok();
    }

    void Adopt(std::shared_ptr<T> record) {
        Unsubscribe();
        _value = std::move(record);
        _value->OnSaveClick.Add(this, &GameDataHandler::OnRecordSaveClick);
    }
    void Unsubscribe() {
        if (_value) _value->OnSaveClick.Remove(this, &GameDataHandler::OnRecordSaveClick);
    }
    void OnRecordSaveClick() { BaseOnSaveData(); }

    std::shared_ptr<SaveFileWriter> _writer;
    std::shared_ptr<T> _defaultValue;
    std::shared_ptr<T> _value;
};

}  // namespace Morlun::GameData::Loader
