/*
 * Keeps one list of components per requested type. List scans the scene when a slot is first asked
 * for; after that Add, Remove and MarkDestroyed update the lists through SlotsOf, which caches the
 * matching slots for each dynamic type. Departures leave a null or a destroyed entry behind and
 * set needsCompact, and Compact later erases both kinds.
 */
#include "platform/scene/ComponentIndex.hpp"

#include "platform/scene/Component.hpp"

#include <algorithm>
#include <atomic>

namespace Platform {

size_t ComponentIndex::NextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

const std::vector<Component*>& ComponentIndex::List(size_t slot, Matcher matches,
                                                    const std::vector<Component*>& scene) {
    // Slot numbers are shared by the whole process, so this index may be asked for slot 7 first;
    // slots 0 to 6 then exist with a null matches and stay out of _made.
    if (slot >= _lists.size()) _lists.resize(slot + 1);
    TypeList& list = _lists[slot];
    if (!list.matches) {
        list.matches = matches;
        for (Component* c : scene)
            if (c && !c->_destroyed && matches(*c)) list.members.push_back(c);
        _made.push_back(slot);
        // The answers kept per dynamic type do not know the new list yet.
        _slotsByType.clear();
    }
    return list.members;
}

const std::vector<size_t>& ComponentIndex::SlotsOf(const Component& component) {
    auto [it, inserted] = _slotsByType.try_emplace(&typeid(component));
    // An empty result is cached too, so a type that fits no list is not tested again.
    if (inserted)
        for (size_t slot : _made)
            if (_lists[slot].matches(component)) it->second.push_back(slot);
    return it->second;
}

void ComponentIndex::Add(Component& component) {
    if (_made.empty()) return;
    for (size_t slot : SlotsOf(component)) _lists[slot].members.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
    if (_made.empty()) return;
    for (size_t slot : SlotsOf(component)) {
        TypeList& list = _lists[slot];
        // Nulling instead of erasing keeps the positions of the other entries for a caller that is
        // walking the list.
        std::replace(list.members.begin(), list.members.end(), &component, static_cast<Component*>(nullptr));
        list.needsCompact = true;
    }
}

void ComponentIndex::MarkDestroyed(const Component& component) {
    if (_made.empty()) return;
    for (size_t slot : SlotsOf(component)) _lists[slot].needsCompact = true;
}

void ComponentIndex::Compact() {
    for (size_t slot : _made) {
        TypeList& list = _lists[slot];
        if (!list.needsCompact) continue;
        list.needsCompact = false;
        list.members.erase(std::remove_if(list.members.begin(), list.members.end(),
                                          [](const Component* c) { return c == nullptr || c->_destroyed; }),
                           list.members.end());
    }
}

void ComponentIndex::Clear() {
    _lists.clear();
    _made.clear();
    _slotsByType.clear();
}

}  // namespace Platform
