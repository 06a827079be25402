#pragma once

#include "game/persistence/BaseGenericPrefsHandler.hpp"
#include "platform/core/Log.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace Morlun::GameData::PPSave {

// A record kept in the store as JSON text: one object with the record's fields by name. The
// record supplies to_json/from_json (nlohmann; list missing fields as defaults so older texts
// still read) and `int CompareTo(const T&) const`. The value is held by reference: owners change
// it in place and call Save().
template <typename T>
class PPGenericStorage : public BaseGenericPrefsHandler<std::shared_ptr<T>> {
    using Base = BaseGenericPrefsHandler<std::shared_ptr<T>>;

public:
    PPGenericStorage(std::string prefName, std::shared_ptr<T> defaultValue) : Base(std::move(prefName)) {
        this->Init(std::move(defaultValue));
    }

    static std::string ToJson(const T& record) { return nlohmann::json(record).dump(); }

    // Stored text as it appears in a log line: quoted and escaped, so that it stays one line
    // whatever it holds, and cut short when long.
    static std::string Quoted(const std::string& text) {
        constexpr size_t kShown = 200;
        const bool cut = text.size() > kShown;
        std::string line = nlohmann::json(cut ? text.substr(0, kShown) : text)
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (cut) line += " (" + std::to_string(text.size()) + " bytes in all)";
        return line;
    }

protected:
    std::shared_ptr<T> GetValue() override {
        const std::shared_ptr<T>& fallback = this->DefaultValue();
        const std::string text =
            Platform::PrefsStore::Current().GetString(this->PrefName(), fallback ? ToJson(*fallback) : "null");
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        auto record = std::make_shared<T>();
        bool read = !json.is_discarded() && json.is_object();
#if defined(__cpp_exceptions)
        if (read) {
            try {
                json.get_to(*record);
            } catch (const nlohmann::json::exception&) {
                read = false;
            }
        }
#else
        if (read) json.get_to(*record);
#endif
        if (read) return record;
        // An unreadable text is kept in the store for inspection; the game goes on with the default.
        Platform::Log::Error("preference " + this->PrefName() + " does not hold a readable record: " + Quoted(text));
        this->KeepStoredText();
        return fallback;
    }

    void SetValue(std::shared_ptr<T> newValue) override {
        Platform::PrefsStore::Current().SetString(this->PrefName(), newValue ? ToJson(*newValue) : "null");
    }

    bool Same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) const override {
        if (!a || !b) return a == b;
        return a->CompareTo(*b) == 0;
    }
};

}  // namespace Morlun::GameData::PPSave
