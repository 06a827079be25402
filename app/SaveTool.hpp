#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `quillstead save dump FILE`: prints the save file's record as JSON (exit 0), or one line naming
// what is wrong (exit 1).
// `quillstead save write CLASS OUT`: reads that JSON on standard input and writes the save file;
// CLASS is SettingData, AllBuildingsData, WorldData or AllPeoplesData. Bad JSON gets a line with
// the JSON path, exit 1, and nothing is written.
//
// `args` are the words after "save".
int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
