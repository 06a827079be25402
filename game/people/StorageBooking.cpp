/*
 * Tracks how many positions one routine holds in a storage: Book raises the count, Consumed and
 * Release lower it, and the destructor hands back the remainder.
 */
#include "game/people/StorageBooking.hpp"

#include "game/buildings/ResourceStorage.hpp"

#include <algorithm>

StorageBooking::StorageBooking(ResourceStorage& storage, bool inStorage) : _storage(&storage), _inStorage(inStorage) {}

StorageBooking::~StorageBooking() {
    Release(_held);
}

int StorageBooking::Book(int count) {
    ResourceStorage* storage = _storage.Get();
    // With the storage gone, the whole request is refused.
    if (!storage || count <= 0) return std::max(count, 0);
    int refused = storage->BookPositionsCount(count, _inStorage);
    // Booking 5 with 2 refused adds 3.
    _held += count - refused;
    return refused;
}

void StorageBooking::Consumed() {
    if (_held > 0) --_held;
}

void StorageBooking::Release(int count) {
    count = std::min(count, _held);
    if (count <= 0) return;
    _held -= count;
    if (ResourceStorage* storage = _storage.Get()) storage->UnbookPositionsCount(count, _inStorage);
}
