#include "game/buildings/ResourceStorage.hpp"

#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/persistence/IntPrefsHandler.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/ResourceType.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"

#include <algorithm>
#include <string>

namespace {

const char* const kEmptyTakeMessage = "ОШИБКА в хранилище не было достаточно ресурсов, но попытались взять";

}  // namespace

ResourceStorage::~ResourceStorage() = default;

void ResourceStorage::OnInit(int buildingLevel) {
    _countValue = std::make_unique<Morlun::GameData::PPSave::IntPrefsHandler>(GetPrefsKey(), 0);
    int remaining = _countValue->Value();
    const int builtStages = std::min(buildingLevel, StageCount());
    for (int i = 0; i < StageCount(); ++i)
        if (StorageStage* stage = storageStages[static_cast<size_t>(i)].Get())
            remaining = stage->Init(i + 1 == builtStages, remaining, resourceTemplate.Get());
    CreateOverlevelPositionsFor(buildingLevel);
    for (const auto& slot : _overlevelPositions) {
        if (remaining <= 0) break;
        ResourcePosition* position = slot.Get();
        if (!position) continue;
        position->ForceSetResource(MakeUnit(position->GetTransform().Position()));
        --remaining;
    }
    // More than the level has room for: the level that made the room is not saved yet (the count
    // is stored at once, the level a moment later), or the level was lost. The units wait, still
    // counted in the stored value, for the room of the next level.
    _unplaced = std::max(remaining, 0);
    if (_unplaced > 0)
        Platform::Log::Warning(Name() + ": the stored count under \"" + GetPrefsKey() +
                               "\" exceeds the room at level " + std::to_string(buildingLevel) + "; " +
                               std::to_string(_unplaced) + " units wait for the room of the next level");
    RebuildCounter();
}

// The level counts the stages already built, so it is also the index of the next one: with 3
// stages, level 2 starts the third and level 3 uses the overlevel point. The storage's own object
// stands in for a missing stage or point.
Platform::GameObject& ResourceStorage::OnStartBuilding(int buildesLevel) {
    if (buildesLevel >= StageCount()) {
        Platform::Transform* overlevel = overlevelResourcePosition.Get();
        return overlevel ? overlevel->GetGameObject() : GetGameObject();
    }
    StorageStage* stage = storageStages[static_cast<size_t>(buildesLevel)].Get();
    if (!stage) return GetGameObject();
    stage->StartBuilding();
    return *stage->ResourcePosition();
}

void ResourceStorage::OnCompleteBuilding(int newBuildingLevel) {
    if (StageCount() < newBuildingLevel) {
        CreateOverlevelPositionsFor(newBuildingLevel);
        PlaceWaitingUnits();
    } else {
        if (StorageStage* stage = storageStages[static_cast<size_t>(newBuildingLevel - 1)].Get()) stage->Activate();
        if (newBuildingLevel >= 2) {
            if (StorageStage* previous = storageStages[static_cast<size_t>(newBuildingLevel - 2)].Get())
                previous->Hide();
            RebuildCounter();
            return;
        }
    }
    RebuildCounter();
    if (newBuildingLevel == 1) OnActivate.Invoke();
}

// Units waiting for room go into the new slots beyond the stages (they wait only once every stage
// slot is full, so the stages have none to give).
void ResourceStorage::PlaceWaitingUnits() {
    for (const auto& slot : _overlevelPositions) {
        if (_unplaced <= 0) return;
        ResourcePosition* position = slot.Get();
        if (!position || !position->IsEmpty() || position->StoragedResource()) continue;
        position->ForceSetResource(MakeUnit(position->GetTransform().Position()));
        --_unplaced;
    }
}

// Units recreated in the slots of stages not built yet: they count once their stage is built, and
// until then they belong to the stored count all the same.
int ResourceStorage::UnitsInUnbuiltStages() const {
    int units = 0;
    for (int i = std::min(BuildingLevel(), StageCount()); i < StageCount(); ++i)
        if (const StorageStage* stage = storageStages[static_cast<size_t>(i)].Get())
            for (const auto& slot : stage->ResourcePositions())
                if (const ResourcePosition* position = slot.Get(); position && position->StoragedResource()) ++units;
    return units;
}

