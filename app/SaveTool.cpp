/*
 * Carries out the "save" commands: RunSaveTool picks one by its first word and returns the
 * process's exit code, 2 for a call it cannot make sense of and 1 for a dump or write that fails.
 * Dump goes from file bytes to a record to JSON, Write from JSON to a record to file bytes.
 * Between the two halves both pass the record through CheckRecord, which may replace it with a
 * corrected one and leaves notes for the error stream. Export and import are handed to
 * RunVillageTool.
 */
#include "app/SaveTool.hpp"

#include "app/VillageTool.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/data/NrbfJson.hpp"
#include "platform/data/NrbfWriter.hpp"

#include <iostream>
#include <iterator>

using namespace Morlun::GameData::Loader;
using Platform::Data::NrbfObjectPtr;
using Platform::Data::Status;

namespace {

// A call the tools cannot make sense of: one line naming it, the usage, exit 2 (as every bad
// argument of the executable).
int UsageError(std::ostream& err, const std::string& what) {
    err << "quillstead: " << what << "\n"
        << "usage: quillstead save dump FILE | quillstead save write CLASS OUT | quillstead save export FILE "
           "[--data-dir DIR] | quillstead save import FILE [--data-dir DIR]\n";
    return 2;
}

// Runs the record through its typed form, which refuses shapes the game cannot hold (a null entry
// inside the reward list) and corrects values out of bounds as the game's reader does, so that
// what the tools accept is what the game loads. `value` becomes the corrected record when
// anything was corrected.
template <typename T>
Status Check(NrbfObjectPtr& value, SaveFormat::Notes& notes) {
    // The notes must be empty on entry, since any note is taken as a sign that this record was
    // corrected; Dump and Write each pass a fresh list.
    T record;
    Status converted = SaveFormat::FromValue(*value, record, &notes);
    // Rebuilt only when something was corrected; otherwise the record goes on exactly as it was
    // decoded or parsed.
    if (converted && !notes.empty()) value = SaveFormat::ToValue(record);
    return converted;
}

// Picks the typed form by the record's class name. The last line makes no test: whatever is not
// one of the first three is converted as AllPeoplesData, so a further record class needs its own
// line here as well as a place in the list in Write.
Status CheckRecord(NrbfObjectPtr& value, SaveFormat::Notes& notes) {
    const std::string& name = value->Class->Name;
    if (name == SaveFormat::ClassName<SettingData>()) return Check<SettingData>(value, notes);
    if (name == SaveFormat::ClassName<AllBuildingsData>()) return Check<AllBuildingsData>(value, notes);
    if (name == SaveFormat::ClassName<WorldData>()) return Check<WorldData>(value, notes);
    return Check<AllPeoplesData>(value, notes);
}

// Only the JSON goes to `out`; errors and correction notes go to `err`, so the output can be
// redirected and still be plain JSON. On failure nothing is printed to `out`.
int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    auto bytes = Platform::Data::FileSystem::ReadFile(path);
    if (!bytes) {
        err << bytes.Error() << '\n';
        return 1;
    }
    auto value = SaveFormat::DecodeAny(bytes.Value().data(), bytes.Value().size());
    SaveFormat::Notes notes;
    // A failed decode is turned into a failed Status, so both kinds of failure share the report
    // below. Past that report, value is known to hold a record.
    Status checked = value ? CheckRecord(value.Value(), notes) : Status::Fail(value.Error());
    if (!checked) {
        err << path << ": " << checked.Error() << '\n';
        return 1;
    }
    for (const std::string& note : notes) err << path << ": " << note << '\n';
    out << Platform::Data::NrbfJson::Print(*value.Value());
    return 0;
}

// Each step that can refuse the input comes before the file is written, so bad JSON or a bad
// record leaves OUT as it was.
int Write(const std::string& className, const std::string& outPath, std::istream& in, std::ostream& err) {
    const Platform::Data::NrbfClassSchema* schema = nullptr;
    for (const char* name : {SaveFormat::ClassName<SettingData>(), SaveFormat::ClassName<AllBuildingsData>(),
                             SaveFormat::ClassName<WorldData>(), SaveFormat::ClassName<AllPeoplesData>()}) {
        const std::string full = name;
        // The listed names are full ones, so both "SettingData" and
        // "Morlun.GameData.Loader.SettingData" find the same schema. The match is exact, including
        // case.
        if (full == className || full == "Morlun.GameData.Loader." + className)
            schema = SaveFormat::Schema().Find(full);
    }
    if (!schema) {
        return UsageError(err, "save write: unknown record class " + className +
                                   " (SettingData, AllBuildingsData, WorldData or AllPeoplesData)");
    }
    // Reads to the end of the input. The class is settled first, so a mistyped name is reported
    // without waiting for any input.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = Platform::Data::NrbfJson::Parse(*schema, text);
    if (!value) {
        err << value.Error() << '\n';
        return 1;
    }
    SaveFormat::Notes notes;
    Status checked = CheckRecord(value.Value(), notes);
    if (!checked) {
        // The record came from a stream and has no file name to show, so "$", the root of the
        // JSON, takes its place.
        err << "$: " << checked.Error() << '\n';
        return 1;
    }
    for (const std::string& note : notes) err << "$: " << note << '\n';
    // Encodes the record as CheckRecord left it, so corrections noted above are what the file
    // gets.
    auto bytes = Platform::Data::NrbfWriter::Write(SaveFormat::Schema(), *value.Value());
    if (!bytes) {
        err << bytes.Error() << '\n';
        return 1;
    }
    Status written = Platform::Data::FileSystem::WriteFileAtomic(outPath, bytes.Value());
    if (!written) {
        err << written.Error() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Each command checks its own word count, with the command itself counted: "dump" needs 2 words
// and "write" 3.
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "dump") {
        if (args.size() != 2) return UsageError(err, "save dump: expected one FILE");
        return Dump(args[1], out, err);
    }
    if (!args.empty() && args[0] == "write") {
        if (args.size() != 3) return UsageError(err, "save write: expected CLASS OUT");
        return Write(args[1], args[2], in, err);
    }
    // The whole list is passed on, first word included, so export and import can still be told
    // apart there.
    if (!args.empty() && (args[0] == "export" || args[0] == "import")) return RunVillageTool(args, out, err);
    // Must stay ahead of the last line, which reads args[0]. ParseOptions refuses a bare "save"
    // itself; this covers a direct call.
    if (args.empty())
        return UsageError(err, "save: expected 'dump FILE', 'write CLASS OUT', 'export FILE' or 'import FILE'");
    return UsageError(err, "save: unknown command '" + args[0] + "' (dump, write, export or import)");
}
