#pragma once

namespace Platform {

namespace Animation {
// Makes "Animator" known to scene files.
void RegisterComponents();
}  // namespace Animation

}  // namespace Platform
