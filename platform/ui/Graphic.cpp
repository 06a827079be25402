/*
 * Looks up the RectTransform on the graphic's own object at each call, caching nothing.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

}  // namespace Platform
