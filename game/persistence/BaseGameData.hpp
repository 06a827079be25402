#pragma once

#include "platform/core/Event.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Morlun::GameData::Loader {

// An array member of a record: it may be null as a whole, and each slot may be null.
template <typename T>
using RecordArray = std::optional<std::vector<std::shared_ptr<T>>>;

// Base of the four save records. OnSaveClick is never written to the file; the file handler
// subscribes its save to it, and nothing in the game raises it.
class BaseGameData {
public:
    virtual ~BaseGameData() = default;

    Platform::Event<> OnSaveClick;
};

}  // namespace Morlun::GameData::Loader
