#pragma once

#include "game/persistence/BaseDataEditorCommand.hpp"
#include "platform/core/Event.hpp"

#include <string>

namespace Morlun::GameData::PPSave {

// A value kept under one key of the preference store. Every handler answers the process-wide
// clear-all broadcast; a handler leaves both broadcasts when it is destroyed (the game's handlers
// live to the end of the process, so this only matters to shorter-lived owners and tests).
class BasePrefsHandler : public BaseDataEditorCommand {
public:
    ~BasePrefsHandler() override;

    const std::string& PrefName() const { return _prefName; }
    // 0 int, 1 float, 2 string, -1 anything else (bool and records).
    int TypeCode() const { return _typeCode; }

    virtual void OnSave() = 0;
    virtual void Clear() = 0;

    static inline Platform::Event<> OnClearAll;
    // Clears every live handler, in the order they were created.
    static void ClearAll() { OnClearAll.Invoke(); }
    // Handlers created from now on start from their defaults and write them over what is stored.
    static void DontLoadOldData();
    static bool OldDataIgnored() { return _dontLoadOldData; }
    // The switch lasts for the process; tests that share one process turn it off again.
    static void ResetOldDataSwitchForTests() { _dontLoadOldData = false; }

protected:
    BasePrefsHandler(std::string prefName, int typeCode);
    void BaseOnSaveData() override { OnSave(); }

private:
    void ClearFromBroadcast() { Clear(); }

    std::string _prefName;
    int _typeCode;
    static inline bool _dontLoadOldData = false;
};

}  // namespace Morlun::GameData::PPSave
