#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Morlun::Types {

// Coloured development text. ColorPart wraps a text in a rich-text colour tag (the on-screen log
// and the worker traces show it); ColorMessage is the development log hook, and writes nothing,
// so the diagnostics handed to it never reach any output.
class DebugX {
public:
    // Colours (r, g, b, a in 0..1) that callers pass.
    static constexpr glm::vec4 Red{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 Green{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 Blue{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Yellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr glm::vec4 Magenta{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Cyan{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 Grey{0.5f, 0.5f, 0.5f, 1.0f};

    // "<color=#RRGGBB>message</color>": each component × 255, truncated to a byte, in upper-case
    // hex. Without a colour, grey (7F7F7F).
    static std::string ColorPart(const std::string& message, std::optional<glm::vec4> color = std::nullopt);

    static void ColorMessage(const std::string& message, std::optional<glm::vec4> color = std::nullopt);

    // The beginnings of the game's trace lines: markers of what happened (a tap on a worker, an
    // analytics event, a worker called in, the tutorial's end) written at error level. They keep
    // their level; a quiet console leaves them out.
    static const std::vector<std::string>& TraceTags();
};

}  // namespace Morlun::Types
