#pragma once

namespace Platform {

// Makes the path-finding components available to scene files: "GridObstacle".
void RegisterPathComponents();

}  // namespace Platform
