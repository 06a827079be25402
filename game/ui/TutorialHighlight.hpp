#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

namespace Platform {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Platform

namespace Game::UI {

// One piece of the tutorial's overlay that lies over a control of the screens: a pulsing ring
// that points at it, or a dim that keeps taps from it. The tutorial's clips switch these pieces on
// and off; each one finds its control by path (list entries are made at start-up, so the path is
// looked up when the piece is shown), covers it wherever the layout has put it, and shows its
// visual only while the control itself is shown. Given the list's scroll view, it scrolls the
// control into view when it is first shown.
class TutorialHighlight final : public Platform::ComponentBase<TutorialHighlight> {
public:
    std::string target;  // scene path of the control, from its root object
    Platform::Ref<Platform::GameObject> visual;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    float padding = 0.0f;  // layout units added around the control on each side
    template <typename V>
    void Fields(V& v) {
        v("target", target);
        v("visual", visual);
        v("scrollRect", scrollRect);
        v("padding", padding);
    }

    // The control, once found and while it is shown; null otherwise.
    Platform::RectTransform* Target();
    // Whether the visual is shown over the control now.
    bool Showing() const;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void ScrollIntoView(const Platform::RectTransform& control);

    Platform::Ref<Platform::RectTransform> _target;
    bool _scrollPending = false;
    int _scrollFrames = 0;
};

}  // namespace Game::UI
