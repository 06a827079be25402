/*
 * Keeps the label placed and turned towards the view after the frame's updates, and writes the
 * three counts into their rows, hiding a row at its first zero.
 */
#include "game/resources/RewardResourceInfoTable.hpp"

#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"

using namespace Platform;

void RewardResourceInfoTable::LateUpdate() {
    Transform& self = GetTransform();
    if (Transform* parent = self.Parent()) self.SetPosition(parent->Position() + glm::vec3(0.0f, upper, 0.0f));
    if (Camera* camera = Camera::Main()) {
        const Transform& view = camera->GetTransform();
        // Uses the view direction rather than the camera's position, so the label stays parallel
        // to the screen even near its edges.
        self.LookAt(self.Position() - view.Forward(), view.Up());
    }
}

void RewardResourceInfoTable::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void RewardResourceInfoTable::WriteRow(Row& row, GameObject* handler, Text* label, std::string& text, int count) {
    text = std::to_string(count);
    if (label) label->text = text;
    // A row going 3, 0, 2 is switched off at 0 and stays off, though its text becomes "2".
    if (count == 0 && !row.hidden) {
        row.hidden = true;
        if (handler) handler->SetActive(false);
    }
}

void RewardResourceInfoTable::UpdateValue(int woodCount, int rockCount, int foodCount) {
    WriteRow(_wood, woodHandler.Get(), woodCountText.Get(), _woodText, woodCount);
    WriteRow(_rock, rockHandler.Get(), rockCountText.Get(), _rockText, rockCount);
    WriteRow(_food, foodHandler.Get(), foodCountText.Get(), _foodText, foodCount);
}
