#pragma once

namespace Morlun::GameData {

// Common base of the save-file handlers and the preference values: something that loads a value
// from its store and writes it back on Save().
class BaseDataEditorCommand {
public:
    // Nothing clears it; kept because the game's handlers consult it on every save.
    static inline bool CanSaveData = true;

    virtual ~BaseDataEditorCommand() = default;

    virtual void BaseReloadData() = 0;

    void Save() {
        if (CanSaveData) BaseOnSaveData();
    }

protected:
    virtual void BaseOnSaveData() = 0;
};

}  // namespace Morlun::GameData
