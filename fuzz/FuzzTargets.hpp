#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bodies of the fuzz targets, shared by the libFuzzer entry points and the corpus replay that
// the ordinary test run uses. Each feeds one input to one reader and checks what the game
// promises about it: bad input is refused with one line naming what is wrong, good input reads
// back the same. A broken promise aborts, which both harnesses report as a failure.
// Each returns whether the input was accepted.
namespace Fuzz {

// The "AnalitycTimer" preference record's JSON, read by its preference handler and used by the
// play-time timer for a few frames.
bool RunPrefsRecordInput(const uint8_t* data, size_t size);
// A scene file, loaded with every component type of the game registered.
bool RunSceneInput(const uint8_t* data, size_t size);
// A building's level list (assets/data/buildings/*.json).
bool RunLevelListInput(const uint8_t* data, size_t size);
// The worker upgrade price list (assets/data/PeoplesUpgradeCostList.json).
bool RunCostListInput(const uint8_t* data, size_t size);
// The command line: the input's NUL-separated words after the program's name.
bool RunCommandLineInput(const uint8_t* data, size_t size);

// Aborts unless `message` is one non-empty line.
void RequireOneLine(const char* what, const std::string& message);

}  // namespace Fuzz
