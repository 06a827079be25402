#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Morlun::Screen {

// One line of the on-screen log.
struct ScreenMessageBlock {
    std::string Message;
    glm::vec4 Color{1.0f};
    bool Bold = false;
};

// How long a posted line stays on the on-screen log, in seconds of real time.
inline constexpr float kScreenLogLineSeconds = 6.0f;

// Posts a coloured line to the on-screen log (white when no colour is given). Dropped unless a
// ScreenMessageController with showDebug has woken; otherwise kept, at most 13 and the oldest
// dropped first, and removed 6 s later by a tween tagged "DontKill" (a scene's kill-all spares it).
void ScreenLog(const std::string& message, std::optional<glm::vec4> color = std::nullopt, bool bold = false);

// The lines posted and not yet dropped, oldest first.
const std::vector<ScreenMessageBlock>& ScreenLogMessages();
void ClearScreenLog();

// The switch ScreenLog reads: off at start, set from showDebug by the controller when it wakes.
bool ScreenLogEnabled();
void SetScreenLogEnabled(bool enabled);

}  // namespace Morlun::Screen
