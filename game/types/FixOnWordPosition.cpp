#include "game/types/FixOnWordPosition.hpp"

#include "platform/scene/SceneFile.hpp"

namespace Morlun::Types {

void FixOnWordPosition::Load(const Platform::SceneNode& node) {
    if (!node.Has("fixedObjects")) return;
    std::vector<Platform::SceneNode> items = node.Child("fixedObjects").Items();
    // Sized before loading: the references resolve later into these very elements.
    fixedObjects.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) fixedObjects[i].Load(items[i]);
}

void FixOnWordPosition::Update() {
    for (TransformPositionHandler& handler : fixedObjects) handler.Execute();
}

}  // namespace Morlun::Types
