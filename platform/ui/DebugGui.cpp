/*
 * Records boxes, labels and controls as they are called during a frame, then turns them into quads
 * in the same order when the frame is rendered. A control is known only by its index in that order
 * of calls. Pointer events are tested against the controls of the last finished frame, and the
 * press or release they store is matched by index when the control is next called. Controls must
 * therefore keep their order while a press lasts, or it passes to another one.
 */
#include "platform/ui/DebugGui.hpp"

#include "platform/ui/FontSet.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiMesh.hpp"

#include <algorithm>

namespace Platform {

void DebugGui::Box(const UiRect& rect, const glm::vec4& colour) {
    Command command;
    command.rect = rect;
    command.colour = colour;
    _commands.push_back(std::move(command));
}

void DebugGui::Label(const UiRect& rect, std::string_view text, int fontSize, const glm::vec4& colour,
                     TextAnchor alignment) {
    Command command;
    command.isText = true;
    command.rect = rect;
    command.colour = colour;
    // Copied, because the text is laid out only in Render, when the caller's characters may be
    // gone.
    command.text = std::string(text);
    command.fontSize = fontSize;
    command.alignment = alignment;
    _commands.push_back(std::move(command));
}

// Includes button captions, which are recorded through Label; empty once the frame has ended.
std::vector<DebugGui::DrawnText> DebugGui::Texts() const {
    std::vector<DrawnText> texts;
    for (const Command& command : _commands)
        if (command.isText) texts.push_back({command.rect, command.text});
    return texts;
}

int DebugGui::NextControl(const UiRect& rect) {
    _controls.push_back(rect);
    return static_cast<int>(_controls.size()) - 1;
}

bool DebugGui::Button(const UiRect& rect, std::string_view text, int fontSize, const glm::vec4& colour,
                      const glm::vec4& textColour) {
    int id = NextControl(rect);
    bool held = _held && _active == id && rect.Contains(_pointer);
    Box(rect, held ? colour * glm::vec4(0.7f, 0.7f, 0.7f, 1.0f) : colour);
    Label(rect, text, fontSize, textColour, TextAnchor::MiddleCenter);
    // A click needs press and release on the same control, so sliding off before letting go
    // cancels it.
    bool clicked = _release && _releasedControl == id && rect.Contains(*_release);
    if (clicked) _release.reset();
    return clicked;
}

float DebugGui::VerticalSlider(const UiRect& rect, float value, float topValue, float bottomValue) {
    int id = NextControl(rect);
    // The pointer need not stay inside the rectangle: a drag that leaves it goes on, held at the
    // nearer end.
    if (_held && _active == id && rect.height > 0) {
        float t = std::clamp((_pointer.y - rect.y) / rect.height, 0.0f, 1.0f);
        // With topValue 10, bottomValue 0 and a press a quarter of the way down, t is 0.25 and the
        // value 7.5.
        value = topValue + t * (bottomValue - topValue);
    }
    // topValue may be the larger one, while std::clamp needs its bounds in ascending order.
    float lo = std::min(topValue, bottomValue), hi = std::max(topValue, bottomValue);
    value = std::clamp(value, lo, hi);
    float t = topValue == bottomValue ? 0.0f : (value - topValue) / (bottomValue - topValue);
    Box(rect, glm::vec4(0.1f, 0.1f, 0.12f, 0.7f));
    float thumb = std::max(8.0f, std::min(rect.width, rect.height * 0.15f));
    // The thumb travels the height less its own size, so it stays inside the track at both ends.
    float y = rect.y + t * (rect.height - thumb);
    Box(UiRect{rect.x, y, rect.width, thumb}, glm::vec4(0.8f, 0.82f, 0.86f, 0.95f));
    return value;
}

void DebugGui::Blocker(const UiRect& rect, const glm::vec4& colour) {
    // Registered like a control, so it takes presses that would reach controls called before it.
    NextControl(rect);
    Box(rect, colour);
}

bool DebugGui::Covers(glm::vec2 pixel) const {
    return std::any_of(_lastControls.begin(), _lastControls.end(),
                       [pixel](const UiRect& control) { return control.Contains(pixel); });
}

bool DebugGui::PointerDown(int pointerId, glm::vec2 pixel) {
    // Searched from the end, since later controls are drawn over earlier ones.
    for (size_t i = _lastControls.size(); i-- > 0;) {
        if (_lastControls[i].Contains(pixel)) {
            _active = static_cast<int>(i);
            _pointerId = pointerId;
            _pointer = _press = pixel;
            _held = true;
            return true;
        }
    }
    return false;
}

void DebugGui::PointerMove(int pointerId, glm::vec2 pixel) {
    if (pointerId == _pointerId) _pointer = pixel;
}

void DebugGui::PointerUp(int pointerId, glm::vec2 pixel) {
    if (pointerId != _pointerId) return;
    _pointer = pixel;
    _held = false;
    _release = pixel;
    // Taken before _active is cleared, so that Button can still tell which control was pressed.
    _releasedControl = _active;
    _active = -1;
    _pointerId = -1;
}

void DebugGui::Render(UiMesh& mesh, UiAtlas& atlas, FontSet& fonts) {
    glm::vec2 white = atlas.WhiteUv();
    for (const Command& command : _commands) {
        const UiRect& r = command.rect;
        if (!command.isText) {
            const glm::vec4& c = command.colour;
            // Both texture corners are the same white point, which leaves the plain colour.
            mesh.Quad(r.x, r.y, r.XMax(), r.YMax(), glm::vec4(white, white), PackRGBA(c.r, c.g, c.b, c.a));
            continue;
        }
        TextLayoutSettings settings;
        settings.pixelSize = command.fontSize;
        settings.width = r.width;
        settings.height = r.height;
        settings.alignment = command.alignment;
        settings.wrap = true;
        TextLayoutResult laid = LayoutText(fonts, atlas, ParseRichText(command.text, command.colour, false), settings);
        for (const PlacedGlyph& g : laid.glyphs)
            mesh.Quad(r.x + g.x0, r.y + g.y0, r.x + g.x1, r.y + g.y1, g.uv,
                      PackRGBA(g.colour.r, g.colour.g, g.colour.b, g.colour.a));
    }
    DiscardFrame();
}

// Ends the frame. Render already calls this; a second call without controls in between would leave
// _lastControls empty, and presses would find nothing.
void DebugGui::DiscardFrame() {
    _commands.clear();
    _lastControls.swap(_controls);
    _controls.clear();
    // A release is offered for one frame of calls only.
    if (!_held) {
        _release.reset();
        _releasedControl = -1;
    }
}

}  // namespace Platform