void ResourceStorage::CreateOverlevelPositionsFor(int buildingLevel) {
    // In 64 bits: the level may be anything a file held, and the product must not wrap.
    const int64_t wanted =
        static_cast<int64_t>(resourceCountPerOverlevel) * (static_cast<int64_t>(buildingLevel) - StageCount());
    const int64_t bounded = std::min<int64_t>(wanted, static_cast<int64_t>(MaxOverlevelPositions));
    // Only the shortfall is made, so repeated calls add nothing. With 3 stages and 5 slots per
    // level, level 5 wants 10; going on to level 6 wants 15 and adds 5. At level 2 the product is
    // -5 and no slot is made.
    CreateOverlevelPositions(static_cast<int>(bounded - static_cast<int64_t>(_overlevelPositions.size())));
}

void ResourceStorage::CreateOverlevelPositions(int count) {
    Platform::Transform* parent = overlevelResourcePosition.Get();
    if (!parent) parent = &GetTransform();
    for (int i = 0; i < count; ++i) {
        // Numbering goes on from the slots already there, so after five the next is
        // AdditivePosition_6.
        Platform::GameObject& slot =
            Platform::GameObject::Create("AdditivePosition_" + std::to_string(_overlevelPositions.size() + 1), parent);
        slot.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        _overlevelPositions.emplace_back(&slot.AddComponent<ResourcePosition>());
    }
}

// Slots are listed from the first stage up, overlevel slots last. As the counter fills from the
// front and empties from the back, the overlevel slots fill last and empty first.
void ResourceStorage::RebuildCounter() {
    std::vector<ResourcePosition*> slots;
    const int builtStages = std::min(BuildingLevel(), StageCount());
    for (int i = 0; i < builtStages; ++i)
        if (StorageStage* stage = storageStages[static_cast<size_t>(i)].Get())
            for (const auto& slot : stage->ResourcePositions()) slots.push_back(slot.Get());
    for (const auto& slot : _overlevelPositions) slots.push_back(slot.Get());

    // Bookings made on the old counter are still owed: workers are on their way.
    int bookedIn = 0;
    // Both totals have to be read before the assignment below destroys the old counter.
    int bookedGet = 0;
    if (_storageCounter) {
        bookedIn = _storageCounter->BookedIn();
        bookedGet = _storageCounter->BookedGet();
        _storageCounter->OnFillChange.Remove(_counterHandle);
    }
    _storageCounter = std::make_unique<ResourceCountModule>(storageType, std::move(slots), bookedIn, bookedGet);
    Report();
    Platform::Ref<Platform::Component> self(this);
    _counterHandle = _storageCounter->OnFillChange.Add([this, self](ResourceCountModule*, int) {
        if (self) Report();
    });
}

void ResourceStorage::Report() {
    OnUpdateValues.Invoke(_storageCounter.get());
    if (_countValue) _countValue->Value(_storageCounter->CountFacticalResources() + UnitsInUnbuiltStages() + _unplaced);
}

int ResourceStorage::BookPositionsCount(int requestPositionsCount, bool inStorage) {
    // Before the counter exists the whole request comes back as refused.
    if (!_storageCounter) return requestPositionsCount;
    return _storageCounter->BookPositionsCount(requestPositionsCount, inStorage);
}

void ResourceStorage::UnbookPositionsCount(int requestPositionsCount, bool inStorage) {
    if (_storageCounter) _storageCounter->UnbookPositionsCount(requestPositionsCount, inStorage);
}

void ResourceStorage::SetResource(BaseResource& resource) {
    // The false means that the unit is kept in the slot, not consumed.
    if (_storageCounter) _storageCounter->SetOnePosition(resource, false);
}

BaseResource* ResourceStorage::GiveResource() {
    if (_storageCounter)
        if (BaseResource* unit = _storageCounter->GiveOnePosition()) return unit;
    Morlun::Screen::ScreenLog(kEmptyTakeMessage, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), true);
    return &MakeUnit(GetTransform().Position());
}

void ResourceStorage::SetOpenState(bool open) {
    // Levels past the stages still address the last stage; level 0 gives -1 and nothing happens.
    const int stage = std::min(BuildingLevel(), StageCount()) - 1;
    if (stage < 0) return;
    if (StorageStage* top = storageStages[static_cast<size_t>(stage)].Get()) top->SetOpenState(open);
}

BaseResource& ResourceStorage::MakeUnit(const glm::vec3& position) {
    if (const BaseResource* unitTemplate = resourceTemplate.Get())
        return Platform::Engine::Current().Instantiate(*unitTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // No template set: a bare unit of the stored type still keeps the take whole.
    Platform::GameObject& object = Platform::GameObject::Create(std::string(ResourceTypeName(storageType)) + " unit");
    object.GetTransform().SetPosition(position);
    BaseResource& unit = object.AddComponent<BaseResource>();
    // The type is set by hand because no template supplies it.
    unit.resourceType = storageType;
    return unit;
}
