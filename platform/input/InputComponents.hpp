#pragma once

namespace Platform {

// Makes the input components available to scene files: "TapHandler".
void RegisterInputComponents();

}  // namespace Platform
