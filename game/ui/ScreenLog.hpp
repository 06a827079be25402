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

// Posts a coloured line to the on-screen log (white when no colour is given). The lines are kept
// here, at most 13, the oldest dropped first, until the debug overlay draws them.
void ScreenLog(const std::string& message, std::optional<glm::vec4> color = std::nullopt, bool bold = false);

// The lines posted and not yet dropped, oldest first.
const std::vector<ScreenMessageBlock>& ScreenLogMessages();
void ClearScreenLog();

}  // namespace Morlun::Screen
