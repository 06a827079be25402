#pragma once

#include "game/persistence/BasePrefsHandler.hpp"
#include "platform/prefs/PrefsStore.hpp"

#include <string>
#include <type_traits>

namespace Morlun::GameData::PPSave {

template <typename T>
constexpr int PrefsTypeCode() {
    if constexpr (std::is_same_v<T, int>) return 0;
    if constexpr (std::is_same_v<T, float>) return 1;
    if constexpr (std::is_same_v<T, std::string>) return 2;
    return -1;
}

// A typed preference value: read once when created, kept in memory, every change written to the
// store at once and told to every handler of the same type, so two handlers of one key agree.
//
// Concrete handlers call Init at the end of their constructor, once GetValue works.
template <typename T>
class BaseGenericPrefsHandler : public BasePrefsHandler {
public:
    ~BaseGenericPrefsHandler() override { OnCheckUpdateValue.Remove(this, &BaseGenericPrefsHandler::CheckUpdateValue); }

    const T& Value() const { return _lastValue; }
    // Sets the value: written to the store and broadcast, unless it equals the current one.
    void Value(T newValue) {
        if (Same(newValue, _lastValue)) return;
        _lastValue = newValue;
        if (AutoSave()) SetValue(_lastValue);
        OnCheckUpdateValue.Invoke(PrefName(), newValue);
    }
    bool AutoSave() const { return _autoSave; }

    Platform::Event<> OnClear;
    // The value-changed broadcast shared by every handler of this T.
    static inline Platform::Event<const std::string&, const T&> OnCheckUpdateValue;

    void BaseReloadData() override { Value(GetValue()); }
    void OnSave() override { SetValue(_lastValue); }
    void Clear() override {
        Value(_defaultValue);
        Platform::PrefsStore::Current().DeleteKey(PrefName());
        OnClear.Invoke();
    }

protected:
    BaseGenericPrefsHandler(std::string prefName) : BasePrefsHandler(std::move(prefName), PrefsTypeCode<T>()) {}

    void Init(T defaultValue) {
        _defaultValue = std::move(defaultValue);
        _lastValue = OldDataIgnored() ? _defaultValue : GetValue();
        // The key exists from now on, holding what was read or the default.
        if (!_keepStoredText) SetValue(_lastValue);
        OnCheckUpdateValue.Add(this, &BaseGenericPrefsHandler::CheckUpdateValue);
    }

    virtual T GetValue() = 0;
    virtual void SetValue(T newValue) = 0;
    // The type's own equality; records compare themselves.
    virtual bool Same(const T& a, const T& b) const { return a == b; }

    const T& DefaultValue() const { return _defaultValue; }
    // Set by a GetValue that found stored text it could not read, so that construction does not
    // overwrite it.
    void KeepStoredText() { _keepStoredText = true; }

private:
    void CheckUpdateValue(const std::string& key, const T& value) {
        if (key == PrefName()) _lastValue = value;
    }

    bool _autoSave = true;
    bool _keepStoredText = false;
    T _defaultValue{};
    T _lastValue{};
};

}  // namespace Morlun::GameData::PPSave
