#pragma once

#include "platform/data/Result.hpp"
#include "platform/prefs/PrefsStore.hpp"

#include <map>
#include <string>

namespace Morlun::GameData::Loader {

// Which stored values make up a village, and which stay with the installation: the developer
// menu's switches ("Cheat.*", the debug overlay among them), the data version (an exported
// village names its own in its manifest), the first-start restore of purchases, the analytics
// counters and the time the player was last seen here (time away is played where it passed).
// Everything else travels: progress, stored counts, the ad switches bought with no-ads, the
// airdrops and the ids of the purchases already granted.
class VillageValues {
public:
    using Values = std::map<std::string, Platform::PrefsStore::Value>;

    static inline const std::string GrantedTransactionsKey = "IAP.GrantedTransactions";
    static inline const std::string AirdropsKey = "AwailableAirDropsCount";

    static bool StaysWithDevice(const std::string& key);
    // The village's values among `all`.
    static Values VillageOnly(const Values& all);
    // The installation's values among `all`.
    static Values DeviceOnly(const Values& all);

    // Refuses, naming the key, a value the game would not read as it stands: a known key of the
    // wrong kind or out of the range the game reads it with, an installation's own value, an
    // overlong key or text.
    static Platform::Data::Status Check(const Values& village);

    // What the store holds after `village` is installed where `current` was: the installation's
    // own values kept, the old village's values gone, and the purchases granted here still
    // counted as granted (each is granted once per installation, whichever village had it).
    static Values Installed(const Values& current, const Values& village);

    // The values as JSON text ({"WoodCount": {"int": 12}, ...}) and back; the text is checked as
    // outside input.
    static std::string ToJson(const Values& values);
    static Platform::Data::Result<Values> FromJson(const std::string& text);
};

}  // namespace Morlun::GameData::Loader
