/*
 * Keeps one int preference in the current preference store. Init runs here, not in the base
 * constructor, where its virtual calls could not reach the overrides below.
 */
#pragma once

#include "game/persistence/BaseGenericPrefsHandler.hpp"

namespace Morlun::GameData::PPSave {

class IntPrefsHandler : public BaseGenericPrefsHandler<int> {
public:
    IntPrefsHandler(std::string prefName, int defaultValue) : BaseGenericPrefsHandler<int>(std::move(prefName)) {
        Init(defaultValue);
    }

protected:
    int GetValue() override { return Platform::PrefsStore::Current().GetInt(PrefName(), DefaultValue()); }
    void SetValue(int newValue) override { Platform::PrefsStore::Current().SetInt(PrefName(), newValue); }
};

}  // namespace Morlun::GameData::PPSave
