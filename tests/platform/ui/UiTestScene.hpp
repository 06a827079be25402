/*
 * Builds widget trees in code: a canvas object is the root, and the rectangle builders hang
 * children under whatever object they are given. They return references, so a test can still
 * change fields or add components before the layout runs.
 */
#pragma once

#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

#include <glm/glm.hpp>

#include <string>

// Small builders for widget trees in tests: objects in the current engine's scene.
namespace Platform::Testing {

// The canvas scale follows from this size: 1080 × 1080 against a 1080 × 1920 reference gives
// min(1, 0.5625) = 0.5625.
inline void SetScreen(Engine& engine, int width, int height) {
    Screen& screen = engine.Service<Screen>();
    screen.width = width;
    screen.height = height;
}

inline GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
}

// A rectangle with anchors at one point: centre at `position` from that anchor, `size` units.
inline RectTransform& MakeRect(const std::string& name, GameObject& parent, glm::vec2 anchor, glm::vec2 pivot,
                               glm::vec2 position, glm::vec2 size) {
    GameObject& object = GameObject::Create(name, &parent.GetTransform());
    RectTransform& rt = object.AddComponent<RectTransform>();
    // Equal anchors span nothing, so sizeDelta is the full size.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

inline RectTransform& MakeStretched(const std::string& name, GameObject& parent) {
    GameObject& object = GameObject::Create(name, &parent.GetTransform());
    RectTransform& rt = object.AddComponent<RectTransform>();
    rt.Stretch();
    return rt;
}

// In window pixels, as pointer events expect; lay the scene out first.
inline glm::vec2 CentreOf(const RectTransform& rt) {
    return rt.PixelRect().Center();
}

}  // namespace Platform::Testing
