#include "game/persistence/BasePrefsHandler.hpp"

#include "platform/core/Log.hpp"

namespace Morlun::GameData::PPSave {

BasePrefsHandler::BasePrefsHandler(std::string prefName, int typeCode)
    : _prefName(std::move(prefName)), _typeCode(typeCode) {
    OnClearAll.Add(this, &BasePrefsHandler::ClearFromBroadcast);
    // A kind other than int, float or string would go to the coloured development log here,
    // which discards its input; the handler works the same either way.
}

BasePrefsHandler::~BasePrefsHandler() { OnClearAll.Remove(this, &BasePrefsHandler::ClearFromBroadcast); }

void BasePrefsHandler::DontLoadOldData() {
    _dontLoadOldData = true;
    Platform::Log::Error("DONT LOAD OLD DATA");
}

}  // namespace Morlun::GameData::PPSave
