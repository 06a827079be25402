#pragma once

#include <cstdint>

// The construction state of a building. Idle between constructions; ReadyToBuild while workers
// bring the level's resources; StartedBuilding while the timed construction runs; CompleteBuilding
// for the moment the level has risen (held across a frame boundary so every waiting routine sees it).
enum class BuildingState : int32_t { Idle = 0, ReadyToBuild = 1, StartedBuilding = 2, CompleteBuilding = 3 };
