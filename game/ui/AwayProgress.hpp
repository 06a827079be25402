#pragma once

#include "game/persistence/BoolPrefsHandler.hpp"
#include "game/persistence/PPGenericStorage.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

class BaseBuilding;
class BuildingHandler;
class BuildingsManager;

namespace Game::UI {

class GlobalCanvasController;

// When the player was last seen playing, kept as JSON under the preference key
// "AwayProgress.LastSeen" (seconds since 1970-01-01 UTC; 0 before the first game).
struct AwayTimeData {
    int64_t LastSeen = 0;
    int CompareTo(const AwayTimeData& other) const { return LastSeen == other.LastSeen ? 0 : 1; }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AwayTimeData, LastSeen)

// The construction under way, kept as JSON under "AwayProgress.PendingBuild": the building's
// scene object name and the level being built (an empty name when nothing is being built). The
// units delivered to it are not kept: a construction taken up again asks for all of them.
struct PendingBuildData {
    std::string Building;
    int Level = 0;
    int CompareTo(const PendingBuildData& other) const {
        return Building == other.Building && Level == other.Level ? 0 : 1;
    }
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PendingBuildData, Building, Level)

// Progress while the game is closed. While the game runs it notes the wall-clock time every few
// seconds. On the next start, once the game's managers are up and when the player's setting
// "Setting.AwayProgress" is on, it asks for the time away (at most MaxAwaySeconds) to be played
// at once: the application steps the real simulation that long, headless, with nobody tapping,
// so the workers only do what idle workers do (fill the storages, gather, rest), and no new build
// is ordered; a construction that was under way when the game closed is ordered again first (with
// the setting on and the tutorial done), so the time away works on it. The panel shows the
// progress and then what the tribe stored and built meanwhile.
//
// The time noted is the real date only: a run on a fixed clock (headless, the simulator) neither
// reads nor writes it, or its made-up date would count as time away in the next real game. The
// noted time never moves backwards, so a clock set back and put right again grants nothing.
class AwayProgress final : public Platform::ComponentBase<AwayProgress> {
public:
    static constexpr double MaxAwaySeconds = 8 * 3600.0;
    // Away times shorter than this are not worth a panel.
    static constexpr double MinAwaySeconds = 60.0;
    static constexpr const char* SettingKey = "Setting.AwayProgress";
    static constexpr const char* LastSeenKey = "AwayProgress.LastSeen";
    static constexpr const char* PendingBuildKey = "AwayProgress.PendingBuild";

    Platform::Ref<GlobalCanvasController> canvas;  // the main canvas: its managers and storages panel
    Platform::Ref<Platform::GameObject> panel;     // shown while playing the time away and for the summary
    Platform::Ref<Platform::Text> message;
    Platform::Ref<Platform::Image> progressFill;  // fill amount = share of the time away played
    Platform::Ref<Platform::Button> closeButton;  // taps call Hide, once the time away is played

    template <typename V>
    void Fields(V& v) {
        v("canvas", canvas);
        v("panel", panel);
        v("message", message);
        v("progressFill", progressFill);
        v("closeButton", closeButton);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A run that plays on its own (the simulate command) has no time away to catch up: set
    // before the first frame.
    void SetAllowed(bool allowed) { _allowed = allowed; }
    // A time away given outright (a simulated absence), played once the game is up whatever the
    // setting says; when the player was last seen is then neither read nor written. Set before
    // the first frame.
    void SetGivenAway(double seconds) { _givenAway = seconds; }
    // Seconds of the time away still to be played; 0 when there is nothing to do.
    double PendingSeconds() const { return _state == State::Playing ? _total - _played : 0.0; }
    double TotalSeconds() const { return _total; }
    // The application played this much more of the time away.
    void Played(double seconds);
    // The construction taken up again at this start ("Tower level 5"), empty when none was.
    const std::string& TakenUp() const { return _takenUp; }
    // What the tribe stored while away ("+120 Wood, +30 Food"), and what it built, once the time
    // is played.
    const std::string& Summary() const { return _summary; }
    bool IsShown() const;
    // Still to come: the time away not yet looked at, being played, or its panel waiting for the
    // title screen to go.
    bool IsBusy() const { return _state != State::Done || _showPending; }
    void Hide();

    // The time away since `lastSeen` at `now` (seconds since 1970), capped; 0 when the clock went
    // back or the game never ran.
    static double AwaySeconds(int64_t lastSeen, int64_t now);
    // "2 h 05 min", "12 min", "40 s"
    static std::string Duration(double seconds);

private:
    enum class State { WaitingForGame, Playing, Done };

    int64_t Now() const;
    void NoteSeen(bool force);
    void Begin(double seconds);
    void Finish();
    std::map<int, int> StoredNow() const;
    void Show(const std::string& text, float fill);
    Morlun::GameData::PPSave::PPGenericStorage<PendingBuildData>* PendingBuild();
    void BuildOrdered(BaseBuilding& building);
    void BuildCompleted(BuildingHandler& handler);
    void TakeUpPendingBuild();

    bool _allowed = true;
    bool _showPending = false;  // shown once the title screen has gone
    double _givenAway = 0;
    State _state = State::WaitingForGame;
    double _total = 0;
    double _played = 0;
    std::map<int, int> _storedBefore;
    std::string _summary;
    std::string _takenUp;
    std::string _builtAway;  // levels completed while the time away played
    Platform::Ref<BuildingsManager> _buildings;
    int64_t _lastNoted = 0;  // the latest time noted or found stored: nothing earlier is written
    std::unique_ptr<Morlun::GameData::PPSave::BoolPrefsHandler> _setting;
    std::unique_ptr<Morlun::GameData::PPSave::PPGenericStorage<AwayTimeData>> _lastSeen;
    std::unique_ptr<Morlun::GameData::PPSave::PPGenericStorage<PendingBuildData>> _pendingBuild;
};

}  // namespace Game::UI
