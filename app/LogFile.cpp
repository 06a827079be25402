/*
 * Keeps the run's log as a file in the data folder and sets up how log lines look on the console.
 * Open moves the last run's file to the previous name, creates a new one and hands it to
 * Platform::Log; Close takes it back. A failed Open only logs a warning, and GameApp carries on
 * without the file.
 */
#include "app/LogFile.hpp"

#include "game/types/DebugX.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/RichText.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace App {

namespace fs = std::filesystem;

void LogFile::SetUpConsole(bool verbose) {
    Platform::Log::SetTraceTags(Morlun::Types::DebugX::TraceTags());
    Platform::Log::SetRichText(&Platform::RichTextToAnsi, &Platform::StripRichText);
    Platform::Log::SetVerbose(verbose);
}

LogFile::~LogFile() {
    Close();
}

bool LogFile::Open(const std::string& dataDir) {
    Close();
    const fs::path current = fs::path(dataDir) / kName;
    const fs::path previous = fs::path(dataDir) / kPreviousName;
    std::error_code error;
    // Only a regular file is moved or replaced: anything else in its place is the player's.
    const fs::file_status status = fs::symlink_status(current, error);
    // The status is read without following links, so a symbolic link counts as not regular and is
    // left alone.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        Platform::Log::Warning("No log file this run: " + current.string() + " is not a regular file");
        return false;
    }
    if (fs::exists(status)) {
        const fs::file_status old = fs::symlink_status(previous, error);
        if (!fs::exists(old) || fs::is_regular_file(old)) fs::rename(current, previous, error);
        if (error) {
            Platform::Log::Warning("No log file this run: " + current.string() + " cannot be moved to " +
                                   previous.string() + ": " + error.message());
            return false;
        }
    }
    // Mode "x" fails if the name still exists, as when the rename was skipped because the previous
    // name is not a regular file.
    _file = std::fopen(current.c_str(), "wx");
    if (_file == nullptr) {
        Platform::Log::Warning("No log file this run: " + current.string() +
                               " cannot be written: " + std::strerror(errno));
        return false;
    }
    Platform::Log::SetFile(_file);
    return true;
}

void LogFile::Close() {
    if (_file == nullptr) return;
    // Detach first, or the log would be left holding a closed stream.
    Platform::Log::SetFile(nullptr);
    std::fclose(_file);
    _file = nullptr;
}

}  // namespace App
