/*
 * Turns the group's settings into plain rectangle fields on its children. Fitting comes first: it
 * derives the group's own sizeDelta from the children's heights, so the group's rectangle must be
 * computed between that step and arranging, which reads the finished size. Both steps gather the
 * children afresh, so inactive ones leave no gap.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

#include <vector>

namespace Platform {
namespace {

std::vector<RectTransform*> LayoutChildren(const GameObject& object) {
    std::vector<RectTransform*> children;
    for (Transform* child : object.GetTransform().Children())
        if (child->GetGameObject().ActiveSelf())
            if (auto* rt = child->GetGameObject().GetComponent<RectTransform>()) children.push_back(rt);
    return children;
}

}  // namespace

float VerticalLayoutGroup::PreferredHeight() const {
    auto children = LayoutChildren(GetGameObject());
    float height = padding.z + padding.w;
    for (size_t i = 0; i < children.size(); ++i) height += children[i]->sizeDelta.y + (i ? spacing : 0.0f);
    return height;
}

void VerticalLayoutGroup::FitOwnHeight(RectTransform& own, float parentHeight) const {
    if (!fitHeight || controlChildHeight) return;
    // sizeDelta is what the anchors don't already supply: with anchors spanning 0 to 1, a parent
    // of 400 and a preferred height of 500, it becomes 100.
    own.sizeDelta.y = PreferredHeight() - (own.anchorMax.y - own.anchorMin.y) * parentHeight;
}

void VerticalLayoutGroup::Arrange(const RectTransform& own) const {
    auto children = LayoutChildren(GetGameObject());
    if (children.empty()) return;
    glm::vec2 size = own.Size();
    float innerWidth = size.x - padding.x - padding.y;
    float innerHeight = size.y - padding.z - padding.w;
    float gaps = spacing * static_cast<float>(children.size() - 1);
    float shared = controlChildHeight ? std::max(0.0f, (innerHeight - gaps) / children.size()) : 0.0f;

    float total = gaps;
    for (RectTransform* child : children) total += controlChildHeight ? shared : child->sizeDelta.y;
    // The enum runs row by row, three columns each: MiddleRight is 5, giving column 2 and row 1.
    // Reordering it breaks this.
    int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float free = innerHeight - total;
    float y = padding.z + (row == 0 ? 0.0f : (row == 1 ? free * 0.5f : free));  // from the top

    for (RectTransform* child : children) {
        float height = controlChildHeight ? shared : child->sizeDelta.y;
        float width = controlChildWidth ? innerWidth : child->sizeDelta.x;
        float x = padding.x + (column == 0 ? 0.0f : (column == 1 ? (innerWidth - width) * 0.5f : innerWidth - width));
        // Anchored to the parent's top-left corner; the child's pivot is honoured.
        child->anchorMin = glm::vec2(0.0f, 1.0f);
        child->anchorMax = glm::vec2(0.0f, 1.0f);
        child->sizeDelta = glm::vec2(width, height);
        // y counts down from the top while positions count up, hence the minus: y 10, height 40
        // and pivot 0.5 give -30.
        child->anchoredPosition = glm::vec2(x + width * child->pivot.x, -y - height * (1.0f - child->pivot.y));
        y += height + spacing;
    }
}

}  // namespace Platform
