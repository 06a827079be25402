#pragma once

#include "game/persistence/BaseGenericPrefsHandler.hpp"

namespace Morlun::GameData::PPSave {

// Stored as the integer 1 (true) or 0 (false); any other stored integer reads as false.
class BoolPrefsHandler : public BaseGenericPrefsHandler<bool> {
public:
    BoolPrefsHandler(std::string prefName, bool defaultValue) : BaseGenericPrefsHandler<bool>(std::move(prefName)) {
        Init(defaultValue);
    }

protected:
    bool GetValue() override { return Platform::PrefsStore::Current().GetInt(PrefName(), DefaultValue() ? 1 : 0) == 1; }
    void SetValue(bool newValue) override { Platform::PrefsStore::Current().SetInt(PrefName(), newValue ? 1 : 0); }
};

}  // namespace Morlun::GameData::PPSave
