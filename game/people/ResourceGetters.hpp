#pragma once

#include "game/types/ResourceType.hpp"

#include <functional>

namespace Platform {
class Transform;
}

class BaseContiniouslyResource;
class BaseResource;
class ResourceStorage;

// The searches an instruction is given, each from the worker's placement (position and facing).
// The creator binds them to the resource manager's and the buildings manager's searches; a free
// unit returned is already claimed, so no two workers go for it.
using StorageGetter = std::function<ResourceStorage*(const Platform::Transform&)>;
using FreeResourceGetter = std::function<BaseResource*(const Platform::Transform&)>;
using SourceGetter = std::function<BaseContiniouslyResource*(const Platform::Transform&)>;
// The same, for a type the instruction chooses as it goes.
using TypedFreeResourceGetter = std::function<BaseResource*(const Platform::Transform&, ResourceType)>;
using TypedSourceGetter = std::function<BaseContiniouslyResource*(const Platform::Transform&, ResourceType)>;
