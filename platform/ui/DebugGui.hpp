#pragma once

#include "platform/scene/Engine.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/UiRect.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class FontSet;
class UiAtlas;
class UiMesh;

// An immediate-mode debug interface drawn over the widgets: call its operations every frame
// (from Update or LateUpdate) with window-pixel rectangles; what was asked for is drawn that
// frame and forgotten. Controls are told apart by the order of the calls, so call them in the
// same order each frame. Text takes rich-text colour tags.
class DebugGui final : public EngineService {
public:
    static DebugGui& Get() { return Engine::Current().Service<DebugGui>(); }

    void Box(const UiRect& rect, const glm::vec4& colour);
    void Label(const UiRect& rect, std::string_view text, int fontSize = 16, const glm::vec4& colour = glm::vec4(1.0f),
               TextAnchor alignment = TextAnchor::UpperLeft);
    // True in the frame after a press and release inside the rectangle.
    bool Button(const UiRect& rect, std::string_view text, int fontSize = 16,
                const glm::vec4& colour = glm::vec4(0.22f, 0.24f, 0.28f, 0.9f),
                const glm::vec4& textColour = glm::vec4(1.0f));
    // The value while the thumb is dragged along the rectangle's height: topValue at its top,
    // bottomValue at its bottom; otherwise the value passed in.
    float VerticalSlider(const UiRect& rect, float value, float topValue, float bottomValue);
    // A box that takes every press landing on it and does nothing with it: what lies over the
    // game while it waits for an answer (a full-screen ad, a purchase dialogue). Controls asked
    // for after it in the same frame lie above it and still work.
    void Blocker(const UiRect& rect, const glm::vec4& colour);
    // Whether a press here would land on one of the last frame's controls or blockers.
    bool Covers(glm::vec2 pixel) const;

    // Pointer input; PointerDown claims the pointer when it lands on a control of the last frame.
    bool PointerDown(int pointerId, glm::vec2 pixel);
    void PointerMove(int pointerId, glm::vec2 pixel);
    void PointerUp(int pointerId, glm::vec2 pixel);
    bool OwnsPointer(int pointerId) const { return _pointerId == pointerId && _active >= 0; }

    // The texts asked for so far this frame, where they go: for tests that check what the
    // overlay covers.
    struct DrawnText {
        UiRect rect;
        std::string text;
    };
    std::vector<DrawnText> Texts() const;

    // Draws this frame's requests and starts the next frame (the interface service calls it).
    void Render(UiMesh& mesh, UiAtlas& atlas, FontSet& fonts);
    // Starts the next frame without drawing (no renderer).
    void DiscardFrame();

private:
    struct Command {
        bool isText = false;
        UiRect rect;
        glm::vec4 colour{1.0f};
        std::string text;
        int fontSize = 16;
        TextAnchor alignment = TextAnchor::UpperLeft;
    };
    int NextControl(const UiRect& rect);

    std::vector<Command> _commands;
    std::vector<UiRect> _controls, _lastControls;
    int _active = -1;  // index of the control being held, from the last frame's list
    int _pointerId = -1;
    glm::vec2 _pointer{0.0f}, _press{0.0f};
    bool _held = false;
    std::optional<glm::vec2> _release;  // an unconsumed release of the active control
    int _releasedControl = -1;
};

}  // namespace Platform
