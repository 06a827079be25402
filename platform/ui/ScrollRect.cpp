#include "platform/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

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
    float scale = std::max(1e-6f, c->CanvasUnitsPerUnit().y);
    offset = (cr.YMax() - vr.YMax()) / scale;
    range = std::max(0.0f, (cr.height - vr.height) / scale);
    return true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    float offset = 0, range = 0;
    if (!Measure(offset, range) || range <= 0) return 1.0f;
    return std::clamp(1.0f - offset / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
    float offset = 0, range = 0;
    if (!Measure(offset, range)) return;
    float target = (1.0f - std::clamp(position, 0.0f, 1.0f)) * range;
    content->anchoredPosition.y += target - offset;
    GetGameObject().GetEngine().Service<UiSystem>().Layout();
    NotifyIfMoved();
}

bool ScrollRect::ClampContent() {
    float offset = 0, range = 0;
    if (!Measure(offset, range)) return false;
    float clamped = std::clamp(offset, 0.0f, range);
    if (std::fabs(clamped - offset) < 1e-4f) return false;
    content->anchoredPosition.y += clamped - offset;
    return true;
}

void ScrollRect::NotifyIfMoved() {
    float now = VerticalNormalizedPosition();
    if (std::fabs(now - _lastNotified) < 1e-5f) return;
    bool first = _lastNotified < 0;
    _lastNotified = now;
    if (!first) OnValueChanged.Invoke(now);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) { GetGameObject().GetEngine().Service<UiSystem>().Layout(); }

void ScrollRect::OnDrag(const PointerEventData& event) {
    RectTransform* c = content.Get();
    if (!c || !vertical || !IsActiveAndEnabled()) return;
    // The content follows the finger: pixels run downwards, layout units upwards.
    float ppu = std::max(1e-6f, c->PixelsPerUnit().y);
    c->anchoredPosition.y -= event.delta.y / ppu;
    UiSystem& ui = GetGameObject().GetEngine().Service<UiSystem>();
    ui.Layout();
    NotifyIfMoved();
}

}  // namespace Platform
