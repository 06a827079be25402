/*
 * Builds one row per storage and keeps its count current through the storage's events, while also
 * answering queries and spending food through those rows. The controller's Init clones the
 * template and hands each clone its storage; from then on the row listens by itself until
 * OnDestroy. Counts aren't cached: queries find a row by resource type and read its storage
 * directly. Until Init has made the rows, counts are zero and food can't be spent.
 */
#include "game/ui/StoragedResourcesControllerUI.hpp"

#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/types/Extansions.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace Game::UI::Control {

void StoragedResourceUIHandler::Init(ResourceStorage& handledStorage) {
    _handledStorage = &handledStorage;
    if (Platform::Image* image = resourceIcon.Get(); image && resourceIconList) {
        const ResourceIcon& found = resourceIconList->GetIconByType(handledStorage.StorageType());
        image->sprite = found.Icon();
        // One number fills all three axes, so the icon is scaled evenly.
        image->GetTransform().SetLocalScale(glm::vec3(found.CorrectSize()));
    }
    GetGameObject().SetActive(handledStorage.IsActiveBuilding());
    // Only a storage that isn't active yet needs this listener; otherwise the handle stays empty
    // and OnDestroy skips it.
    if (!handledStorage.IsActiveBuilding())
        _activateHandle = handledStorage.OnActivate.Add([this] { StorageActivate(); });
    // Added for hidden rows too, so their text follows the storage before they appear.
    _valuesHandle = handledStorage.OnUpdateValues.Add([this](ResourceCountModule* module) { UpdateValues(module); });
    // Fills in the text now rather than waiting for the first update event.
    ShowCount(handledStorage.CountFacticalResources(), handledStorage.MaxCapacity());
}

// Both listeners capture this row, so they must be removed before it goes, or a later storage
// event would call into a destroyed object. If the storage went first, there is nothing to remove.
void StoragedResourceUIHandler::OnDestroy() {
    if (ResourceStorage* storage = _handledStorage.Get()) {
        if (_activateHandle) storage->OnActivate.Remove(_activateHandle);
        if (_valuesHandle) storage->OnUpdateValues.Remove(_valuesHandle);
    }
}

::ResourceType StoragedResourceUIHandler::ResourceType() const {
    // Without a storage the row falls back to Wood, and the two getters below to false and 0.
    return _handledStorage ? _handledStorage->StorageType() : ::ResourceType::Wood;
}
bool StoragedResourceUIHandler::IsActive() const {
    return _handledStorage && _handledStorage->IsActiveBuilding();
}
int StoragedResourceUIHandler::ResourcesCount() const {
    return _handledStorage ? _handledStorage->CountFacticalResources() : 0;
}

void StoragedResourceUIHandler::StorageActivate() {
    if (ResourceStorage* storage = _handledStorage.Get(); storage && _activateHandle)
        storage->OnActivate.Remove(_activateHandle);
    // Activation is handled once; the emptied handle keeps OnDestroy from removing the listener a
    // second time.
    _activateHandle = {};
    GetGameObject().SetActive(true);
    // The level just built may hold more: the row shows the current fill at once.
    if (ResourceStorage* storage = _handledStorage.Get())
        ShowCount(storage->CountFacticalResources(), storage->MaxCapacity());
}

void StoragedResourceUIHandler::UpdateValues(ResourceCountModule* resourceCountModule) {
    // A null module leaves the last text standing.
    if (resourceCountModule)
        ShowCount(resourceCountModule->CountFacticalResources(), resourceCountModule->MaxCapacity());
}

void StoragedResourceUIHandler::ShowCount(int count, int capacity) {
    if (Platform::Text* text = resourceCountText.Get())
        text->text = Morlun::Types::Extansions::ToFormatFraction(count, capacity);
}

void StoragedResourcesControllerUI::Init(const std::vector<ResourceStorage*>& resourceStorages) {
    const StoragedResourceUIHandler* prototype = resourceUIHandlerTemplate.Get();
    if (!prototype) {
        Platform::Log::Error("StoragedResourcesControllerUI: no row template, so no stored resources are shown");
        return;
    }
    for (ResourceStorage* storage : resourceStorages) {
        // Null entries get no row, so a row's index can differ from its storage's index in the
        // list.
        if (!storage) continue;
        StoragedResourceUIHandler& row = Platform::Instantiate(*prototype, handlersPosition.Get());
        row.Init(*storage);
        // Rows are appended, never cleared here, so a second Init would add to the existing ones.
        _allStorageHandlers.emplace_back(&row);
    }
}

// Silent search, skipping rows that no longer exist; GetHandlerType adds the log entry for callers
// that expect a row.
StoragedResourceUIHandler* StoragedResourcesControllerUI::FindHandler(::ResourceType resourceType) const {
    for (const Platform::Ref<StoragedResourceUIHandler>& row : _allStorageHandlers)
        if (StoragedResourceUIHandler* handler = row.Get(); handler && handler->ResourceType() == resourceType)
            return handler;
    return nullptr;
}

StoragedResourceUIHandler* StoragedResourcesControllerUI::GetHandlerType(::ResourceType resourceType) const {
    StoragedResourceUIHandler* handler = FindHandler(resourceType);
    if (!handler)
        Platform::Log::Error(std::string("StoragedResourcesControllerUI: no storage row for ") +
                             ResourceTypeName(resourceType));
    return handler;
}

int StoragedResourcesControllerUI::GetResourceCount(::ResourceType resourceType) const {
    // A missing row simply counts as 0, so the silent search is used.
    StoragedResourceUIHandler* handler = FindHandler(resourceType);
    return handler ? handler->ResourcesCount() : 0;
}

namespace {
FoodStorage* AsFood(StoragedResourceUIHandler* handler) {
    // Gives null for a missing row, a row without a storage, or a storage of another class, so
    // callers need one test.
    return handler ? dynamic_cast<FoodStorage*>(handler->HandledStorage()) : nullptr;
}
}  // namespace

bool StoragedResourcesControllerUI::FoodIsActive() const {
    StoragedResourceUIHandler* handler = GetHandlerType(::ResourceType::Eat);
    return handler && handler->IsActive();
}

bool StoragedResourcesControllerUI::CanBuyForFood(int cost) const {
    FoodStorage* food = AsFood(GetHandlerType(::ResourceType::Eat));
    // A negative cost is refused before the storage is asked; a cost of 0 still depends on its
    // answer.
    return food && cost >= 0 && food->CanSpendResource(cost);
}

void StoragedResourcesControllerUI::SpendFood(int count) {
    FoodStorage* food = AsFood(GetHandlerType(::ResourceType::Eat));
    // Checked again here, whatever the caller asked before. A refusal is logged and takes nothing,
    // not even part of the amount.
    if (!food || !food->CanSpendResource(count)) {
        Platform::Log::Error("StoragedResourcesControllerUI: cannot spend " + std::to_string(count) + " food");
        return;
    }
    food->SpendResource(count);
}

}  // namespace Game::UI::Control
