#pragma once

#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/types/ResourceIconList.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <vector>

class ResourceCountModule;
class ResourceStorage;

namespace Platform {
class Image;
class Text;
class Transform;
}  // namespace Platform

namespace Game::UI::Control {

// One row of the stored-resources panel: the stored resource's icon and "count/capacity". Shown
// once its storage is built.
class StoragedResourceUIHandler final : public Platform::ComponentBase<StoragedResourceUIHandler> {
public:
    Platform::Ref<Platform::Image> resourceIcon;
    Platform::Ref<Platform::Text> resourceCountText;
    // Read only during Init, to pick the sprite and its scale.
    std::shared_ptr<const ResourceIconList> resourceIconList;
    template <typename V>
    void Fields(V& v) {
        v("resourceIcon", resourceIcon);
        v("resourceCountText", resourceCountText);
        v("resourceIconList", resourceIconList, TableProccessResourceHandler::IconListFormat());
    }

    // Call once per row: a second call would overwrite the handles, and the first listeners could
    // no longer be removed.
    void Init(ResourceStorage& handledStorage);
    ::ResourceType ResourceType() const;
    bool IsActive() const;
    // Null before Init, so test the result.
    ResourceStorage* HandledStorage() const { return _handledStorage.Get(); }
    int ResourcesCount() const;

    void OnDestroy() override;

private:
    void StorageActivate();
    void UpdateValues(ResourceCountModule* resourceCountModule);
    void ShowCount(int count, int capacity);

    Platform::Ref<ResourceStorage> _handledStorage;
    // Empty if the storage was active at Init, and emptied again once activation has fired.
    Platform::Event<>::Handle _activateHandle;
    // Held until OnDestroy, which needs it to unsubscribe.
    Platform::Event<ResourceCountModule*>::Handle _valuesHandle;
};

// The panel of stored resources, and the game's access to the food stock.
class StoragedResourcesControllerUI final : public Platform::ComponentBase<StoragedResourcesControllerUI> {
public:
    // Only cloned, so it is not itself among Handlers().
    Platform::Ref<StoragedResourceUIHandler> resourceUIHandlerTemplate;
    // The parent under which the cloned rows are placed.
    Platform::Ref<Platform::Transform> handlersPosition;
    template <typename V>
    void Fields(V& v) {
        v("resourceUIHandlerTemplate", resourceUIHandlerTemplate);
        v("handlersPosition", handlersPosition);
    }

    void Init(const std::vector<ResourceStorage*>& resourceStorages);
    // The first row of the type; null (and an error in the log) when there is none.
    StoragedResourceUIHandler* GetHandlerType(::ResourceType resourceType) const;
    int GetResourceCount(::ResourceType resourceType) const;
    // Logs an error when there is no food row, as CanBuyForFood does too.
    bool FoodIsActive() const;
    bool CanBuyForFood(int cost) const;
    void SpendFood(int count);
    const std::vector<Platform::Ref<StoragedResourceUIHandler>>& Handlers() const { return _allStorageHandlers; }

private:
    StoragedResourceUIHandler* FindHandler(::ResourceType resourceType) const;
    // In the order of Init's storages, leaving out null ones.
    std::vector<Platform::Ref<StoragedResourceUIHandler>> _allStorageHandlers;
};

}  // namespace Game::UI::Control
