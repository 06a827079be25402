/*
 * Pays with stored food: books the units first, then takes them from the counter one at a time and
 * destroys their objects.
 */
#include "game/buildings/FoodStorage.hpp"

#include "game/resources/BaseResource.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

void FoodStorage::SpendResource(int count) {
    BookPositionsCount(count, false);
    for (int i = 0; i < count; ++i) {
        BaseResource* unit = StorageCounter() ? StorageCounter()->GiveOnePosition() : nullptr;
        if (unit) Platform::Destroy(unit->GetGameObject());
    }
}
