#include "game/ui/ScreenLog.hpp"

namespace Morlun::Screen {

namespace {

std::vector<ScreenMessageBlock>& Lines() {
    static std::vector<ScreenMessageBlock> lines;
    return lines;
}

}  // namespace

void ScreenLog(const std::string& message, std::optional<glm::vec4> color, bool bold) {
    std::vector<ScreenMessageBlock>& lines = Lines();
    // More than 12 kept: the oldest goes, so at most 13 are ever shown.
    if (lines.size() > 12) lines.erase(lines.begin());
    lines.push_back({message, color.value_or(glm::vec4(1.0f)), bold});
}

const std::vector<ScreenMessageBlock>& ScreenLogMessages() {
    return Lines();
}

void ClearScreenLog() {
    Lines().clear();
}

}  // namespace Morlun::Screen
