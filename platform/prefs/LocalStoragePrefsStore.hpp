#pragma once

#include "platform/prefs/PrefsStore.hpp"

#include <memory>
#include <string>

namespace Platform {

// The browser build's preference store: every value is one entry of the page's localStorage,
// under "<prefix><key>", holding its kind and value ("i:42", "f:0.75", "s:text"). All entries are
// read when the store opens; each frame's changes are written at the frame's end. localStorage
// writes are synchronous and survive a closed tab, so nothing committed is lost.
class LocalStoragePrefsStore : public PrefsStore {
public:
    static constexpr const char* DefaultPrefix = "quillstead.prefs/";

    // Reads the stored values. An entry that is not in the store's form is reported in the
    // warning log with its key and left as it is. Fails when the page has no usable storage
    // (switched off, or a private window that refuses it).
    static Data::Result<std::unique_ptr<LocalStoragePrefsStore>> Open(const std::string& prefix = DefaultPrefix);

    const std::string& Prefix() const { return _prefix; }

    // Whether the program runs in a page at all. Outside one (the unit tests under node) there is
    // no browser storage to keep values in and no player to tell.
    static bool InPage();

protected:
    Data::Status Persist(bool deleteAll, const Changes& changes) override;

private:
    explicit LocalStoragePrefsStore(std::string prefix) : _prefix(std::move(prefix)) {}

    std::string _prefix;
};

}  // namespace Platform
