#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Morlun::GameData::Loader {

// A growable list that keeps the two numbers the save file records besides its items: the
// capacity (room for 4 at the first Add, doubled whenever full) and the version (one more for
// every change). Both are written, so a list read from a file must be written back with them.
template <typename T>
class RecordList {
public:
    RecordList() = default;
    explicit RecordList(int32_t capacity) : _capacity(capacity) {}

    int32_t Count() const { return static_cast<int32_t>(_items.size()); }
    int32_t Capacity() const { return _capacity; }
    int32_t Version() const { return _version; }

    const T& operator[](size_t index) const { return _items[index]; }
    // Replaces an item; counts as a change like the other writes.
    void Set(size_t index, T value) {
        _items[index] = std::move(value);
        ++_version;
    }

    void Add(T value) {
        if (Count() == _capacity) _capacity = _capacity == 0 ? 4 : _capacity * 2;
        _items.push_back(std::move(value));
        ++_version;
    }
    void RemoveAt(size_t index) {
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        ++_version;
    }
    void Clear() {
        _items.clear();
        ++_version;
    }

    typename std::vector<T>::const_iterator begin() const { return _items.begin(); }
    typename std::vector<T>::const_iterator end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

    // Rebuilds a list exactly as a file describes it.
    static RecordList Restore(std::vector<T> items, int32_t capacity, int32_t version) {
        assert(capacity >= static_cast<int32_t>(items.size()));
        RecordList list(capacity);
        list._items = std::move(items);
        list._version = version;
        return list;
    }

    bool operator==(const RecordList& other) const {
        return _items == other._items && _capacity == other._capacity && _version == other._version;
    }

private:
    std::vector<T> _items;
    int32_t _capacity = 0;
    int32_t _version = 0;
};

}  // namespace Morlun::GameData::Loader
