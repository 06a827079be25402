#pragma once

#include "game/resources/BaseResource.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Morlun::GameData::Loader {
class WorldResourceLevelData;
}

// One world level: the free units laid out on its ground and the renewable sources standing on
// it. The resource manager opens it when the tower reaches its index. A source handed to
// maxPeopleToContiniouslyResource workers since its last release is held back from the normal
// search for recoveryTime seconds, so that workers spread over the sources.
class WorldLevelResources final : public Platform::ComponentBase<WorldLevelResources> {
public:
    std::vector<Platform::Ref<BaseResource>> allFreeResources;
    std::vector<Platform::Ref<BaseContiniouslyResource>> allContiniouslyResource;
    int maxPeopleToContiniouslyResource = 3;
    float recoveryTime = 2.0f;

    // A copy starts uninitialised, with no save entry and no counts.
    template <typename V>
    void Fields(V& v) {
        v("allFreeResources", allFreeResources);
        v("allContiniouslyResource", allContiniouslyResource);
        v("maxPeopleToContiniouslyResource", maxPeopleToContiniouslyResource, Platform::AtLeast(1));
        v("recoveryTime", recoveryTime, Platform::NotNegative());
    }

    // levelData is the record's slot for this level; a missing entry is created in it.
    void Init(bool isActive, std::shared_ptr<Morlun::GameData::Loader::WorldResourceLevelData>& levelData);
    void SetActive(bool isActive) { IsActive = isActive; }
    // A free unit has been claimed.
    void RemoveResource(BaseResource& removedResource);
    // A source has been assigned to a worker.
    void GetResource(BaseContiniouslyResource& gettedResource);

    bool IsActive = false;

    // The laid-out units still lying here (destroyed ones left out).
    std::vector<Platform::Ref<BaseResource>> FreeResources() const;
    // Sources with resources that are not held back, in list order.
    std::vector<Platform::Ref<BaseContiniouslyResource>> ContiniouslyResource() const;
    // Sources with resources, held back or not, in list order.
    std::vector<Platform::Ref<BaseContiniouslyResource>> ForceGetContiniouslyResource() const;

    // Whether the source is offered: it has resources and, unless held-back sources count too,
    // is not held back.
    bool Offers(const BaseContiniouslyResource& source, bool heldBackToo) const;
    int AssignmentCount(const BaseContiniouslyResource& source) const;
    int AmountSpentFreeResource() const;

    // The line handed to the development log at start.
    static std::string RemovedFreeResourcesLine(const std::string& levelName, int amountSpentFreeResource);

private:
    std::shared_ptr<Morlun::GameData::Loader::WorldResourceLevelData> _levelData;
    // Keyed by identity only; never read through.
    std::unordered_map<const BaseContiniouslyResource*, int> _getResourceCountDictionary;
};
