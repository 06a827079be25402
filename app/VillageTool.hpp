#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `quillstead save export FILE [--data-dir DIR]`: writes the village of the data folder into one
// file (a new one: an existing file is never replaced).
// `quillstead save import FILE [--data-dir DIR]`: checks that file whole, keeps the current
// village as "backup-import-<UTC time>/" in the data folder, and installs the new one.
// Both lock the data folder (refused while a game runs on it). A bad file or folder gets one line
// naming what is wrong, exit 1, and nothing is touched; bad words, exit 2.
//
// `args` are the words after "save" ("export FILE ...").
int RunVillageTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
