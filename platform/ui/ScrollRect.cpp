/*
 * Scrolls by changing the content's anchoredPosition.y and leaves the rectangles to the layout.
 * Measure reads the results of the last layout, so the wheel, drag and position setters lay out
 * again after a move, while LateUpdate leaves its glide step to a later layout. OnDrag builds up
 * _velocity, OnEndDrag keeps or drops it, and LateUpdate spends it.
 */
#include "platform/ui/ScrollRect.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Measure(float& offset, float& range) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return false;
    // Both rectangles are compared in canvas units: the content may sit deeper than one level.
    const UiRect& cr = c->CanvasRect();
    const UiRect& vr = v->CanvasRect();
    // Dividing by the content's scale turns canvas distances into its layout units; the lower
    // bound avoids a division by zero.
    float scale = std::max(1e-6f, c->CanvasUnitsPerUnit().y);
    offset = (cr.YMax() - vr.YMax()) / scale;
    // Content 1000 high in a view of 400 at scale 1 can move 600; shorter content gets 0, never a
    // negative range.
    range = std::max(0.0f, (cr.height - vr.height) / scale);
    return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    float offset = 0, range = 0;
    if (!Measure(offset, range) || range <= 0) return 1.0f;
    return std::clamp(1.0f - offset / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    // Changes made since the last layout must be applied first, or the correction below would
    // start from an outdated offset.
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
    float offset = 0, range = 0;
    if (!Measure(offset, range)) return;
    float target = (1.0f - std::clamp(position, 0.0f, 1.0f)) * range;
    // Moving by the difference works for any anchors and pivot: position 0.25 with range 600 gives
    // target 450, so an offset of 150 adds 300.
    content->anchoredPosition.y += target - offset;
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
}

void ScrollRect::ScrollBy(float steps) {
    RectTransform* c = content.Get();
    if (!c || !vertical || !IsActiveAndEnabled()) return;
    // Ends a running glide, which LateUpdate would otherwise add on top of the wheel step.
    _velocity = 0.0f;
    c->anchoredPosition.y -= steps * kWheelStep;
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
}

bool ScrollRect::ClampContent() {
    float offset = 0, range = 0;
    if (!Measure(offset, range)) return false;
    float clamped = std::clamp(offset, 0.0f, range);
    // A rounding error does not count as a move, so it neither reports a change nor stops a glide.
    if (std::fabs(clamped - offset) < 1e-4f) return false;
    content->anchoredPosition.y += clamped - offset;
    _velocity = 0.0f;  // a glide stops at the end it reached
    return true;
}

void ScrollRect::NotifyIfMoved() {
    float now = VerticalNormalizedPosition();
    // The first layout only records where the view starts.
    if (!_measured) {
        _measured = true;
        _lastNotified = now;
        return;
    }
    if (std::fabs(now - _lastNotified) < 1e-5f) return;
    // Stored before the listeners run, so a layout started by one of them does not report the same
    // change again.
    _lastNotified = now;
    OnValueChanged.Invoke(now);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _velocity = 0.0f;
    _lastDragTime = GetGameObject().GetEngine().UnscaledTime();
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    // A finger that rested before lifting throws nothing.
    if (!inertia || GetGameObject().GetEngine().UnscaledTime() - _lastDragTime > 0.1) _velocity = 0.0f;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = 0.0f;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    // The decay only multiplies and would creep towards zero, so a glide below 1 unit per second
    // is ended. During a drag the speed is left alone for OnEndDrag.
    if (_dragging || !c || std::fabs(_velocity) < 1.0f) {
        if (!_dragging) _velocity = 0.0f;
        return;
    }
    auto dt = static_cast<float>(GetGameObject().GetEngine().UnscaledDeltaTime());
    c->anchoredPosition.y += _velocity * dt;
    // The power of dt makes the slowing independent of frame rate: at 0.135, two steps of half a
    // second leave the same share as one full second.
    _velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    if (!c || !vertical || !IsActiveAndEnabled()) return;
    // The content follows the finger: pixels run downwards, layout units upwards.
    float ppu = std::max(1e-6f, c->PixelsPerUnit().y);
    float step = -event.delta.y / ppu;
    c->anchoredPosition.y += step;
    // The speed is measured between frames; moves reported within one frame add up.
    double now = GetGameObject().GetEngine().UnscaledTime();
    if (inertia && now > _lastDragTime) {
        float speed = step / static_cast<float>(now - _lastDragTime);
        // Averaging evens out jumpy frames: 800 followed by 400 gives 600. Zero means no speed
        // yet, so the first one is taken whole.
        _velocity = _velocity == 0.0f ? speed : (_velocity + speed) * 0.5f;
        _lastDragTime = now;
    }
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
}

}  // namespace Platform
