#pragma once

#include "platform/scene/Engine.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {

// Lines in world space drawn over one frame, for looking at paths, rays and bounds while
// developing. The renderer draws the frame's lines at the end of the frame and forgets them;
// the null renderer just forgets them.
class DebugDraw final : public EngineService {
public:
    struct LineSegment {
        glm::vec3 a;
        glm::vec3 b;
        glm::vec4 color;
    };

    // Does nothing without a current engine, so it can be left in code run by plain tests.
    static void Line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color = glm::vec4(1.0f));
    static void Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color = glm::vec4(1.0f));

    void Add(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color) { _lines.push_back({a, b, color}); }
    const std::vector<LineSegment>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    std::vector<LineSegment> _lines;
};

}  // namespace Platform
