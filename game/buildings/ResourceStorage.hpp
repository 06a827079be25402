#pragma once

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/ResourceCountModule.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"

#include <memory>
#include <vector>

namespace Platform {
class Transform;
}

class BaseResource;
class ResourcePosition;
class StorageStage;

// A building that holds units of one type in visible slots. Each authored level brings a stage
// with its own slots; every level beyond the stages adds resourceCountPerOverlevel slots, all at
// one point. The number of units held lives in a preference value under the kind's key, written
// on every change, and the units are recreated in their slots at start.
//
// Scene settings (besides the building's own): "storageType", "storageStages" (one StorageStage
// per authored level, in order), "resourceTemplate" (the unit template), "overlevelResourcePosition",
// "resourceCountPerOverlevel" (5).
class ResourceStorage : public BaseBuilding {
public:
    ::ResourceType storageType = ::ResourceType::Wood;
    std::vector<Platform::Ref<StorageStage>> storageStages;
    Platform::Ref<BaseResource> resourceTemplate;
    Platform::Ref<Platform::Transform> overlevelResourcePosition;
    int resourceCountPerOverlevel = 5;

    // Slots beyond the stages stop here: each is a scene object, and no play reaches this many
    // (200 levels beyond the stages at 5 a level), only a damaged or edited file does.
    static constexpr size_t MaxOverlevelPositions = 1000;

    // When the first level completes.
    Platform::Event<> OnActivate;
    // Whenever the stored count may have changed.
    Platform::Event<ResourceCountModule*> OnUpdateValues;

    // A clone takes the configuration only: no slots of its own, no counter, no stored count.
    template <typename V>
    void Fields(V& v) {
        BaseBuilding::Fields(v);
        v.Check(!isPlaceholder, "a storage cannot be a placeholder: it would have no slots");
        v("storageType", storageType);
        v("storageStages", storageStages);
        v("resourceTemplate", resourceTemplate);
        v("overlevelResourcePosition", overlevelResourcePosition);
        v("resourceCountPerOverlevel", resourceCountPerOverlevel,
          Platform::Check([](int count) { return count >= 0; }, "a count of at least 0 is required"));
    }
    ~ResourceStorage() override;

    ::ResourceType StorageType() const { return storageType; }
    int MaxCapacity() const { return _storageCounter ? _storageCounter->MaxCapacity() : 0; }
    int CountFacticalResources() const { return _storageCounter ? _storageCounter->CountFacticalResources() : 0; }
    bool IsEmpty() const { return !_storageCounter || _storageCounter->IsEmpty(); }
    bool IsFill() const { return !_storageCounter || _storageCounter->IsFill(); }
    int CountRequirableResources() const { return _storageCounter ? _storageCounter->CountRequirableResources() : 0; }
    int CountCanGetResources() const { return _storageCounter ? _storageCounter->CountCanGetResources() : 0; }
    ResourceCountModule* StorageCounter() const { return _storageCounter.get(); }
    const std::vector<Platform::Ref<ResourcePosition>>& OverlevelPositions() const { return _overlevelPositions; }

    // Returns the part of the request that was refused.
    int BookPositionsCount(int requestPositionsCount, bool inStorage);
    void UnbookPositionsCount(int requestPositionsCount, bool inStorage);
    // A unit booked in arrives.
    void SetResource(BaseResource& resource);
    // A unit booked out leaves. Always yields a unit: with none present one is made (and the
    // fault shown on screen).
    BaseResource* GiveResource();
    // Opens or closes the lid of the top built stage.
    void SetOpenState(bool open);

    // The preference key of the stored count.
    virtual const char* GetPrefsKey() const = 0;

protected:
    void OnInit(int buildingLevel) override;
    Platform::GameObject& OnStartBuilding(int buildesLevel) override;
    void OnCompleteBuilding(int newBuildingLevel) override;

private:
    int StageCount() const { return static_cast<int>(storageStages.size()); }
    // Adds slots up to those a storage at `buildingLevel` has beyond its stages, within the bound.
    void CreateOverlevelPositionsFor(int buildingLevel);
    void CreateOverlevelPositions(int count);
    void PlaceWaitingUnits();
    int UnitsInUnbuiltStages() const;
    void RebuildCounter();
    void Report();
    BaseResource& MakeUnit(const glm::vec3& position);

    std::unique_ptr<ResourceCountModule> _storageCounter;
    Platform::Event<ResourceCountModule*, int>::Handle _counterHandle;
    std::vector<Platform::Ref<ResourcePosition>> _overlevelPositions;
    std::unique_ptr<Morlun::GameData::PPSave::IntPrefsHandler> _countValue;
    // Units of the stored count with no slot at the current level, placed when a level adds room.
    int _unplaced = 0;
};
