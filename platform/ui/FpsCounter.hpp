#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

namespace Platform {

class SceneNode;

// Shows frames per second through the debug interface, averaged over the last half second of
// real time so the figure is readable.
class FpsCounter final : public ComponentBase<FpsCounter> {
public:
    UiRect rect{8, 8, 220, 32};  // window pixels
    int fontSize = 18;
    glm::vec4 color{1.0f, 1.0f, 0.4f, 1.0f};
    template <typename V>
    void Fields(V& v) {
        v("rect", rect, RectFormat());
        v("fontSize", fontSize, Positive());
        v("color", color);
    }
    // [x, y, width, height] in window pixels.
    struct RectFormat {
        static void Read(const SceneNode& node, UiRect& out);
    };

    float FramesPerSecond() const { return _fps; }

    void Update() override;

private:
    float _fps = 0.0f;
    float _elapsed = 0.0f;
    int _frames = 0;
};

}  // namespace Platform
