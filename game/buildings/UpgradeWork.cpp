#include "game/buildings/UpgradeWork.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/SceneFile.hpp"

void UpgradeWork::Load(const Platform::SceneNode& node) {
    LoadBuilding(node);
    if (node.Has("upgradeType")) {
        const std::string name = node.GetString("upgradeType");
        if (!ParsePeopleUpgradeType(name.c_str(), upgradeType))
            node.Child("upgradeType").Fail("unknown upgrade type \"" + name + "\"");
    }
}

void UpgradeWork::OnInit(int) {}

Platform::GameObject& UpgradeWork::OnStartBuilding(int) {
    return GetGameObject();
}

void UpgradeWork::OnCompleteBuilding(int newBuildingLevel) {
    if (!_upgradeManager) {
        Platform::Log::Error("UpgradeWork " + Name() + ": no upgrade manager; " + PeopleUpgradeTypeName(upgradeType) +
                             " stays at its level");
        return;
    }
    _upgradeManager->SetUpgradeLevel(upgradeType, newBuildingLevel);
}
