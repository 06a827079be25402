#pragma once

#include "platform/scene/Ref.hpp"

class ResourceStorage;

// Room (inStorage) or units that one routine has booked in one storage, and the promise to give
// back whatever it still holds when it ends. The storage lowers its own counter as units arrive
// or leave; the routine reports each such unit with Consumed, releases what it will not use with
// Release, and a routine stopped from outside (its worker destroyed, its loop stopped) releases
// the rest when its frame goes, so no booking outlives the routine that made it.
class StorageBooking {
public:
    StorageBooking(ResourceStorage& storage, bool inStorage);
    StorageBooking(const StorageBooking&) = delete;
    StorageBooking& operator=(const StorageBooking&) = delete;
    ~StorageBooking();

    // Books up to count more; returns the refused part.
    int Book(int count);
    // One booked unit has arrived (or left): the storage has already counted it.
    void Consumed();
    // Gives back up to count of what is still held.
    void Release(int count);
    int Held() const { return _held; }

private:
    Platform::Ref<ResourceStorage> _storage;
    bool _inStorage;
    int _held = 0;
};
