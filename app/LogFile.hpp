#pragma once

#include <cstdio>
#include <string>

namespace App {

// The run's full log, "quillstead.log" in the data folder, with the run before it kept as
// "quillstead.log.1": every line the engine logs, whatever the console shows. Opened once the
// folder is this game's (a second game on a held folder must not touch the running one's log);
// closed, and taken off the log, when it goes.
class LogFile {
public:
    static constexpr const char* kName = "quillstead.log";
    static constexpr const char* kPreviousName = "quillstead.log.1";

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The console for this run: quiet (warnings and errors that are not the game's trace lines)
    // unless `verbose`, with the rich-text tags of the lines as colours on a terminal.
    static void SetUpConsole(bool verbose);

    // False, with a warning on the log, when the file cannot be written; the game runs without it.
    bool Open(const std::string& dataDir);
    void Close();

private:
    std::FILE* _file = nullptr;
};

}  // namespace App
