#include "game/types/DebugX.hpp"

#include <cmath>
#include <cstdio>

namespace Morlun::Types {
namespace {

// Truncation as a byte conversion does it; out-of-range components are held to 0..255 rather
// than wrapped, so an overbright colour stays white instead of turning dark.
unsigned ToByte(float component) {
    if (!(component > 0.0f)) return 0;
    float scaled = component * 255.0f;
    if (scaled >= 255.0f) return 255;
    return static_cast<unsigned>(scaled);
}

}  // namespace

std::string DebugX::ColorPart(const std::string& message, std::optional<glm::vec4> color) {
    glm::vec4 c = color.value_or(Grey);
    char tag[32];
    std::snprintf(tag, sizeof(tag), "<color=#%02X%02X%02X>", ToByte(c.r), ToByte(c.g), ToByte(c.b));
    return std::string(tag) + message + "</color>";
}

void DebugX::ColorMessage(const std::string& message, std::optional<glm::vec4> color) {
    (void)message;
    (void)color;
}

const std::vector<std::string>& DebugX::TraceTags() {
    static const std::vector<std::string> tags{"[ANALITYC_EVENT]: ", "Click", "ACTIVATE PEOPLE   ", "TutorialComplete"};
    return tags;
}

}  // namespace Morlun::Types
