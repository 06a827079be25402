#include "game/persistence/BasePrefsHandler.hpp"

#include "game/types/DebugX.hpp"
#include "platform/core/Log.hpp"

namespace Morlun::GameData::PPSave {

BasePrefsHandler::BasePrefsHandler(std::string prefName, int typeCode)
    : _prefName(std::move(prefName)), _typeCode(typeCode) {
    OnClearAll.Add(this, &BasePrefsHandler::ClearFromBroadcast);
    // A kind other than int, float or string only earns a note on the development hook, which
    // discards it; the handler works the same either way.
    if (_typeCode == -1) {
        Morlun::Types::DebugX::ColorMessage("preference " + _prefName +
                                            " holds a kind other than int, float or string");
    }
}

BasePrefsHandler::~BasePrefsHandler() {
    OnClearAll.Remove(this, &BasePrefsHandler::ClearFromBroadcast);
}

void BasePrefsHandler::DontLoadOldData() {
    _dontLoadOldData = true;
    Platform::Log::Error("DONT LOAD OLD DATA");
}

}  // namespace Morlun::GameData::PPSave
