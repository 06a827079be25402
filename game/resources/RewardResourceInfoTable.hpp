#pragma once

#include "platform/scene/Component.hpp"

#include <string>

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

// The small floating label above a reward pile: how much wood, rock and food it holds. It faces
// the camera and sits `upper` above its parent every frame. A row whose count reaches 0 is hidden
// for good: a pile only ever loses units, and a merge that adds some does not bring a row back.
class RewardResourceInfoTable final : public Platform::ComponentBase<RewardResourceInfoTable> {
public:
    float upper = 0.5f;
    Platform::Ref<Platform::GameObject> woodHandler;
    Platform::Ref<Platform::GameObject> rockHandler;
    Platform::Ref<Platform::GameObject> foodHandler;
    Platform::Ref<Platform::Text> woodCountText;
    Platform::Ref<Platform::Text> rockCountText;
    Platform::Ref<Platform::Text> foodCountText;

    template <typename V>
    void Fields(V& v) {
        v("upper", upper);
        v("woodHandler", woodHandler);
        v("rockHandler", rockHandler);
        v("foodHandler", foodHandler);
        v("woodCountText", woodCountText);
        v("rockCountText", rockCountText);
        v("foodCountText", foodCountText);
    }

    void LateUpdate() override;

    void SetActive(bool active);
    void UpdateValue(int woodCount, int rockCount, int foodCount);

    // What the labels were last given (also without labels, as in headless scenes).
    const std::string& WoodText() const { return _woodText; }
    const std::string& RockText() const { return _rockText; }
    const std::string& FoodText() const { return _foodText; }

private:
    struct Row {
        bool hidden = false;
    };
    void WriteRow(Row& row, Platform::GameObject* handler, Platform::Text* label, std::string& text, int count);

    Row _wood, _rock, _food;
    std::string _woodText, _rockText, _foodText;
};
