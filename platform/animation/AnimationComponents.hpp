#pragma once

namespace Platform {

// Makes "Animator" known to scene files.
void RegisterAnimationComponents();

}  // namespace Platform
