#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Platform {

class Component;

// Lists of the scene's components by type, kept as components join the scene and leave it, so
// that a lookup by type reads one short list instead of testing every component of the scene.
// A type's list is made the first time that type is asked for (one pass over the scene); from
// then on each new component is tested once against the lists that exist, and that answer is
// kept for its dynamic type. Lists hold components in the order they joined the scene, the order
// of the engine's own list, so a lookup finds what a scan of the scene would find first.
//
// Owned by the engine. Entries of destroyed components stay (marked) until Compact at the end of
// the frame, except for a component freed at once, which Remove clears at once.
class ComponentIndex {
public:
    using Matcher = bool (*)(const Component&);

    // A number for each type ever asked for, the same in every engine of the process.
    template <typename T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    template <typename T>
    static bool Matches(const Component& component) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }

    // The list of a slot (entries may be null or destroyed), made from `scene` the first time.
    const std::vector<Component*>& List(size_t slot, Matcher matches, const std::vector<Component*>& scene);

    void Add(Component& component);
    // The component leaves the lists at once (it is about to be freed).
    void Remove(Component& component);
    // The component was marked destroyed; its entries go at the next Compact.
    void MarkDestroyed(const Component& component);
    void Compact();
    void Clear();

private:
    struct TypeList {
        Matcher matches = nullptr;
        std::vector<Component*> members;
        bool needsCompact = false;
    };

    static size_t NextSlot();
    // The slots whose type a component's dynamic type is, or derives from.
    const std::vector<size_t>& SlotsOf(const Component& component);

    std::vector<TypeList> _lists;  // by slot; matches is null where nothing asked for that type yet
    std::vector<size_t> _made;     // the slots with a list, in the order they were made
    std::unordered_map<const std::type_info*, std::vector<size_t>> _slotsByType;
};

}  // namespace Platform
